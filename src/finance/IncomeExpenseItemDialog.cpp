/*
 * A Form for adding income and expense items one after another, each with a category from the two
 * fixed kinds and an item name. save refuses empty fields and adds the item through
 * IncomeExpense::addItem. On success it moves the open items list to the new row and clears the
 * edit for the next item. The dialog stays open until it is closed.
 */
#include "IncomeExpenseItemDialog.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "finance/logic/IncomeExpense.h"
#include "ui/ControlsOff.h"
#include "ui/Msg.h"
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

using namespace Qt::StringLiterals;

IncomeExpenseItemDialog::IncomeExpenseItemDialog(QWidget *parent) : Form(parent, u"TFtjszxm1"_s)
{
    setWindowTitle(u"新增收支项目"_s);
    auto *g = new QGridLayout(this);
    kindCombo = new QComboBox(this);
    kindCombo->setObjectName(u"ComboBox1"_s);
    kindCombo->addItems({IncomeExpense::Income, IncomeExpense::Expense});
    g->addWidget(new QLabel(u"类别"_s, this), 0, 0, Qt::AlignRight);
    g->addWidget(kindCombo, 0, 1);
    itemEdit = Build::labelledEdit(g, 1, 0, u"项目"_s, u"Edit1"_s);
    saveButton = new QPushButton(u"保存"_s, this);
    saveButton->setObjectName(u"BitBtn1"_s);
    saveButton->setAutoDefault(false);
    closeButton = new QPushButton(u"关闭"_s, this);
    closeButton->setObjectName(u"BitBtn2"_s);
    closeButton->setAutoDefault(false);
    auto *b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(saveButton);
    b->addWidget(closeButton);
    b->addStretch(1);
    g->addLayout(b, 2, 0, 1, 2);
    connect(saveButton, &QPushButton::clicked, this, [this] { guarded([this] { save(); }); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    setEscapeButton(closeButton);
    onEnter(kindCombo, [this] { itemEdit->setFocus(); });
    onEnter(itemEdit, [this] { saveButton->click(); });
    setFixedSize(sizeHint().expandedTo(QSize(342, 173)));
}

void IncomeExpenseItemDialog::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    if (e->spontaneous())
        return;
    // Each non-spontaneous show starts again at the first category with an empty item.
    kindCombo->setCurrentIndex(0);
    itemEdit->clear();
    itemEdit->setFocus();
}

void IncomeExpenseItemDialog::save()
{
    // Both values are trimmed, so an item made only of spaces counts as empty.
    const QString lb = kindCombo->currentText().trimmed(), xm = itemEdit->text().trimmed();
    if (lb.isEmpty()) {
        Msg::info(u"类别不可为空！"_s);
        kindCombo->setFocus();
        return;
    }
    if (xm.isEmpty()) {
        Msg::info(u"项目不可为空！"_s);
        itemEdit->setFocus();
        return;
    }
    // addItem returns the new rowid, or zero when it added nothing; zero is reported below as a
    // duplicate.
    qint64 added = 0;
    {
        Dataset *items = DM1->incomeExpenseItems;
        // The items list's controls stay off during the add and the repositioning, and they come
        // back when off leaves scope, before any message appears.
        ControlsOff off(items);
        added = IncomeExpense::addItem(*DM1, lb, xm);
        // The items' list follows the new item.
        if (added && items->isOpen()) {
            items->refreshIfOutdated();
            items->gotoRowid(added);
        }
    }
    if (!added) {
        Msg::warning(u"项目不可重复！"_s);
        itemEdit->setFocus();
        return;
    }
    itemEdit->clear();
    itemEdit->setFocus();
}
