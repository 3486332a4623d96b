#include "Fixture.h"
#include "PgServer.h"
#include "admin/logic/Session.h"
#include "data/Connection.h"
#include "data/Schema.h"
#include "data/DataModule.h"
#include "ui/Modal.h"
#include "util/AppPaths.h"
#include <QDialog>
#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
// The delivered file is made once per test program and copied for every test.
QString templateFile()
{
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        path = dir.filePath(u"template.mdb"_s);
        Schema::createDatabaseFile(path);
    }
    return path;
}
} // namespace

TestDb::TestDb(Engine engine) : m_engine(engine)
{
    AppPaths::setBaseDir(m_dir.path());
    if (engine == Server) {
        m_server = std::make_unique<PgServer::TempDb>();
        Schema::createServerDatabase(m_server->conninfo());
        m_dm = std::make_unique<DataModule>(m_server->location());
    } else {
        QFile::copy(templateFile(), path());
        QFile(path()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        m_dm = std::make_unique<DataModule>(path());
    }
    Session::current().clear();   // a fresh file: nobody logged in yet
}

void addEngineRows()
{
    QTest::addColumn<TestDb::Engine>("engine");
    QTest::newRow("file") << TestDb::File;
    if (!PgServer::adminConninfo().isEmpty())
        QTest::newRow("server") << TestDb::Server;
}

TestDb::~TestDb()
{
    m_dm.reset();
    m_server.reset();
    AppPaths::setBaseDir({});
    Session::current().clear();
}

QString TestDb::path() const { return m_dir.filePath(u"ODVData1.mdb"_s); }
QString TestDb::location() const { return m_server ? m_server->location() : path(); }
void TestDb::exec(const QString &sql) { m_dm->connection.exec(sql); }
QVariant TestDb::scalar(const QString &sql) { return m_dm->connection.scalar(sql); }

MsgSpy::MsgSpy() { install(); }

void MsgSpy::install()
{
    Msg::setHook([this](const Msg::Shown &s) {
        shown.push_back(s);
        if (!answers.empty()) {
            auto a = answers.front();
            answers.pop_front();
            return a;
        }
        if (s.buttons & QMessageBox::Ok)
            return QMessageBox::Ok;
        return QMessageBox::Yes;
    });
}

MsgSpy::~MsgSpy() { Msg::setHook({}); }

QStringList MsgSpy::texts() const
{
    QStringList out;
    for (const auto &s : shown)
        out << s.text;
    return out;
}

ModalDriver::ModalDriver()
{
    Modal::setHook([this](QDialog *d) {
        opened << d->objectName();
        if (drivers.empty()) {
            d->reject();
            return;
        }
        auto f = std::move(drivers.front());
        drivers.pop_front();
        f(d);
    });
}

ModalDriver::~ModalDriver() { Modal::setHook({}); }

ShellSpy::ShellSpy()
{
    Shell::setHook([this](Shell::Kind k, const QString &t) {
        requests.append({k, t});
        return desktopCanOpen;
    });
}

ShellSpy::~ShellSpy() { Shell::setHook({}); }
