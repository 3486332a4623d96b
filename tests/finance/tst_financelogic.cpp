/*
 * Exercises the finance logic beneath the windows: Debts numbering, saving debts and repayments,
 * posting repayments onto their debt and un-auditing them, Amount parsing, and IncomeExpense
 * saving and items. The debt tests run once per Side (Receivables and Payables) through data
 * functions. A Side carries the debt and repayment table names, the bill prefix, the party columns
 * and the repayment dataset, so one test body covers both sides. Helpers build Debt and Repayment
 * values with fixed dates and save them in New mode, and results are read back as text through
 * SQL. Trigger failures combined with a snapshot of both tables check that saves and un-audits
 * roll back whole.
 */
#include "Fixture.h"
#include "PgServer.h"
#include "TestMain.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "data/Posting.h"
#include "finance/logic/Amount.h"
#include "finance/logic/Debts.h"
#include "finance/logic/IncomeExpense.h"

using namespace Qt::StringLiterals;
using Debts::Side;

// Needed for QFETCH to carry a Side pointer.
Q_DECLARE_METATYPE(const Side *)

namespace {
Decimal D(const char *s) { return Decimal::fromString(QString::fromLatin1(s)); }
// A null scalar, such as group_concat over no rows, comes back as an empty string, which is why
// settled debts compare against QString().
QString txt(TestDb &db, const QString &sql) { return Dataset::toText(db.scalar(sql)); }
QString today() { return QDate::currentDate().toString(u"yyyy-MM-dd"_s); }
QString day8() { return QDate::currentDate().toString(u"yyyyMMdd"_s); }

// A side's party values: a member (card, name) or a supplier.
QStringList partyOf(const Side &s, const QString &who)
{
    // A side with two party columns gets the fixed card 8001 plus the name; any other side gets
    // the name alone.
    return s.party.size() == 2 ? QStringList{u"8001"_s, who} : QStringList{who};
}

// Every row of the side's two tables as text, to compare before and after.
QString snapshot(TestDb &db, const Side &s)
{
    // Rows are ordered by id, and a null is written as "null" so that it differs from empty text.
    // A newline separates the two tables.
    QString out;
    for (const QString &t : {s.debtTable, s.repayTable}) {
        for (const QVariantList &r : db.dm()->connection.rows(u"SELECT * FROM %1 ORDER BY id"_s.arg(t))) {
            QStringList cells;
            for (const QVariant &v : r)
                cells << (v.isNull() ? u"null"_s : Dataset::toText(v));
            out += cells.join(u',') + u';';
        }
        out += u'\n';
    }
    return out;
}

void addDebt(TestDb &db, const Side &s, const QString &dh, const char *qk, const QString &who = u"张三"_s)
{
    // Debts are always dated 2026-03-01 with fixed handler and remark, and today's date goes in as
    // the last argument.
    Debts::Debt d{dh, QDate(2026, 3, 1), partyOf(s, who), D(qk), u"王五"_s, u"备注"_s};
    Debts::saveDebt(*db.dm(), s, Debts::Mode::New, d, QDate::currentDate());
}

void repay(TestDb &db, const Side &s, const QString &dh, const char *je, const QString &bz = u"还款"_s)
{
    // The repayment's date, handler and remark are what an un-audit copies onto a remade debt.
    Debts::Repayment r{QDate(2026, 3, 5), dh, partyOf(s, u"张三"_s), D(je), u"李四"_s, bz};
    Debts::saveRepayment(*db.dm(), s, Debts::Mode::New, r);
}
} // namespace

class FinanceLogicTest : public QObject {
    Q_OBJECT
private slots:
    // The other per-side tests call this as their own data function.
    void sides_data()
    {
        QTest::addColumn<const Side *>("side");
        QTest::newRow("receivables") << &Debts::Receivables;
        QTest::newRow("payables") << &Debts::Payables;
    }

    // The day's sequence: first, carries at 9 and 999, the full day, and a day whose
    // only rows came from the checkout (sales bill numbers sort before the prefix).
    void numbering_data()
    {
        QTest::addColumn<const Side *>("side");
        QTest::addColumn<QStringList>("seeded");
        QTest::addColumn<QString>("expected");   // sequence, or "" when the day is full
        for (const Side *s : {&Debts::Receivables, &Debts::Payables}) {
            const QByteArray p = s->prefix.toLatin1();
            const QString pre = s->prefix + day8();
            QTest::newRow(p + " first") << s << QStringList{} << u"0001"_s;
            QTest::newRow(p + " 0009") << s << QStringList{pre + u"0008"_s, pre + u"0009"_s} << u"0010"_s;
            // The rows are seeded out of order, so the next number must come from the highest one
            // (0999), not from the last inserted.
            QTest::newRow(p + " 0999") << s << QStringList{pre + u"0999"_s, pre + u"0100"_s} << u"1000"_s;
            QTest::newRow(p + " full") << s << QStringList{pre + u"9999"_s} << QString();
            // A checkout's XS number from today still sets the sequence, giving 0008.
            QTest::newRow(p + " checkout") << s << QStringList{u"XS"_s + day8() + u"0007"_s} << u"0008"_s;
        }
    }
    void numbering()
    {
        QFETCH(const Side *, side);
        QFETCH(QStringList, seeded);
        QFETCH(QString, expected);
        TestDb db;
        for (const QString &dh : seeded)
            db.exec(u"INSERT INTO %1 (kdrq, dh, qk) VALUES ('%2', '%3', 1)"_s.arg(side->debtTable, today(), dh));
        // A row of another day never counts.
        db.exec(u"INSERT INTO %1 (kdrq, dh, qk) VALUES ('2001-01-01', '%2', 1)"_s.arg(side->debtTable,
                                                                                 side->prefix + u"200101019998"_s));
        // Empty when the day has no free number.
        const auto n = Debts::firstNumber(*db.dm(), *side, QDate::currentDate());
        if (expected.isEmpty()) {
            QVERIFY(!n);
            return;
        }
        QCOMPARE(n.value(), side->prefix + day8() + expected);
        // After a save the next number comes without a query; 9999 ends the day.
        QCOMPARE(Debts::nextNumber(*side, *n, QDate::currentDate()).value(),
                 side->prefix + day8() + u"%1"_s.arg(expected.toInt() + 1, 4, 10, QChar(u'0')));
        QVERIFY(!Debts::nextNumber(*side, side->prefix + day8() + u"9999"_s, QDate::currentDate()));
    }

    // Repayments fall on their debt: partial, exact (the debt goes), over (negative), a
    // refund raising it; un-audits add back or make the settled debt again.
    void postingAndUnaudit_data() { sides_data(); }
    void postingAndUnaudit()
    {
        QFETCH(const Side *, side);
        TestDb db;
        DataModule &dm = *db.dm();
        const QString dh = side->prefix + u"202603010001"_s;
        const QString owed = u"SELECT group_concat(qk) FROM %1 WHERE dh='%2'"_s.arg(side->debtTable, dh);
        // 100 - 30 = 70. The -5 refund raises the debt to 75, and paying 75 deletes the debt, so
        // owed turns empty.
        addDebt(db, *side, dh, "100");
        repay(db, *side, dh, "30");
        QCOMPARE(txt(db, owed), u"70.0"_s);
        repay(db, *side, dh, "-5");
        QCOMPARE(txt(db, owed), u"75.0"_s);
        repay(db, *side, dh, "75", u"结清"_s);
        QCOMPARE(txt(db, owed), QString());
        // Every repayment saved in New mode is stored audited.
        QCOMPARE(txt(db, u"SELECT group_concat(shbj||':'||je, ',') FROM %1"_s.arg(side->repayTable)),
                 u"已审核:30.0,已审核:-5.0,已审核:75.0"_s);

        // Un-audit the last: the debt is made again from that repayment.
        Dataset *pay = side->repaySet(dm);
        // Ordered by id, so last() is the 75 repayment.
        pay->reopen(u"SELECT * FROM %1 ORDER BY id"_s.arg(side->repayTable));
        pay->last();
        QCOMPARE(Debts::unaudit(dm, *side, pay->currentRowid()), Debts::Unaudit::Done);
        const QString party = side->party.join(u"||'|'||"_s);
        // The remade debt takes the repayment's date, handler and remark, its 75 as qk, and a null
        // kdrq.
        QCOMPARE(txt(db, u"SELECT rq||'|'||dh||'|'||%1||'|'||qk||'|'||jsr||'|'||bz||'|'||ifnull(kdrq,'null') FROM %2"_s
                             .arg(party, side->debtTable)),
                 u"2026-03-05|%1|%2|75.0|李四|结清|null"_s.arg(dh, partyOf(*side, u"张三"_s).join(u'|')));
        QCOMPARE(pay->text(u"shbj"_s), u"未审核"_s);   // the open list followed
        // A second un-audit of the same row changes nothing: the debt stays at 75.
        QCOMPARE(Debts::unaudit(dm, *side, pay->currentRowid()), Debts::Unaudit::AlreadyUnaudited);
        QCOMPARE(txt(db, owed), u"75.0"_s);

        // Un-audit the first: its amount comes back onto the debt.
        pay->first();
        // The 30 comes back onto the debt: 75 + 30 = 105.
        QCOMPARE(Debts::unaudit(dm, *side, pay->currentRowid()), Debts::Unaudit::Done);
        QCOMPARE(txt(db, owed), u"105.0"_s);

        // Modifying the un-audited repayment saves it audited and posts the new amount.
        Debts::Repayment r{QDate(2026, 3, 6), dh, partyOf(*side, u"张三"_s), D("120"), u"李四"_s, QString(), pay->currentRowid()};
        Debts::saveRepayment(dm, *side, Debts::Mode::Modify, r);
        QCOMPARE(txt(db, owed), u"-15.0"_s);
        QCOMPARE(txt(db, u"SELECT shbj||je FROM %1 ORDER BY id LIMIT 1"_s.arg(side->repayTable)), u"已审核120.0"_s);
    }

    // A repayment whose debt is gone is saved audited and posts nothing.
    void repaymentWithoutItsDebt_data() { sides_data(); }
    void repaymentWithoutItsDebt()
    {
        QFETCH(const Side *, side);
        TestDb db;
        // The repayment points at 0001, which has no debt; debt 0002 keeps its 10.
        addDebt(db, *side, side->prefix + u"202603010002"_s, "10");
        repay(db, *side, side->prefix + u"202603010001"_s, "30");
        QCOMPARE(txt(db, u"SELECT count(*)||max(shbj) FROM %1"_s.arg(side->repayTable)), u"1已审核"_s);
        QCOMPARE(txt(db, u"SELECT group_concat(qk) FROM %1"_s.arg(side->debtTable)), u"10.0"_s);
    }

    // Saving with its posting, and each un-audit, is all or nothing.
    void allOrNothing_data()
    {
        QTest::addColumn<const Side *>("side");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<bool>("unaudit");
        for (const Side *s : {&Debts::Receivables, &Debts::Payables}) {
            const QByteArray p = s->prefix.toLatin1();
            // Each row makes a different write step of the save or the un-audit fail.
            QTest::newRow(p + " save, debt falls") << s << u"BEFORE UPDATE ON "_s + s->debtTable << false;
            QTest::newRow(p + " save, debt goes") << s << u"BEFORE DELETE ON "_s + s->debtTable << false;
            QTest::newRow(p + " un-audit, debt back") << s << u"BEFORE INSERT ON "_s + s->debtTable << true;
            QTest::newRow(p + " un-audit, flag") << s << u"BEFORE UPDATE ON "_s + s->repayTable << true;
        }
    }
    void allOrNothing()
    {
        QFETCH(const Side *, side);
        QFETCH(QString, trigger);
        QFETCH(bool, unaudit);
        TestDb db;
        DataModule &dm = *db.dm();
        const QString dh = side->prefix + u"202603010001"_s;
        // For the DELETE case the debt is 30, so repaying 30 settles it and reaches the delete.
        // Otherwise 30 off 100 only updates the debt.
        addDebt(db, *side, dh, trigger.contains(u"DELETE"_s) ? "30" : "100");
        if (unaudit) {
            repay(db, *side, dh, "100");   // settles it: the un-audit must make it again
            // Reopened so that its current row is the settling repayment, which the un-audit below
            // acts on.
            side->repaySet(dm)->reopen(u"SELECT * FROM "_s + side->repayTable);
        }
        const QString before = snapshot(db, *side);
        // From here on, a write matching the trigger clause fails, which the calls below must
        // surface as DbError.
        db.failOn(u"boom"_s, trigger, u"disk full"_s);
        if (unaudit)
            QVERIFY_THROWS_EXCEPTION(DbError, Debts::unaudit(dm, *side, side->repaySet(dm)->currentRowid()));
        else
            QVERIFY_THROWS_EXCEPTION(DbError, repay(db, *side, dh, "30"));
        // Both tables match the snapshot exactly. For an un-audit, the open dataset also keeps its
        // 已审核 flag.
        QCOMPARE(snapshot(db, *side), before);
        if (unaudit)
            QCOMPARE(side->repaySet(dm)->text(u"shbj"_s), u"已审核"_s);
    }

    // On a server, a debt number another counter's posting holds (not saved yet) is refused
    // with nothing written; once that posting is over, the number is free again.
    void numberHeldByAnotherCounter()
    {
        ODV_NEED_SERVER();
        TestDb db(TestDb::Server);
        DataModule &dm = *db.dm();
        // The number with sequence 1 for today.
        const QString dh = Debts::numberFor(Debts::Receivables, QDate::currentDate(), 1);
        const Debts::Debt d{dh, QDate(2026, 3, 1), {u"8001"_s, u"张三"_s}, D("9"), u"王五"_s, {}};
        {
            DataModule other(db.location());
            DM1 = &dm;   // the other counter's data module took the program's place
            // The claim on the other connection lasts while held is in scope. Saving on dm must
            // fail with NumberTaken and write nothing.
            Transaction held(other.connection);
            QVERIFY(Posting::claimNumber(other.connection, dh));
            try {
                Debts::saveDebt(dm, Debts::Receivables, Debts::Mode::New, d, QDate::currentDate());
                QFAIL("saved a number another counter holds");
            } catch (const DbError &e) {
                QCOMPARE(e.message(), Debts::NumberTaken);
            }
            QCOMPARE(txt(db, u"SELECT count(*) FROM ysfx"_s), u"0"_s);
        }
        // Once held has gone out of scope the number is free and the save stores it.
        DM1 = &dm;
        Debts::saveDebt(dm, Debts::Receivables, Debts::Mode::New, d, QDate::currentDate());
        QCOMPARE(txt(db, u"SELECT dh FROM ysfx"_s), dh);
    }

    // Quotes and statement text in every typed value are stored and found as typed.
    void typedTextStaysText()
    {
        TestDb db;
        // One value containing a quote, a semicolon and a comment marker fills every text field,
        // the number and party included.
        const QString evil = u"O'Brien'; drop table ysfx; --"_s;
        Debts::Debt d{evil, QDate(2026, 3, 1), {evil, evil}, D("9"), evil, evil};
        Debts::saveDebt(*db.dm(), Debts::Receivables, Debts::Mode::New, d, QDate::currentDate());
        // The debt is found by that same number, still at 9.
        QCOMPARE(Debts::owedOn(*db.dm(), Debts::Receivables, evil), D("9"));
        Debts::Repayment r{QDate(2026, 3, 2), evil, {evil, evil}, D("4"), evil, evil};
        Debts::saveRepayment(*db.dm(), Debts::Receivables, Debts::Mode::New, r);
        // The repayment of 4 posted: 9 - 4 = 5. The WHERE clause confirms the columns were stored
        // identical.
        QCOMPARE(txt(db, u"SELECT qk FROM ysfx WHERE hymc=hybm AND bz=jsr"_s), u"5"_s);
        QCOMPARE(db.scalar(u"SELECT dh FROM skfx"_s).toString(), evil);
    }

    void amounts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("minus");
        QTest::addColumn<QString>("text");   // "" when refused
        QTest::newRow("plain") << u"12.3"_s << true << u"12.3"_s;
        // Rounding is to two places: 12.3456 gives 12.35, and 11.685 goes half to even, giving
        // 11.68.
        QTest::newRow("rounded") << u"12.3456"_s << true << u"12.35"_s;
        QTest::newRow("half even") << u"11.685"_s << true << u"11.68"_s;
        // With minus off, positive amounts are still accepted and rounded.
        QTest::newRow("three places") << u"100.456"_s << false << u"100.46"_s;
        // A lone minus and an empty text both read as 0.
        QTest::newRow("lone minus") << u"-"_s << true << u"0"_s;
        QTest::newRow("empty") << u""_s << true << u"0"_s;
        QTest::newRow("negative") << u"-7.5"_s << true << u"-7.5"_s;
        QTest::newRow("negative refused") << u"-7.5"_s << false << QString();
        QTest::newRow("minus after digits") << u"12-"_s << true << QString();
        QTest::newRow("two points") << u"1.2.3"_s << true << QString();
        QTest::newRow("beyond range") << u"9999999999999999"_s << true << QString();
    }
    void amounts()
    {
        QFETCH(QString, typed);
        QFETCH(bool, minus);
        QFETCH(QString, text);
        const Amount a = Amount::normalise(typed, u"应收金额"_s, minus);
        QCOMPARE(a.ok, !text.isEmpty());
        // A refused amount's message starts with the quoted field name.
        if (a.ok)
            QCOMPARE(a.text, text);
        else
            QVERIFY(a.message.startsWith(u"“应收金额”"_s));
    }

    // The category decides the column; a modify moves the amount; other categories never
    // save (their amount would be in neither column).
    void incomeAndExpense()
    {
        TestDb db;
        DataModule &dm = *db.dm();
        using namespace IncomeExpense;
        // ofRows totals whatever this dataset has loaded, so it is opened before the saves.
        dm.incomeExpenses->reopen(u"SELECT * FROM szfx ORDER BY id"_s);
        save(dm, Mode::New, {QDate(2026, 3, 1), Income, u"房租"_s, u"王五"_s, QString(), D("100.46")});
        // save returns the row id, which Modify needs below.
        const qint64 water = save(dm, Mode::New, {QDate(2026, 3, 1), Expense, u"水电"_s, u"王五"_s, QString(), D("30")});
        QCOMPARE(txt(db, u"SELECT group_concat(lb||':'||se||':'||ze, ',') FROM szfx"_s),
                 u"收入:100.46:0.0,支出:0.0:30.0"_s);
        const Totals t = ofRows(*dm.incomeExpenses);
        QCOMPARE(t.income, D("100.46"));
        QCOMPARE(t.expense, D("30"));
        QCOMPARE(t.difference(), D("70.46"));

        // Changing the category to Income moves the 30 from ze to se, and updates the date and
        // remark on the same row.
        save(dm, Mode::Modify, {QDate(2026, 3, 2), Income, u"水电"_s, u"王五"_s, u"退回"_s, D("30"), water});
        QCOMPARE(txt(db, u"SELECT lb||':'||se||':'||ze||':'||rq||':'||bz FROM szfx WHERE id=2"_s),
                 u"收入:30.0:0.0:2026-03-02:退回"_s);
        // Any category other than Income or Expense throws, and the row count stays at 2.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 save(dm, Mode::New, {QDate(2026, 3, 1), u"其他"_s, u"x"_s, u"王五"_s, QString(), D("5")}));
        QCOMPARE(txt(db, u"SELECT count(*) FROM szfx"_s), u"2"_s);
    }

    void itemsRepeatPerCategory()
    {
        TestDb db;
        DataModule &dm = *db.dm();
        // addItem returns false for an item already in the same category. The same item is allowed
        // under another category, and the quote is stored as typed.
        QVERIFY(IncomeExpense::addItem(dm, u"支出"_s, u"房租'"_s));
        QVERIFY(!IncomeExpense::addItem(dm, u"支出"_s, u"房租'"_s));
        QVERIFY(IncomeExpense::addItem(dm, u"收入"_s, u"房租'"_s));
        QCOMPARE(txt(db, u"SELECT group_concat(lb||xm, ',') FROM szxm"_s), u"支出房租',收入房租'"_s);
    }
};

ODV_TEST(FinanceLogicTest)
#include "tst_financelogic.moc"
