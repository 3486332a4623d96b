#include "IncomeExpenseDialog.h"
#include "IncomeExpenseItemsDialog.h"
#include "data/dataset/Dataset.h"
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
#include "ui/Selection.h"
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
    DateTimePicker1 = DatePair::picker(this, u"DateTimePicker1"_s);
    g->addWidget(new QLabel(u"日期"_s, this), 0, 0, Qt::AlignRight);
    g->addWidget(DateTimePicker1, 0, 1);
    Edit1 = addEdit(u"经办人"_s, u"Edit1"_s, 1);
    makeReadOnly(Edit1);
    SpeedButton1 = CodeField::pickButton(this, u"SpeedButton1"_s, u"选择员工"_s);
    g->addWidget(SpeedButton1, 1, 2);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(u"ComboBox1"_s);
    ComboBox1->addItems({IncomeExpense::Income, IncomeExpense::Expense});
    g->addWidget(new QLabel(u"收支类别"_s, this), 2, 0, Qt::AlignRight);
    g->addWidget(ComboBox1, 2, 1);
    Edit2 = addEdit(u"收支项目"_s, u"Edit2"_s, 3);
    SpeedButton2 = CodeField::pickButton(this, u"SpeedButton2"_s, u"选择收支项目"_s);
    g->addWidget(SpeedButton2, 3, 2);
    Edit3 = addEdit(u"收支金额"_s, u"Edit3"_s, 4);
    Edit3->setText(u"0"_s);
    Edit3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    NumberEdit::attach(Edit3, false, u"0.00"_s);
    Edit4 = addEdit(u"备注说明"_s, u"Edit4"_s, 5);

    Selection::setReceiver(u"tjszfx"_s, this);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { guarded([this] { pickHandler(); }); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { guarded([this] { pickItem(); }); });
    onDoubleClick(Edit1, [this] { pickHandler(); });
    onDoubleClick(Edit2, [this] { pickItem(); });
    onEnter(Edit1, [this] {
        if (Edit1->text().trimmed().isEmpty())
            pickHandler();
        else
            ComboBox1->setFocus();
    });
    onEnter(Edit2, [this] {
        if (Edit2->text().trimmed().isEmpty())
            pickItem();
        else
            Edit3->setFocus();
    });
    onEnter(Edit4, [this] { BitBtn1->click(); });
    onEnter(DateTimePicker1, [this] { focusNextChild(); });
    DateTimePicker1->setDate(QDate::currentDate());
    setFixedSize(sizeHint().expandedTo(QSize(392, 283)));
}

void IncomeExpenseDialog::pickHandler()
{
    EmployeePicker picker(this);
    picker.setTag(u"tjszfx"_s);
    Modal::run(&picker);
}

void IncomeExpenseDialog::pickItem()
{
    IncomeExpenseItemsDialog items(this);
    connect(&items, &IncomeExpenseItemsDialog::chosen, Edit2, &QLineEdit::setText);
    Modal::run(&items);
}

void IncomeExpenseDialog::prepareAdd()
{
    setWindowTitle(u"新增其他收支"_s);
    setMode(EntryDialog::Mode::Add);
    DateTimePicker1->setDate(QDate::currentDate());
    ComboBox1->setCurrentText(IncomeExpense::Expense);
}

void IncomeExpenseDialog::fillFromCurrent()
{
    setWindowTitle(u"修改其他收支"_s);
    setMode(EntryDialog::Mode::Modify);
    const Dataset *ds = DM1->incomeExpenses;
    m_row = ds->currentRowid();
    DateTimePicker1->setDate(QDate::fromString(ds->text(u"rq"_s), u"yyyy-MM-dd"_s));
    const QString lb = ds->text(u"lb"_s).trimmed();
    ComboBox1->setCurrentText(lb);
    Edit1->setText(ds->text(u"jsr"_s));
    Edit2->setText(ds->text(u"xm"_s));
    Edit3->setText(ds->text(lb == IncomeExpense::Income ? u"se"_s : u"ze"_s));
    Edit4->setText(ds->text(u"bz"_s));
}

void IncomeExpenseDialog::showEvent(QShowEvent *e)
{
    EntryDialog::showEvent(e);
    Edit1->setFocus();
}

void IncomeExpenseDialog::save()
{
    const Amount a = Amount::normalise(Edit3->text(), u"收支金额"_s, false);
    if (!a.ok) {
        Msg::warning(a.message);
        Edit3->setFocus();
        return;
    }
    Edit3->setText(a.text);
    auto refuse = [](const QString &text, QWidget *focus) {
        Msg::info(text);
        focus->setFocus();
    };
    if (Edit1->text().trimmed().isEmpty())
        return refuse(u"经办人不可为空！"_s, Edit1);
    if (ComboBox1->currentText().trimmed().isEmpty())
        return refuse(u"类别不可为空！"_s, ComboBox1);
    if (Edit2->text().trimmed().isEmpty())
        return refuse(u"项目不可为空！"_s, Edit2);
    if (a.value.isZero())
        return refuse(u"金额不可为零！"_s, Edit3);

    const IncomeExpense::Entry entry{DateTimePicker1->date(), ComboBox1->currentText().trimmed(), Edit2->text(),
                                     Edit1->text(), Edit4->text(), a.value, m_row};
    const bool add = isAdd();
    const qint64 row = IncomeExpense::save(*DM1, add ? IncomeExpense::Mode::New : IncomeExpense::Mode::Modify, entry);
    // The list follows the row saved (when its statement selects it).
    if (Dataset *ds = DM1->incomeExpenses; ds->isOpen()) {
        ds->refreshIfOutdated();
        ds->gotoRowid(row);
    }
    if (saved)
        saved();
    if (!add) {
        accept();
        return;
    }
    Edit2->setFocus();
    Edit2->clear();
    Edit4->clear();
    Edit3->setText(u"0"_s);
}
