#include "IncomeExpenseItemDialog.h"
#include "data/dataset/Dataset.h"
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
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(u"ComboBox1"_s);
    ComboBox1->addItems({IncomeExpense::Income, IncomeExpense::Expense});
    g->addWidget(new QLabel(u"类别"_s, this), 0, 0, Qt::AlignRight);
    g->addWidget(ComboBox1, 0, 1);
    Edit1 = Build::labelledEdit(g, 1, 0, u"项目"_s, u"Edit1"_s);
    BitBtn1 = new QPushButton(u"保存"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn1->setAutoDefault(false);
    BitBtn2 = new QPushButton(u"关闭"_s, this);
    BitBtn2->setObjectName(u"BitBtn2"_s);
    BitBtn2->setAutoDefault(false);
    auto *b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(BitBtn1);
    b->addWidget(BitBtn2);
    b->addStretch(1);
    g->addLayout(b, 2, 0, 1, 2);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([this] { save(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    setEscapeButton(BitBtn2);
    onEnter(ComboBox1, [this] { Edit1->setFocus(); });
    onEnter(Edit1, [this] { BitBtn1->click(); });
    setFixedSize(sizeHint().expandedTo(QSize(342, 173)));
}

void IncomeExpenseItemDialog::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    if (e->spontaneous())
        return;
    ComboBox1->setCurrentIndex(0);
    Edit1->clear();
    Edit1->setFocus();
}

void IncomeExpenseItemDialog::save()
{
    const QString lb = ComboBox1->currentText().trimmed(), xm = Edit1->text().trimmed();
    if (lb.isEmpty()) {
        Msg::info(u"类别不可为空！"_s);
        ComboBox1->setFocus();
        return;
    }
    if (xm.isEmpty()) {
        Msg::info(u"项目不可为空！"_s);
        Edit1->setFocus();
        return;
    }
    qint64 added = 0;
    {
        Dataset *items = DM1->incomeExpenseItems;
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
        Edit1->setFocus();
        return;
    }
    Edit1->clear();
    Edit1->setFocus();
}
