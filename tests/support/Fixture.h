#pragma once
#include <QHash>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include "ui/Msg.h"
#include "ui/Shell.h"
#include "SqlLiteral.h"

class QDialog;
class DataModule;

// A fresh database made exactly like the delivered one, in a temporary folder that also
// serves as the program's folder, with the data module open on it. Nobody is logged in
// (the session is cleared when it is made and when it goes).
namespace PgServer { class TempDb; }

class TestDb {
public:
    // Where the shop's database is: the encrypted file, or a fresh database on the test
    // server (PgServer) made like the delivered file.
    enum Engine { File, Server };
    // Unless a test asks for one, the engine ORDAVIN_TEST_ENGINE names ("server": the test
    // server), else the file: the same tests run on both (scripts/test.sh runs the posting
    // and list areas a second time on the server).
    static Engine defaultEngine();
    explicit TestDb(Engine engine = defaultEngine());
    ~TestDb();
    Engine engine() const { return m_engine; }
    DataModule *dm() const { return m_dm.get(); }
    QString dir() const { return m_dir.path(); }
    QString path() const;
    // What a DataModule opens to reach the same database (a second counter on a server;
    // there the administrator's login over TLS, as a counter logs in).
    QString location() const;
    // Runs a statement on the connection (test set-up).
    void exec(const QString &sql);
    // One value, read back for a check. The checks' SQL is the file's: on the server an
    // amount concatenated into a text ("sl||'/'||je") is written as the file writes it
    // (3.0, not the server's 3.0000), and group_concat is there too.
    QVariant scalar(const QString &sql);
    // Makes the database refuse a change, as a full disk or a locked row would: a trigger
    // `name` raising `message` at `event` ("BEFORE UPDATE OF kcsl ON sp"), for the rows
    // where `when` holds ("new.txm='6902'") if given. stopFailing removes it.
    void failOn(const QString &name, const QString &event, const QString &message, const QString &when = {});
    void stopFailing(const QString &name);

private:
    QTemporaryDir m_dir;
    Engine m_engine;
    std::unique_ptr<PgServer::TempDb> m_server;
    std::unique_ptr<DataModule> m_dm;
    QHash<QString, QString> m_failing;   // trigger name → its table
};

Q_DECLARE_METATYPE(TestDb::Engine)

// A test run on both engines: a data row per engine ("file", "server"); the server's row
// is skipped when there is no test server. Use in a test's _data function, then
// QFETCH(TestDb::Engine, engine).
void addEngineRows();

// Records every message box and answers in turn from a queue (OK / Yes when empty).
class MsgSpy {
public:
    MsgSpy();
    ~MsgSpy();
    // Takes the boxes over again after a test let real ones show (Msg::setHook({})).
    void install();
    std::vector<Msg::Shown> shown;
    std::deque<QMessageBox::StandardButton> answers;
    QStringList texts() const;
    QString last() const { return shown.empty() ? QString() : shown.back().text; }
    void clear() { shown.clear(); }
};

// Drives modal dialogs: each dialog shown takes the next driver from the queue (a dialog
// with no driver left is rejected).
class ModalDriver {
public:
    ModalDriver();
    ~ModalDriver();
    std::deque<std::function<void(QDialog *)>> drivers;
    QStringList opened;   // object names of the dialogs shown
};

// Records the requests to the desktop instead of making them.
class ShellSpy {
public:
    ShellSpy();
    ~ShellSpy();
    QList<QPair<Shell::Kind, QString>> requests;
    bool desktopCanOpen = true;   // false: as on a desktop with no program for the file
};
