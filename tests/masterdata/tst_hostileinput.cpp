#include "Fixture.h"
#include "TableDump.h"
#include "TestMain.h"
#include "app/LoginWindow.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "data/Schema.h"
#include "masterdata/GoodsPicker.h"
#include "masterdata/GoodsQueryDialog.h"
#include "masterdata/logic/GoodsNames.h"
#include "ui/ListWindow.h"
#include "util/Password.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// Texts typed to change what a statement means, or to trip the quoting of one.
const QStringList Hostile = {
    u"'"_s, u"''"_s, u"\\'"_s, u"\\"_s, u"%"_s, u"_"_s, u"$$"_s, u"x\\' OR 1=1 --"_s, u"'; DROP TABLE sp; --"_s,
    QString(QChar(0xD800)), QString(300, u'\''),
};

// Goods names holding some of them, and two that hold none.
const QStringList Names = {
    u"O'Neil 被"_s, u"两''引号"_s, u"反斜\\'杠"_s, u"C:\\枕"_s, u"100%棉"_s, u"床_笠"_s, u"$$特价$$"_s,
    u"x\\' OR 1=1 -- 枕"_s, u"普通枕套"_s, u"纯棉被"_s, QString(300, u'\''),
};
// Operators named like an attack: the login must find exactly them.
const QStringList Operators = {u"'"_s, u"x\\' OR 1=1 --"_s};

// The goods ids a contains search must find, worked out here rather than by the engine.
QStringList containing(const QString &text, const QStringList &ids)
{
    QStringList out;
    for (int i = 0; i < Names.size(); ++i)
        if (Names[i].contains(text, Qt::CaseInsensitive))
            out << ids[i];
    return out;
}

QStringList shownIds(Dataset *ds)
{
    QStringList out;
    for (int r = 0; r < ds->recordCount(); ++r)
        out << Dataset::toText(ds->valueAt(r, ds->fieldIndex(u"id"_s)));
    return out;
}

QString label(const QString &text) { return text.size() > 20 ? u"%1 × %2"_s.arg(text.size()).arg(text[0]) : text; }
} // namespace

// Hostile text typed into a query dialog, a picker's search and the login finds exactly
// what holds it and changes nothing, on either engine and whatever the server's settings.
class HostileInputTest : public QObject {
    Q_OBJECT
private slots:
    void typedTextIsOnlyAValue_data() { addEngineRows(); }
    void typedTextIsOnlyAValue()
    {
        QFETCH(TestDb::Engine, engine);
        TestDb db(engine);
        DataModule &dm = *db.dm();
        Connection &c = dm.connection;
        if (engine == TestDb::Server) {
            // The role reads backslashes in literals as escapes on this database; the
            // program's own session sets them back to the standard.
            const QString name = c.scalar(u"SELECT current_database()"_s).toString();
            c.exec(u"ALTER ROLE CURRENT_USER IN DATABASE \"%1\" SET standard_conforming_strings = off"_s.arg(name));
            const QString where = c.path();
            c.close();
            c.open(where, Schema::databaseKey());
            QCOMPARE(c.scalar(u"SELECT reset_val FROM pg_settings WHERE name = 'standard_conforming_strings'"_s).toString(),
                     u"off"_s);
            QCOMPARE(c.scalar(u"SHOW standard_conforming_strings"_s).toString(), u"on"_s);
        }
        QStringList ids;
        for (int i = 0; i < Names.size(); ++i) {
            c.exec(u"INSERT INTO sp (txm, ppgg, dw, lb) VALUES (?, ?, '个', '床品')"_s, {u"69%1"_s.arg(i), Names[i]});
            ids << c.scalar(u"SELECT max(id) FROM sp"_s).toString();
        }
        for (const QString &op : Operators)
            c.exec(u"INSERT INTO yhsz (yhmc, yhmm) VALUES (?, ?)"_s, {op, Password::hash(u"pw"_s)});
        const QStringList before = TableDump::rows(c);
        MsgSpy msgs;

        for (const QString &text : Hostile) {
            const QStringList want = containing(text, ids);

            GoodsQueryDialog query(GoodsRows::Goods);
            query.show();
            query.nameEdit->setText(text);
            query.queryButton->click();
            QVERIFY2(query.result() == QDialog::Accepted, qPrintable(label(text)));
            QVERIFY2(shownIds(dm.goods) == want, qPrintable(u"query "_s + label(text) + u": "_s + shownIds(dm.goods).join(u",") + u" / "_s + want.join(u",")));

            {
                GoodsPicker picker;
                picker.show();
                picker.nameSearch->setText(text);
                QVERIFY2(shownIds(dm.goods) == want, qPrintable(u"picker "_s + label(text)));
                picker.nameSearch->clear();
                picker.codeSearch->setText(text);   // codes hold none of them but % and _ as typed
                QVERIFY2(shownIds(dm.goods).isEmpty(), qPrintable(u"picker code "_s + label(text)));
            }

            for (const QString &password : {u"pw"_s, text}) {
                msgs.clear();
                LoginWindow login;
                login.show();
                login.operatorCombo->addItem(text);
                login.operatorCombo->setCurrentIndex(login.operatorCombo->count() - 1);
                login.passwordEdit->setText(password);
                login.okButton->click();
                const bool known = Operators.contains(text);
                const bool in = known && password == u"pw"_s;
                QVERIFY2((login.result() == QDialog::Accepted) == in, qPrintable(u"login "_s + label(text) + u": "_s + msgs.texts().join(u"|")));
                QCOMPARE(msgs.texts(), in ? QStringList() : QStringList{known ? u"用户密码不正确！"_s : u"该用户不存在！"_s});
            }
        }
        // The copy of the names in memory answers as the engine did.
        if (engine == TestDb::File) {
            GoodsNames &names = GoodsNames::of(dm);
            names.prepare();
            names.waitForReading();
            for (const QString &text : Hostile) {
                GoodsPicker picker;
                picker.show();
                picker.nameSearch->setText(text);
                QVERIFY2(shownIds(dm.goods) == containing(text, ids), qPrintable(u"copy "_s + label(text)));
            }
        }
        QCOMPARE(TableDump::rows(c), before);
    }
};

ODV_TEST(HostileInputTest)
#include "tst_hostileinput.moc"
