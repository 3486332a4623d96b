#include "Fixture.h"
#include "SalesFixture.h"
#include "TableDump.h"
#include "TestMain.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "sales/logic/SalesBill.h"
#include "sales/logic/SalesBillAdmin.h"
#include <QFile>

using namespace Qt::StringLiterals;
using namespace SalesBill;

// Every posting of the counter and the bill list on one small fixture, compared row by row
// with the rows they wrote before the postings moved onto statements of their own
// (tests/sales/golden/sales_postings.txt). ORDAVIN_WRITE_GOLDEN=1 writes the file instead.
namespace {
Decimal D(const char *s) { return Decimal::fromString(QString::fromLatin1(s)); }

const QDate Today(2026, 3, 5);

QString goldenPath() { return QStringLiteral(ODV_SOURCE_DIR) + u"/tests/sales/golden/sales_postings.txt"_s; }

// The counter as the scenario drives it: one bill at a time, its lines by position.
struct Counter {
    DataModule &dm;
    Mode mode = Mode::New;
    QString dh;
    QString card = u"8001"_s, name = u"张三"_s, level = u"金卡"_s;
    Decimal zk = D("0.9");

    void member(const QString &c, const QString &n, const QString &l, const Decimal &z)
    {
        card = c;
        name = n;
        level = l;
        zk = z;
    }
    void start()
    {
        settlePending(dm);
        mode = Mode::New;
        dh = *firstNumber(dm, Today);
    }
    void retrieve(const QString &number)
    {
        settlePending(dm);
        mode = Mode::Modify;
        dh = number;
    }
    QList<Line> lines() const { return readLines(dm, mode, dh); }
    void add(const QString &code) { appendLine(dm, dh, lookupGoods(dm, code), zk, level, totals(lines())); }
    void change(int row, const char *q, const char *p, const char *a)
    {
        changeLine(dm, lines().at(row), D(q), D(p), D(a), level, totals(lines()));
    }
    void remove(int row) { deleteLine(dm, lines().at(row)); }
    void reprice(const QString &c, const QString &n, const QString &l, const Decimal &z)
    {
        member(c, n, l, z);
        repriceLines(dm, lines(), zk, level);
    }
    Header header()
    {
        const Totals t = totals(lines());
        Header h;
        h.dh = dh;
        h.rq = Today;
        h.zhidan = u"系统管理员"_s;
        h.jsr = u"王五"_s;
        h.hybm = card;
        h.hymc = name;
        h.bz = u"备注"_s;
        h.bcjf = t.points;
        h.hjsl = t.quantity;
        h.hjje = t.amount;
        return h;
    }
    QString hold() { return SalesBill::hold(dm, mode, header(), Today); }
    // Paid as typed; due is the total as the checkout shows it (one decimal).
    QString checkout(const char *paid)
    {
        const Header h = header();
        return SalesBill::checkout(dm, mode, h, h.hjje.round1(), D(paid), Today);
    }
};

qint64 idOf(DataModule &dm, const QString &dh)
{
    return dm.connection.scalar(u"SELECT min(id) FROM xsglz WHERE dh=?"_s, {dh}).toLongLong();
}
SalesBillAdmin::Outcome unaudit(DataModule &dm, const QString &dh) { return SalesBillAdmin::unaudit(dm, idOf(dm, dh)); }
SalesBillAdmin::Outcome deleteBill(DataModule &dm, const QString &dh) { return SalesBillAdmin::deleteBill(dm, idOf(dm, dh)); }

// Clock values: the walk-in customer's card date (the day the database was made) and the
// password's salted hash.
const QStringList Skipped{u"kkrq"_s, u"yhmm"_s};

// What each step changed, under its name: the rows it added ("+") and took away ("-").
struct Steps {
    Connection &conn;
    QStringList out;
    QStringList last = TableDump::rows(conn, Skipped);
    void operator()(const QString &name)
    {
        const QStringList now = TableDump::rows(conn, Skipped);
        out << u"## "_s + name;
        out << TableDump::difference(last, now);
        last = now;
    }
};

// The scenario, with what it passes through noted where a posting answers, and what each
// posting wrote.
QStringList scenario(TestDb &db)
{
    DataModule &dm = *db.dm();
    QStringList answers;
    Counter c{dm};
    Steps step{dm.connection};

    // 1: a member's bill, a line changed and one deleted, paid short (a receivable).
    c.start();
    c.add(u"6901"_s);
    c.add(u"6901"_s);
    c.add(u"6902"_s);
    c.add(u"6903"_s);
    c.change(1, "3", "11.07", "33.21");
    c.remove(3);
    step(u"bill 1 keyed"_s);
    const QString bill1 = c.checkout("90");
    step(u"bill 1 checked out"_s);

    // 2: begun for the walk-in customer, the card given later (lines repriced), held.
    c.start();
    c.member(u"0"_s, u"无卡顾客"_s, u"无卡顾客"_s, D("1"));
    c.add(u"6902"_s);
    c.add(u"6903"_s);
    c.reprice(u"8001"_s, u"张三"_s, u"金卡"_s, D("0.9"));
    step(u"bill 2 keyed and repriced"_s);
    const QString bill2 = c.hold();
    step(u"bill 2 held"_s);

    // A bill begun and left: its pending line goes.
    c.start();
    c.member(u"0"_s, u"无卡顾客"_s, u"无卡顾客"_s, D("1"));
    c.add(u"6901"_s);
    step(u"a bill begun"_s);

    // 3: goods taken back from the walk-in customer, the refund cut short.
    c.start();
    c.add(u"6901"_s);
    c.change(0, "-2", "12.3", "-24.6");
    step(u"bill begun left, bill 3 keyed"_s);
    const QString bill3 = c.checkout("-20");
    step(u"bill 3 checked out"_s);

    // 2 again: a saved line deleted, one added and changed, held again.
    c.retrieve(bill2);
    c.member(u"8001"_s, u"张三"_s, u"金卡"_s, D("0.9"));
    c.remove(0);
    c.add(u"6901"_s);
    c.change(1, "2", "11.07", "22.14");
    step(u"bill 2 modified"_s);
    answers << c.hold();
    step(u"bill 2 held again"_s);

    // 2 settled, paid in full, after 6903 was renamed: its stock comes back in "未知".
    db.exec(u"UPDATE sp SET ppgg='毛巾（新）' WHERE txm='6903'"_s);
    c.retrieve(bill2);
    answers << c.checkout("75.1");
    step(u"bill 2 checked out"_s);

    // 1 un-audited after its 6902 goods row went: made again in "未知".
    db.exec(u"DELETE FROM sp WHERE txm='6902'"_s);
    answers << QString::number(int(unaudit(dm, bill1)));
    step(u"bill 1 un-audited"_s);
    answers << QString::number(int(unaudit(dm, bill1)));   // already un-audited
    // 3 has a repayment: neither un-audited nor deleted.
    db.exec(u"INSERT INTO skfx (dh,rq,hybm,hymc,je) VALUES ('%1','2026-03-05','0','无卡顾客',1)"_s.arg(bill3));
    answers << QString::number(int(unaudit(dm, bill3)));
    answers << QString::number(int(deleteBill(dm, bill3)));
    step(u"refusals"_s);
    // A bill whose member is gone is not un-audited.
    db.exec(u"UPDATE kh SET mc='张三丰' WHERE bm='8001'"_s);
    answers << QString::number(int(unaudit(dm, bill2)));
    db.exec(u"UPDATE kh SET mc='张三' WHERE bm='8001'"_s);
    // 2 un-audited, then 1 (un-audited) and 2 deleted.
    answers << QString::number(int(unaudit(dm, bill2)));
    step(u"member refusal, bill 2 un-audited"_s);
    answers << QString::number(int(deleteBill(dm, bill1)));
    step(u"bill 1 deleted"_s);
    answers << QString::number(int(deleteBill(dm, bill2)));
    step(u"bill 2 deleted"_s);

    // 4: a held bill settled by the next number of the day.
    c.start();
    c.add(u"6901"_s);
    answers << c.hold();
    settlePending(dm);
    step(u"bill 4 held"_s);

    return QStringList{u"answers: "_s + (QStringList{bill1, bill2, bill3} + answers).join(u' ')} + step.out
        + QStringList{u"## the tables at the end"_s} + TableDump::rows(dm.connection, Skipped);
}
} // namespace

class SalesPostingsTest : public QObject {
    Q_OBJECT
private slots:
    void sameRowsAsBefore_data() { addEngineRows(); }
    void sameRowsAsBefore()
    {
        QFETCH(TestDb::Engine, engine);
        TestDb db(engine);
        SalesFx::seed(db);
        const QStringList got = scenario(db);

        QFile f(goldenPath());
        if (qEnvironmentVariableIntValue("ORDAVIN_WRITE_GOLDEN") && engine == TestDb::File) {
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write((got.join(u'\n') + u'\n').toUtf8());
            f.close();
        }
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(goldenPath()));
        const QStringList want = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
        const QStringList diff = TableDump::difference(want, got);
        QVERIFY2(diff.isEmpty(), qPrintable(diff.join(u'\n')));
        QCOMPARE(got, want);   // the same rows in the same order
    }
};

ODV_TEST(SalesPostingsTest)
#include "tst_salespostings.moc"
