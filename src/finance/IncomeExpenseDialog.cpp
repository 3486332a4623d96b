/*
 * An EntryDialog for one other-income-or-expense row: date, a handler picked from the employees,
 * category, an item picked from the items list, amount and remark. prepareAdd or fillFromCurrent
 * must run before showing to set the mode, title and fields. save validates the input, writes it
 * through IncomeExpense::save, moves the open list to the saved row and calls saved. In add mode
 * the dialog then stays open for the next entry; in modify mode it closes.
 */
#include "IncomeExpenseDialog.h"
#include "IncomeExpenseItemsDialog.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "finance/logic/Amount.h"
#include "finance/logic/IncomeExpense.h"
#include "masterdata/CodeField.h"
#include "masterdata/EmployeePicker.h"
#include "ui/DatePair.h"
#include "ui/DoubleClick.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include "ui/NumberEdit.h"
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

IncomeExpenseDialog::IncomeExpenseDialog(QWidget *parent) : EntryDialog(parent, u"TFtjszfx1"_s)
{
    QGridLayout *g = fields();
    dateEdit = DatePair::picker(this, u"DateTimePicker1"_s);
    g->addWidget(new QLabel(u"日期"_s, this), 0, 0, Qt::AlignRight);
    g->addWidget(dateEdit, 0, 1);
    handlerEdit = addEdit(u"经办人"_s, u"Edit1"_s, 1);
    // The handler is filled only by the employee picker, not typed.
    makeReadOnly(handlerEdit);
    pickHandlerButton = CodeField::pickButton(this, u"SpeedButton1"_s, u"选择员工"_s);
    g->addWidget(pickHandlerButton, 1, 2);
    kindCombo = new QComboBox(this);
    kindCombo->setObjectName(u"ComboBox1"_s);
    // The combo is not made editable, so its text is always one of these two categories.
    kindCombo->addItems({IncomeExpense::Income, IncomeExpense::Expense});
    g->addWidget(new QLabel(u"收支类别"_s, this), 2, 0, Qt::AlignRight);
    g->addWidget(kindCombo, 2, 1);
    itemEdit = addEdit(u"收支项目"_s, u"Edit2"_s, 3);
    pickItemButton = CodeField::pickButton(this, u"SpeedButton2"_s, u"选择收支项目"_s);
    g->addWidget(pickItemButton, 3, 2);
    amountEdit = addEdit(u"收支金额"_s, u"Edit3"_s, 4);
    amountEdit->setText(u"0"_s);
    amountEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    NumberEdit::attach(amountEdit, false, u"0.00"_s);
    remarkEdit = addEdit(u"备注说明"_s, u"Edit4"_s, 5);

    connect(pickHandlerButton, &QToolButton::clicked, this, [this] { guarded([this] { pickHandler(); }); });
    connect(pickItemButton, &QToolButton::clicked, this, [this] { guarded([this] { pickItem(); }); });
    onDoubleClick(handlerEdit, [this] { pickHandler(); });
    onDoubleClick(itemEdit, [this] { pickItem(); });
    // Enter on an empty field opens its picker, otherwise it moves on; the item edit below works
    // the same way.
    onEnter(handlerEdit, [this] {
        if (handlerEdit->text().trimmed().isEmpty())
            pickHandler();
        else
            kindCombo->setFocus();
    });
    onEnter(itemEdit, [this] {
        if (itemEdit->text().trimmed().isEmpty())
            pickItem();
        else
            amountEdit->setFocus();
    });
    onEnter(remarkEdit, [this] { saveButton->click(); });
    onEnter(dateEdit, [this] { focusNextChild(); });
    dateEdit->setDate(QDate::currentDate());
    setFixedSize(sizeHint().expandedTo(QSize(392, 283)));
}

void IncomeExpenseDialog::pickHandler()
{
    EmployeePicker picker(this);
    connect(&picker, &EmployeePicker::picked, handlerEdit, &QLineEdit::setText);
    Modal::run(&picker);
}

void IncomeExpenseDialog::pickItem()
{
    IncomeExpenseItemsDialog items(this);
    connect(&items, &IncomeExpenseItemsDialog::chosen, itemEdit, &QLineEdit::setText);
    Modal::run(&items);
}

void IncomeExpenseDialog::prepareAdd()
{
    setWindowTitle(u"新增其他收支"_s);
    setMode(EntryDialog::Mode::Add);
    dateEdit->setDate(QDate::currentDate());
    // New entries default to expense.
    kindCombo->setCurrentText(IncomeExpense::Expense);
}

void IncomeExpenseDialog::fillFromCurrent()
{
    setWindowTitle(u"修改其他收支"_s);
    setMode(EntryDialog::Mode::Modify);
    const Dataset *ds = DM1->incomeExpenses;
    // m_row holds the rowid that save passes in the Entry for Modify; in add mode it stays zero.
    m_row = ds->currentRowid();
    dateEdit->setDate(QDate::fromString(ds->text(u"rq"_s), u"yyyy-MM-dd"_s));
    const QString lb = ds->text(u"lb"_s).trimmed();
    kindCombo->setCurrentText(lb);
    handlerEdit->setText(ds->text(u"jsr"_s));
    itemEdit->setText(ds->text(u"xm"_s));
    // The amount is read from se for income and from ze for any other category.
    amountEdit->setText(ds->text(lb == IncomeExpense::Income ? u"se"_s : u"ze"_s));
    remarkEdit->setText(ds->text(u"bz"_s));
}

void IncomeExpenseDialog::showEvent(QShowEvent *e)
{
    EntryDialog::showEvent(e);
    // Every show, spontaneous or not, puts focus on the handler edit.
    handlerEdit->setFocus();
}

void IncomeExpenseDialog::save()
{
    // When normalising fails, its message is shown and nothing is saved.
    const Amount a = Amount::normalise(amountEdit->text(), u"收支金额"_s, false);
    if (!a.ok) {
        Msg::warning(a.message);
        amountEdit->setFocus();
        return;
    }
    // The edit shows the normalised text before the checks below run, even when one of them then
    // refuses.
    amountEdit->setText(a.text);
    auto refuse = [](const QString &text, QWidget *focus) {
        Msg::info(text);
        focus->setFocus();
    };
    if (handlerEdit->text().trimmed().isEmpty())
        return refuse(u"经办人不可为空！"_s, handlerEdit);
    if (kindCombo->currentText().trimmed().isEmpty())
        return refuse(u"类别不可为空！"_s, kindCombo);
    if (itemEdit->text().trimmed().isEmpty())
        return refuse(u"项目不可为空！"_s, itemEdit);
    // Zero is refused only after parsing, so any text that normalises to zero stops here.
    if (a.value.isZero())
        return refuse(u"金额不可为零！"_s, amountEdit);

    // Only the category is trimmed; item, handler and remark go as typed.
    const IncomeExpense::Entry entry{dateEdit->date(), kindCombo->currentText().trimmed(), itemEdit->text(),
                                     handlerEdit->text(), remarkEdit->text(), a.value, m_row};
    const bool add = isAdd();
    const qint64 row = IncomeExpense::save(*DM1, add ? IncomeExpense::Mode::New : IncomeExpense::Mode::Modify, entry);
    // The list follows the row saved (when its statement selects it).
    if (Dataset *ds = DM1->incomeExpenses; ds->isOpen()) {
        ds->refreshIfOutdated();
        ds->gotoRowid(row);
    }
    if (saved)
        saved();
    // In add mode item, remark and amount reset, while date, handler and category stay for the
    // next entry.
    if (!add) {
        accept();
        return;
    }
    itemEdit->setFocus();
    itemEdit->clear();
    remarkEdit->clear();
    amountEdit->setText(u"0"_s);
}
