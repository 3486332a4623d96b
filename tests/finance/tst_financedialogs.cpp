/*
 * Drives the finance dialogs the way an operator would: the debt entry, the repayment entry,
 * income/expense entry and the item list. Each test runs against a seeded TestDb. A picker dialog
 * is answered by a driver pushed onto ModalDriver before the key or click that opens it. MsgSpy
 * records each message box, so each refusal is checked by its text and kind, in order. The
 * database rows are then read back through FinanceFx::text to confirm what was or was not written.
 */
#include "FinanceFixture.h"
#include "PgServer.h"
#include "TestMain.h"
#include "../sales/SalesFixture.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "finance/DebtEntry.h"
#include "finance/DebtView.h"
#include "finance/RepaymentEntry.h"
#include "finance/IncomeExpenseDialog.h"
#include "finance/IncomeExpenseItemDialog.h"
#include "finance/IncomeExpenseItemsDialog.h"
#include "finance/logic/Debts.h"
#include "sales/logic/SalesBill.h"
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// Builds a Decimal from a Latin-1 literal.
Decimal D(const char *s) { return Decimal::fromString(QString::fromLatin1(s)); }

// Types into an edit as the operator would, over what it holds.
void retype(QLineEdit *e, const QString &text)
{
    // Focusing and selecting all first makes the typed keys replace the old content. For an empty
    // text, Backspace deletes the selection.
    e->setFocus();
    e->selectAll();
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Backspace);
    else
        QTest::keyClicks(e, text);
}

// A bill settled at the counter for 张三 paying 100 of 161.1: a receivable of 61.1.
QString settledShort(TestDb &db)
{
    using namespace SalesBill;
    DataModule &dm = *db.dm();
    SalesFx::Keyed k = SalesFx::Keyed::fresh(dm, QDate::currentDate());
    k.add(u"6901"_s);
    k.change(0, "1", "11.07", "11.07");
    k.add(u"6902"_s);
    k.change(1, "3", "50", "150");
    const Header h = SalesFx::header(k.dh, k.totals());
    checkout(dm, Mode::New, h, h.hjje.round1(), D("100"), QDate::currentDate());
    return k.dh;
}
} // namespace

// Each slot builds its own TestDb, so no state is shared between tests.
class FinanceDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // The counter leaves a receivable; two repayments through the dialog (picker, amounts)
    // bring it down and then away at exactly zero; the un-audit of the last makes it again.
    void counterDebtRepaidInTwoParts()
    {
        TestDb db;
        SalesFx::seed(db);
        MsgSpy msgs;
        ModalDriver modal;
        const QString dh = settledShort(db);
        DataModule &dm = *db.dm();
        QCOMPARE(FinanceFx::text(db, u"SELECT qk||bz FROM ysfx"_s), u"61.1销售欠款"_s);

        RepaymentEntry dlg(DebtView::receivables());
        dlg.prepareAdd();
        int totals = 0;
        // saved is counted, to show that each of the two saves reports once.
        dlg.saved = [&] { ++totals; };
        dlg.show();
        QCOMPARE(dlg.objectName(), u"TFtjskfx1"_s);
        QCOMPARE(dlg.windowTitle(), u"新增顾客还款"_s);

        // 41.1 leaves 61.1 - 41.1 = 20, and the second payment of 20 brings the debt to exactly
        // zero.
        for (const char *amount : {"41.1", "20"}) {
            // One driver is queued for each round, because each Return opens the picker once.
            modal.drivers.push_back([&](QDialog *d) {
                QCOMPARE(d->objectName(), u"TFxzys1"_s);
                QCOMPARE(d->windowTitle(), u"选择欠款帐单（跟顾客之间）"_s);
                FinanceFx::choose(u"dh"_s, dh)(d);
            });
            // Enter in the empty member box opens the picker.
            dlg.payerEdit->setFocus();
            QTest::keyClick(dlg.payerEdit, Qt::Key_Return);
            QCOMPARE(dlg.payerEdit->text(), u"8001"_s);
            QCOMPARE(dlg.memberNameEdit->text(), u"张三"_s);
            QCOMPARE(dlg.debtNumberEdit->text(), dh);
            // The owed amount shown is 61.1 in the first round and the remaining 20 in the second.
            QCOMPARE(dlg.owedEdit->text(), qstrcmp(amount, "20") ? u"61.1"_s : u"20"_s);
            if (dlg.handlerEdit->text().isEmpty()) {
                modal.drivers.push_back(FinanceFx::choose(u"xm"_s, u"王五"_s));
                dlg.pickHandlerButton->click();
            }
            retype(dlg.paymentEdit, QString::fromLatin1(amount));
            dlg.remarkEdit->setText(u"分次还款"_s);
            dlg.remarkEdit->setFocus();
            QTest::keyClick(dlg.remarkEdit, Qt::Key_Return);   // saves
            QVERIFY2(msgs.shown.empty(), qPrintable(msgs.last()));
        }
        QCOMPARE(totals, 2);
        // Once the debt reaches zero, its ysfx row is gone.
        QCOMPARE(FinanceFx::text(db, u"SELECT count(*) FROM ysfx"_s), u"0"_s);
        // Both repayments are stored as audited. The 20 reads back as 20.0 through string
        // concatenation.
        QCOMPARE(FinanceFx::text(db, u"SELECT group_concat(shbj||dh||'|'||hybm||hymc||je||jsr, ',') FROM skfx"_s),
                 u"已审核%1|8001张三41.1王五,已审核%1|8001张三20.0王五"_s.arg(dh));
        // The dialog is ready for the next repayment; date and handler stay.
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.debtNumberEdit->text(), QString());
        QCOMPARE(dlg.owedEdit->text(), u"0"_s);
        QCOMPARE(dlg.paymentEdit->text(), u"0"_s);
        QCOMPARE(dlg.handlerEdit->text(), u"王五"_s);

        // Un-audit the last repayment.
        dm.customerRepayments->reopen(u"SELECT * FROM skfx ORDER BY id"_s);
        dm.customerRepayments->last();
        QCOMPARE(Debts::unaudit(dm, Debts::Receivables, dm.customerRepayments->currentRowid()), Debts::Unaudit::Done);
        // The un-audit puts the receivable back for 20.0 with today's date, and with the
        // repayment's remark as its remark.
        QCOMPARE(FinanceFx::text(db, u"SELECT rq||'|'||dh||'|'||hybm||'|'||qk||'|'||bz FROM ysfx"_s),
                 u"%1|%2|8001|20.0|分次还款"_s.arg(FinanceFx::today(), dh));
        QCOMPARE(FinanceFx::text(db, u"SELECT group_concat(shbj, ',') FROM skfx"_s), u"已审核,未审核"_s);
    }

    // A card typed into the receivable entry and a bill number typed into the repayment
    // entry are looked up on their own: the member list and the payables list keep every row.
    void lookupsLeaveTheListsAlone()
    {
        TestDb db;
        FinanceFx::seed(db);
        MsgSpy msgs;
        DataModule &dm = *db.dm();
        db.exec(u"INSERT INTO yffx (kdrq,dh,rq,ghs,qk,jsr) VALUES ('2026-03-01','YF202603010001','2026-03-01','供货甲',50,'王五'),"
                u"('2026-03-01','YF202603010002','2026-03-01','供货乙',7,'王五')"_s);
        // The datasets are opened with two-line SQL. After the dialogs' lookups, sqlLines must be
        // unchanged and every table row still listed.
        const QStringList members{u"SELECT * FROM kh"_s, u"order by id"_s};
        const QStringList payables{u"SELECT * FROM yffx"_s, u"order by id"_s};
        dm.members->reopen(members);
        dm.payables->reopen(payables);

        DebtEntry debt(DebtView::receivables());
        QVERIFY(debt.prepareAdd(QDate::currentDate()));
        // Typing the card alone fills in the member's name.
        QTest::keyClicks(debt.partyEdit, u"8001"_s);
        QCOMPARE(debt.memberNameEdit->text(), u"张三"_s);
        RepaymentEntry pay(DebtView::payables());
        pay.prepareAdd();
        // Setting the bill number looks up that payable and shows its owed amount of 7.
        pay.debtNumberEdit->setText(u"YF202603010002"_s);
        QCOMPARE(pay.owedEdit->text(), u"7"_s);
        for (auto [ds, sql] : {std::pair{dm.members, members}, {dm.payables, payables}}) {
            QCOMPARE(ds->sqlLines(), sql);
            QCOMPARE(ds->recordCount(), dm.connection.scalar(u"SELECT count(*) FROM "_s + ds->tableName()).toInt());
        }
    }

    // The repayment dialog's refusals, in their order, before anything is written.
    void repaymentRefusals()
    {
        TestDb db;
        FinanceFx::seed(db);
        MsgSpy msgs;
        db.exec(u"INSERT INTO yffx (kdrq,dh,rq,ghs,qk,jsr) VALUES ('2026-03-01','YF202603010001','2026-03-01','供货甲',50,'王五')"_s);
        // For payables there is no member-name edit; the pointer is null.
        RepaymentEntry dlg(DebtView::payables());
        dlg.prepareAdd();
        dlg.show();
        QCOMPARE(dlg.objectName(), u"TFtjfkfx1"_s);
        QVERIFY(!dlg.memberNameEdit);
        // Clears earlier messages, clicks save and returns the last message shown, or an empty
        // string when none was shown.
        auto save = [&] {
            msgs.clear();
            dlg.saveButton->click();
            return msgs.last();
        };
        QCOMPARE(save(), u"帐单不可为空！"_s);
        QCOMPARE(dlg.focusWidget(), dlg.payerEdit);
        dlg.payerEdit->setText(u"供货甲"_s);
        // An unknown bill number leaves the owed amount at 0, which is the next refusal.
        dlg.debtNumberEdit->setText(u"YF202603019999"_s);   // no such payable
        QCOMPARE(dlg.owedEdit->text(), u"0"_s);
        QCOMPARE(save(), u"应付款为零，无须支付！"_s);
        dlg.debtNumberEdit->setText(u"YF202603010001"_s);
        QCOMPARE(dlg.owedEdit->text(), u"50"_s);
        // A lone minus sign counts as zero. The refusal also resets the edit to 0.
        retype(dlg.paymentEdit, u"-"_s);
        QCOMPARE(save(), u"本次付款不可为零！"_s);
        QCOMPARE(dlg.paymentEdit->text(), u"0"_s);
        dlg.paymentEdit->setText(u"12-"_s);   // pasted
        QCOMPARE(save(), u"“本次付款”不是有效的数字，请重新输入！"_s);
        // A malformed number is refused with a Warning. The later refusal for a missing handler
        // comes as an Info.
        QCOMPARE(msgs.shown.back().kind, Msg::Warning);
        dlg.paymentEdit->setText(u"12.3456"_s);
        QCOMPARE(save(), u"经办人不可为空！"_s);
        // 12.3456 is rounded to two places, 12.35, before the handler check refuses the save.
        QCOMPARE(dlg.paymentEdit->text(), u"12.35"_s);
        QCOMPARE(msgs.shown.back().kind, Msg::Info);
        QCOMPARE(FinanceFx::text(db, u"SELECT count(*) FROM fkfx"_s), u"0"_s);
        dlg.handlerEdit->setText(u"王五"_s);
        QCOMPARE(save(), QString());
        // The payable drops from 50 to 50 - 12.35 = 37.65.
        QCOMPARE(FinanceFx::text(db, u"SELECT qk FROM yffx"_s), u"37.65"_s);
        QCOMPARE(FinanceFx::text(db, u"SELECT ghs||je FROM fkfx"_s), u"供货甲12.35"_s);
    }

    // The receivable entry: the number, the member looked up as the card is typed, the
    // refusals, and the dialog kept open for the next debt with the next number.
    void receivableEntry()
    {
        TestDb db;
        FinanceFx::seed(db);
        MsgSpy msgs;
        ModalDriver modal;
        const QString pre = u"YS"_s + FinanceFx::day8();
        // An existing 0009 for today makes the next number 0010.
        db.exec(u"INSERT INTO ysfx (kdrq,dh,qk) VALUES ('%1','%2',1)"_s.arg(FinanceFx::today(), pre + u"0009"_s));
        DebtEntry dlg(DebtView::receivables());
        QVERIFY(dlg.prepareAdd(QDate::currentDate()));
        QCOMPARE(dlg.dh->text(), pre + u"0010"_s);
        dlg.show();
        QCOMPARE(dlg.focusWidget(), dlg.partyEdit);
        dlg.dateEdit->setFocus();
        // Return in the date edit moves the focus on to the card.
        QTest::keyClick(dlg.dateEdit, Qt::Key_Return);
        QCOMPARE(dlg.focusWidget(), dlg.partyEdit);
        QTest::keyClicks(dlg.partyEdit, u"800"_s);
        // "800" matches no card, so the name stays empty until the full "8001" is typed.
        QCOMPARE(dlg.memberNameEdit->text(), QString());
        QTest::keyClicks(dlg.partyEdit, u"1"_s);
        QCOMPARE(dlg.memberNameEdit->text(), u"张三"_s);
        QTest::keyClick(dlg.partyEdit, Qt::Key_Return);
        QCOMPARE(dlg.focusWidget(), dlg.amount);

        auto save = [&] {
            msgs.clear();
            dlg.saveButton->click();
            return msgs.last();
        };
        QCOMPARE(save(), u"应收金额不可为零！"_s);
        // A negative amount is accepted and rounded: -12.3456 becomes -12.35.
        retype(dlg.amount, u"-12.3456"_s);
        QCOMPARE(save(), u"经办人不可为空！"_s);
        QCOMPARE(dlg.amount->text(), u"-12.35"_s);
        modal.drivers.push_back(FinanceFx::choose(u"xm"_s, u"王五"_s));
        dlg.handlerEdit->setFocus();
        // Return in an empty handler edit opens the employee picker.
        QTest::keyClick(dlg.handlerEdit, Qt::Key_Return);   // empty: the employee picker
        QCOMPARE(dlg.handlerEdit->text(), u"王五"_s);
        dlg.remark->setText(u"'; drop table ysfx; --"_s);
        QCOMPARE(save(), QString());
        // The new row has id 2 after the seeded one, and the quoted remark is stored unchanged.
        QCOMPARE(FinanceFx::text(db, u"SELECT kdrq||dh||rq||hybm||hymc||qk||jsr||bz FROM ysfx WHERE id=2"_s),
                 FinanceFx::today() + pre + u"0010"_s + FinanceFx::today() + u"8001张三-12.35王五'; drop table ysfx; --"_s);
        QVERIFY(dlg.isVisible());
        // After a save, the number moves on to 0011, card and amount are cleared, and date and
        // handler stay.
        QCOMPARE(dlg.dh->text(), pre + u"0011"_s);
        QCOMPARE(dlg.partyEdit->text(), QString());
        QCOMPARE(dlg.amount->text(), u"0"_s);
        QCOMPARE(dlg.handlerEdit->text(), u"王五"_s);
        QCOMPARE(save(), u"会员卡号不可为空！"_s);
        dlg.partyEdit->setText(u"9999"_s);   // nobody has it
        // A card nobody holds leaves the name empty, so the refusal is for the name.
        QCOMPARE(save(), u"会员姓名不可为空！"_s);
        // A card with a quote is looked up as typed.
        dlg.partyEdit->setText(u"80'02"_s);
        QCOMPARE(dlg.memberNameEdit->text(), u"O'Neil"_s);
        dlg.amount->setText(u"5"_s);
        QCOMPARE(save(), QString());
        QCOMPARE(FinanceFx::text(db, u"SELECT dh||hymc FROM ysfx WHERE hybm='80''02'"_s), pre + u"0011O'Neil"_s);
    }

    // A full day refuses before the dialog shows; the add after 9999 closes the dialog.
    void fullDay()
    {
        TestDb db;
        FinanceFx::seed(db);
        MsgSpy msgs;
        const QString pre = u"YF"_s + FinanceFx::day8();
        // With 9998 taken today, the dialog offers 9999. Saving that one fills the day.
        db.exec(u"INSERT INTO yffx (kdrq,dh,qk) VALUES ('%1','%2',1)"_s.arg(FinanceFx::today(), pre + u"9998"_s));
        DebtEntry dlg(DebtView::payables());
        QVERIFY(dlg.prepareAdd(QDate::currentDate()));
        QCOMPARE(dlg.dh->text(), pre + u"9999"_s);
        dlg.show();
        // The supplier edit is read-only, yet setText still fills it for the test.
        QVERIFY(dlg.partyEdit->isReadOnly());
        dlg.partyEdit->setText(u"供货甲"_s);
        dlg.amount->setText(u"8"_s);
        dlg.handlerEdit->setText(u"王五"_s);
        dlg.saveButton->click();
        QCOMPARE(msgs.texts(), QStringList{u"每天录入不可超过9999单！"_s});
        // Saving the 9999th bill rejects and hides the dialog with a single message. A new dialog
        // then refuses to prepare at all, with a Warning.
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QVERIFY(!dlg.isVisible());
        DebtEntry again(DebtView::payables());
        QVERIFY(!again.prepareAdd(QDate::currentDate()));
        QCOMPARE(msgs.shown.back().kind, Msg::Warning);
    }

    // On a server another counter may save the number the dialog holds first: the save is
    // refused with a plain message, nothing written, and the next save takes a fresh number.
    void numberTakenMeanwhile_data()
    {
        QTest::addColumn<bool>("receivable");
        QTest::newRow("receivable") << true;
        QTest::newRow("payable") << false;
    }
    void numberTakenMeanwhile()
    {
        // Skipped unless a server database is available.
        ODV_NEED_SERVER();
        QFETCH(bool, receivable);
        TestDb db(TestDb::Server);
        FinanceFx::seed(db);
        MsgSpy msgs;
        const QString table = receivable ? u"ysfx"_s : u"yffx"_s;
        const QString pre = (receivable ? u"YS"_s : u"YF"_s) + FinanceFx::day8();
        DebtEntry dlg(receivable ? DebtView::receivables() : DebtView::payables());
        QVERIFY(dlg.prepareAdd(QDate::currentDate()));
        QCOMPARE(dlg.dh->text(), pre + u"0001"_s);
        dlg.show();
        // Another counter's row takes 0001 after the dialog has already shown it. This row has qk
        // 7, so it can be told apart from the dialog's qk 8.
        db.exec(u"INSERT INTO %1 (kdrq,dh,qk) VALUES ('%2','%3',7)"_s.arg(table, FinanceFx::today(), pre + u"0001"_s));
        dlg.partyEdit->setText(receivable ? u"8001"_s : u"供货甲"_s);
        dlg.amount->setText(u"8"_s);
        dlg.handlerEdit->setText(u"王五"_s);
        dlg.saveButton->click();
        QCOMPARE(msgs.texts(), QStringList{Debts::NumberTaken});
        // The count stays at 1: the refused save wrote nothing.
        QCOMPARE(FinanceFx::text(db, u"SELECT count(*) FROM "_s + table), u"1"_s);
        QVERIFY(dlg.isVisible());
        // The refusal gives the dialog the next free number, 0002. The following save uses it and
        // moves on to 0003.
        QCOMPARE(dlg.dh->text(), pre + u"0002"_s);
        msgs.clear();
        dlg.saveButton->click();
        QCOMPARE(msgs.texts(), QStringList());
        QCOMPARE(FinanceFx::text(db, u"SELECT dh FROM %1 WHERE qk=8"_s.arg(table)), pre + u"0002"_s);
        QCOMPARE(dlg.dh->text(), pre + u"0003"_s);
    }

    // Income and expense entry: the category list holds the two categories only; the
    // column follows it; three decimals are rounded; a modify moves the amount.
    void incomeExpenseEntry()
    {
        TestDb db;
        FinanceFx::seed(db);
        MsgSpy msgs;
        ModalDriver modal;
        db.exec(u"INSERT INTO szxm (lb,xm) VALUES ('收入','房租收入')"_s);
        IncomeExpenseDialog dlg;
        dlg.prepareAdd();
        dlg.show();
        // The kind list is fixed at two entries, with the expense kind first.
        QVERIFY(!dlg.kindCombo->isEditable());
        QCOMPARE(dlg.kindCombo->count(), 2);
        QCOMPARE(dlg.kindCombo->currentText(), u"支出"_s);
        dlg.handlerEdit->setText(u"王五"_s);
        dlg.kindCombo->setCurrentText(u"收入"_s);
        modal.drivers.push_back(FinanceFx::choose(u"xm"_s, u"房租收入"_s));
        dlg.itemEdit->setFocus();
        QTest::keyClick(dlg.itemEdit, Qt::Key_Return);   // empty: the item list
        QCOMPARE(dlg.itemEdit->text(), u"房租收入"_s);
        // 100.456 rounds to 100.46 and goes into se, the column for the chosen kind, with ze at
        // 0.0.
        retype(dlg.amountEdit, u"100.456"_s);
        dlg.saveButton->click();
        QVERIFY2(msgs.shown.empty(), qPrintable(msgs.last()));
        QCOMPARE(FinanceFx::text(db, u"SELECT lb||'|'||xm||'|'||se||'|'||ze||'|'||jsr FROM szfx"_s),
                 u"收入|房租收入|100.46|0.0|王五"_s);
        QCOMPARE(dlg.itemEdit->text(), QString());
        QCOMPARE(dlg.amountEdit->text(), u"0"_s);
        // After the save the item and the amount are cleared, but the kind stays.
        QCOMPARE(dlg.kindCombo->currentText(), u"收入"_s);

        db.exec(u"INSERT INTO szfx (rq,lb,xm,se,ze,jsr) VALUES ('2026-03-01','支出','水电',0,30,'王五')"_s);
        // fillFromCurrent reads the current row of incomeExpenses, here the one expense row of 30.
        db.dm()->incomeExpenses->reopen(u"SELECT * FROM szfx WHERE lb='支出'"_s);
        IncomeExpenseDialog modify;
        modify.fillFromCurrent();
        QCOMPARE(modify.amountEdit->text(), u"30"_s);
        modify.kindCombo->setCurrentText(u"收入"_s);
        modify.saveButton->click();
        // Switching the kind moves the 30 from ze to se and leaves ze at 0.0.
        QCOMPARE(FinanceFx::text(db, u"SELECT se||'|'||ze FROM szfx WHERE xm='水电'"_s), u"30.0|0.0"_s);

        IncomeExpenseDialog refusals;
        refusals.prepareAdd();
        // The steps build on each other. Each one fills what the previous refusal asked for, so
        // the next refusal in order shows.
        for (const auto &[setUp, message] : QList<QPair<std::function<void()>, QString>>{
                 {[] {}, u"经办人不可为空！"_s},
                 {[&] { refusals.handlerEdit->setText(u"王五"_s); }, u"项目不可为空！"_s},
                 {[&] { refusals.itemEdit->setText(u"杂费"_s); }, u"金额不可为零！"_s},
                 {[&] { refusals.amountEdit->setText(u"1.2.3"_s); }, u"“收支金额”不是有效的数字，请重新输入！"_s}}) {
            setUp();
            msgs.clear();
            refusals.saveButton->click();
            QCOMPARE(msgs.last(), message);
        }
        // Only the two rows from before remain; none of the refusals wrote a row.
        QCOMPARE(FinanceFx::text(db, u"SELECT count(*) FROM szfx"_s), u"2"_s);
    }

    // The item entry refuses the same item twice in one category, not across them.
    void itemEntry()
    {
        TestDb db;
        MsgSpy msgs;
        db.dm()->incomeExpenseItems->reopen(u"SELECT * FROM szxm order by id"_s);
        IncomeExpenseItemDialog dlg;
        dlg.show();
        // The item dialog starts on the income kind, unlike the entry dialog.
        QCOMPARE(dlg.kindCombo->currentText(), u"收入"_s);
        // Sets kind and item and saves with Return, then returns the last message or an empty
        // string.
        auto add = [&](const QString &lb, const QString &xm) {
            msgs.clear();
            dlg.kindCombo->setCurrentText(lb);
            dlg.itemEdit->setText(xm);
            dlg.itemEdit->setFocus();
            QTest::keyClick(dlg.itemEdit, Qt::Key_Return);
            return msgs.last();
        };
        QCOMPARE(add(u"支出"_s, u"房租"_s), QString());
        // The item is trimmed before the duplicate check, so " 房租 " counts as the same item and is
        // refused with a Warning.
        QCOMPARE(add(u"支出"_s, u" 房租 "_s), u"项目不可重复！"_s);
        QCOMPARE(msgs.shown.back().kind, Msg::Warning);
        // The same item under the other kind is accepted.
        QCOMPARE(add(u"收入"_s, u"房租"_s), QString());
        QCOMPARE(add(u"收入"_s, u""_s), u"项目不可为空！"_s);
        QCOMPARE(FinanceFx::text(db, u"SELECT group_concat(lb||xm, ',') FROM szxm"_s), u"支出房租,收入房租"_s);
        // The opened items dataset also holds both new rows.
        QCOMPARE(db.dm()->incomeExpenseItems->recordCount(), 2);
    }
};

ODV_TEST(FinanceDialogsTest)
#include "tst_financedialogs.moc"
