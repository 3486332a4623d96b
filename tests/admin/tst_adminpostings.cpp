/*
 * Runs the operator, rights, birthday, import and clearing postings one after another on a seeded
 * shop, for each engine from addEngineRows. After each step it records the row differences that
 * TableDump reports. The joined record is then compared line by line with a golden file. When
 * ORDAVIN_WRITE_GOLDEN is set and the engine is the file one, the record is written to that file
 * instead. Passwords are left out of the dumps and checked through Operators::check.
 */
#include "Fixture.h"
#include "TableDump.h"
#include "TestMain.h"
#include "Workbooks.h"
#include "admin/OperatorDialog.h"
#include "admin/logic/DataImport.h"
#include "admin/logic/Maintenance.h"
#include "admin/logic/Operators.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "masterdata/logic/Birthday.h"
#include "util/Password.h"
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
// What the operator and rights, birthday, import and clearing postings write, step by
// step, on one small shop; compared with the figures captured before they were rewritten.
// ORDAVIN_WRITE_GOLDEN=1 writes the file instead of comparing.
const QString Golden = QStringLiteral(ODV_SOURCE_DIR) + u"/tests/admin/golden/adminpostings.txt"_s;

// Passwords are salted at random: left out of the dump, checked by verifying.
const QStringList Skipped = {u"yhmm"_s};

// One operator's name holds a quote, so that every statement built from names must cope with it.
// Passwords are stored hashed through bound values. The three members carry a lunar birthday, a
// solar one, and an unknown type with an empty date, for the birthday step.
void seed(TestDb &db)
{
    Connection &c = db.dm()->connection;
    c.exec(u"INSERT INTO yhsz (yhmc, yhmm) VALUES (?, ?), (?, ?)"_s,
           {u"店员'甲"_s, Password::hash(u"a1"_s), u"店员乙"_s, Password::hash(u"b2"_s)});
    c.exec(u"INSERT INTO quanxian (yh, qx) VALUES ('店员乙', '销售管理'), ('店员乙', '会员管理')"_s);
    c.exec(u"INSERT INTO kh (bm, mc, yb, csrq, bz) VALUES ('1', '甲', '阴历', '1980-08-15', ''),"
           u"('2', '乙', '阳历', '2012-09-17', '9999'), ('3', '丙', '未知', '', 'keep')"_s);
    c.exec(u"INSERT INTO ghs (mc) VALUES ('甲厂')"_s);
    c.exec(u"INSERT INTO yg (xm) VALUES ('王五')"_s);
    c.exec(u"INSERT INTO sp (txm, ppgg, kcsl, kcje) VALUES ('6901', '枕套', 5, 50)"_s);
    c.exec(u"INSERT INTO lb (lb) VALUES ('床品')"_s);
    c.exec(u"INSERT INTO dj (dj, zk) VALUES ('金卡', 0.9)"_s);
    c.exec(u"INSERT INTO zp (txm, ppgg, sl) VALUES ('Z1', '杯', 3)"_s);
    c.exec(u"INSERT INTO cgfx (txm, sl, je) VALUES ('6901', 5, 50)"_s);
    c.exec(u"INSERT INTO xsglz (dh) VALUES ('XS1')"_s);
    c.exec(u"INSERT INTO xsfx (dh, txm) VALUES ('XS1', '6901')"_s);
    c.exec(u"INSERT INTO rkfx (txm) VALUES ('6901')"_s);
    c.exec(u"INSERT INTO yffx (ghs) VALUES ('甲厂')"_s);
    c.exec(u"INSERT INTO szfx (xm) VALUES ('房租')"_s);
}

// Whether the operator's password is this one, wherever it is kept (on a server, the role's).
bool fits(TestDb &db, const QString &name, const QString &password)
{
    return Operators::check(db.dm()->connection, name, password) == Operators::Check::Fits;
}
} // namespace

class AdminPostingsTest : public QObject {
    Q_OBJECT
private slots:
    void sameRowsAsBefore_data() { addEngineRows(); }
    void sameRowsAsBefore()
    {
        QFETCH(TestDb::Engine, engine);
        TestDb db(engine);
        seed(db);
        DataModule &dm = *db.dm();
        MsgSpy msgs;
        QStringList out;
        // The baseline is taken after seeding, so the first difference holds only what grant
        // wrote.
        QStringList last = TableDump::rows(dm.connection, Skipped);
        // Each step dumps every table, adds a labelled difference against the previous dump, and
        // makes the new dump the baseline.
        auto step = [&](const QString &name) {
            const QStringList now = TableDump::rows(dm.connection, Skipped);
            out << u"== "_s + name << TableDump::difference(last, now);
            last = now;
        };

        Operators::grant(dm, u"店员'甲"_s, {Session::Right::BasicData, Session::Right::Sales, Session::Right::StockPrices});
        step(u"grant"_s);
        // An empty set of rights, which should show as removing 店员乙's two seeded rights.
        Operators::grant(dm, u"店员乙"_s, {});
        step(u"grant none"_s);

        {
            // Each dialog lives in its own block, so it is destroyed before the next dump.
            OperatorDialog d;
            d.prepare(OperatorDialog::Mode::Add);
            d.nameEdit->setText(u"店员丙"_s);
            d.passwordEdit->setText(u"c3"_s);
            d.confirmEdit->setText(u"c3"_s);
            d.saveButton->click();
        }
        step(u"operator added"_s);
        QVERIFY(fits(db, u"店员丙"_s, u"c3"_s));
        {
            dm.operators->reopen(u"SELECT * FROM yhsz"_s);
            QVERIFY(dm.operators->locate(u"yhmc"_s, u"店员'甲"_s));
            OperatorDialog d;
            d.prepare(OperatorDialog::Mode::Modify, u"店员'甲"_s);
            d.passwordEdit->setText(u"a1"_s);
            // In Modify mode the test expects the second field's value, a9, to become the
            // password, as the fits check after the step shows.
            d.confirmEdit->setText(u"a9"_s);
            d.saveButton->click();
        }
        step(u"password modified"_s);
        QVERIFY(fits(db, u"店员'甲"_s, u"a9"_s));
        {
            OperatorDialog d;
            d.prepare(OperatorDialog::Mode::MyPassword, u"店员乙"_s);
            d.passwordEdit->setText(u"b2"_s);
            d.confirmEdit->setText(u"b8"_s);
            d.saveButton->click();
        }
        step(u"own password"_s);
        QVERIFY(fits(db, u"店员乙"_s, u"b8"_s));

        // removeCurrent removes the current record of dm.operators, so reopening and locating put
        // 店员'甲 under the cursor first.
        dm.operators->reopen(u"SELECT * FROM yhsz"_s);
        QVERIFY(dm.operators->locate(u"yhmc"_s, u"店员'甲"_s));
        QVERIFY(Operators::removeCurrent(dm));
        step(u"operator removed"_s);

        // ORDER BY id fixes the order in which convertAll meets the members, which keeps the
        // difference stable.
        dm.members->reopen(u"SELECT * FROM kh ORDER BY id"_s);
        QCOMPARE(Birthday::convertAll(dm.connection, *dm.members).refusal, QString());
        step(u"birthdays"_s);

        const QString xls = db.dir() + u"/import.xls"_s;
        // The first row holds the import titles of the table. Each later row gives the record's
        // value for every title, and a title the record lacks yields a null QVariant, which
        // becomes an empty cell.
        auto sheet = [](const QString &table, const QList<QHash<QString, QVariant>> &records) {
            const QStringList titles = DataImport::titles(table);
            QList<QVariantList> rows{QVariantList(titles.cbegin(), titles.cend())};
            for (const auto &r : records) {
                QVariantList row;
                for (const QString &t : titles)
                    row << r.value(t);
                rows << row;
            }
            return rows;
        };
        // The second record reuses card number 1 of a seeded member, so the difference shows how
        // the import treats a duplicate card.
        Workbooks::writeXls(xls, sheet(u"kh"_s, {{{u"会员卡号"_s, u"K'1"_s}, {u"会员姓名"_s, u"赵六"_s}, {u"会员等级"_s, u"金卡"_s},
                                                  {u"生日类型"_s, u"阳历"_s}, {u"生日日期"_s, u"1990-05-03"_s},
                                                  {u"开卡日期"_s, QDate(2024, 3, 5)}, {u"总积分"_s, 12.5}},
                                                 {{u"会员卡号"_s, u"1"_s}, {u"会员姓名"_s, u"重复"_s}}}));
        const DataImport::Outcome members = DataImport::run(dm, u"kh"_s, xls);
        QVERIFY2(members.ok, qPrintable(members.reason));
        step(u"members imported"_s);
        // "0075" is passed as a QString, so the cell is text and keeps its leading zeros.
        Workbooks::writeXls(xls, sheet(u"sp"_s, {{{u"编码"_s, u"0075"_s}, {u"商品名称"_s, u"被'套"_s}, {u"库存数量"_s, 2.5},
                                                  {u"库存金额"_s, 30.1}, {u"类别"_s, u"床品"_s}}}));
        const DataImport::Outcome goods = DataImport::run(dm, u"sp"_s, xls);
        QVERIFY2(goods.ok, qPrintable(goods.reason));
        step(u"goods imported"_s);

        // Groups are cleared in this order, and each step is labelled with the group's int value.
        for (Maintenance::Group g : {Maintenance::Stock, Maintenance::Members, Maintenance::BasicData,
                                     Maintenance::Purchases, Maintenance::Sales, Maintenance::Finance}) {
            Maintenance::clearGroup(dm, g);
            step(u"cleared %1"_s.arg(int(g)));
        }

        const QString text = out.join(u'\n') + u'\n';
        if (qEnvironmentVariableIntValue("ORDAVIN_WRITE_GOLDEN") && engine == TestDb::File) {
            QFile f(Golden);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(text.toUtf8());
            return;
        }
        QFile f(Golden);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList want = QString::fromUtf8(f.readAll()).split(u'\n');
        const QStringList got = text.split(u'\n');
        // value() gives an empty string past the end, so a length difference fails at the first
        // missing line.
        for (qsizetype i = 0; i < std::max(want.size(), got.size()); ++i)
            QCOMPARE(got.value(i), want.value(i));
    }
};

ODV_TEST(AdminPostingsTest)
#include "tst_adminpostings.moc"
