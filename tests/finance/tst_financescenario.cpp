#include "Fixture.h"
#include "GoldenDump.h"
#include "TestMain.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "finance/logic/Debts.h"
#include "finance/logic/IncomeExpense.h"

using namespace Qt::StringLiterals;

namespace {
Decimal D(const char *s) { return Decimal::fromString(QString::fromLatin1(s)); }
QDate day(int d) { return QDate(2026, 11, d); }
} // namespace

// Every kind of finance posting on one small fixture, the whole database compared with the
// rows the postings wrote before they ran on statements of their own, on both engines.
class FinanceScenarioTest : public QObject {
    Q_OBJECT
private slots:
    void everyPosting_data() { addEngineRows(); }
    void everyPosting()
    {
        QFETCH(TestDb::Engine, engine);
        TestDb db(engine);
        DataModule &dm = *db.dm();
        using namespace Debts;
        const QDate today = day(20);
        // A checkout's debt of the day, numbered as its sales bill.
        db.exec(u"INSERT INTO ysfx (kdrq, dh, rq, hybm, hymc, qk, jsr, bz) VALUES "
                u"('2026-11-20', 'XS202611200003', '2026-11-20', '8001', '张三', 12.34, '王五', '销售欠款')"_s);

        for (const Side *side : {&Receivables, &Payables}) {
            const QStringList party = side->party.size() == 2 ? QStringList{u"80'01"_s, u"O'张三"_s} : QStringList{u"供货'甲"_s};
            const QString first = *firstNumber(dm, *side, today);
            saveDebt(dm, *side, Mode::New, {first, day(1), party, D("100.5"), u"王'五"_s, u"欠'款"_s}, today);
            const QString second = *nextNumber(*side, first, today);
            const qint64 debt = saveDebt(dm, *side, Mode::New, {second, day(2), party, D("33.33"), u"王五"_s, {}}, today);
            // The second debt changed by hand.
            saveDebt(dm, *side, Mode::Modify, {second, day(3), party, D("-7.25"), u"李四"_s, u"改"_s, debt}, today);

            // Repayments: in part, a refund, the rest (the debt goes), one on a debt no row has.
            Dataset *pay = side->repaySet(dm);
            pay->reopen(u"SELECT * FROM %1 ORDER BY id"_s.arg(side->repayTable));
            const qint64 part = saveRepayment(dm, *side, Mode::New, {day(4), first, party, D("30.25"), u"李四"_s, u"一"_s});
            saveRepayment(dm, *side, Mode::New, {day(5), first, party, D("-5"), u"李四"_s, {}});
            const qint64 rest = saveRepayment(dm, *side, Mode::New, {day(6), first, party, D("75.25"), u"李四"_s, u"清'"_s});
            saveRepayment(dm, *side, Mode::New, {day(7), side->prefix + u"202601010001"_s, party, D("9"), u"李四"_s, {}});
            QCOMPARE(pay->recordCount(), 4);   // the open list followed
            // The settling repayment un-audited: the debt made again from it; the first
            // un-audited: its amount back on the debt, then saved again changed.
            QCOMPARE(Debts::unaudit(dm, *side, rest), Unaudit::Done);
            QCOMPARE(Debts::unaudit(dm, *side, rest), Unaudit::AlreadyUnaudited);
            QCOMPARE(Debts::unaudit(dm, *side, part), Unaudit::Done);
            saveRepayment(dm, *side, Mode::Modify, {day(8), first, party, D("0.01"), u"李四"_s, u"改"_s, part});
        }
        // The checkout's debt repaid in part.
        saveRepayment(dm, Receivables, Mode::New, {day(9), u"XS202611200003"_s, {u"8001"_s, u"张三"_s}, D("2.34"), u"李四"_s, {}});

        // Income and expenses, one changed from expense to income; items once per category.
        using namespace IncomeExpense;
        save(dm, IncomeExpense::Mode::New, {day(10), Income, u"房'租"_s, u"王五"_s, u"备注"_s, D("100.46")});
        const qint64 spent = save(dm, IncomeExpense::Mode::New, {day(11), Expense, u"水电"_s, u"王五"_s, {}, D("30.5")});
        save(dm, IncomeExpense::Mode::Modify, {day(12), Income, u"退回"_s, u"李四"_s, u"改"_s, D("30.25"), spent});
        QVERIFY(addItem(dm, Expense, u"房'租"_s));
        QVERIFY(!addItem(dm, Expense, u"房'租"_s));
        QVERIFY(addItem(dm, Income, u"房'租"_s));

        ODV_COMPARE_GOLDEN(dm.connection, "finance", "postings.txt");
    }
};

ODV_TEST(FinanceScenarioTest)
#include "tst_financescenario.moc"
