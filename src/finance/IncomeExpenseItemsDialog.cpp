/*
 * A Form listing the income and expense items from the shared incomeExpenseItems dataset. New
 * opens the add dialog, delete removes the current row after a confirmation, and choose emits
 * chosen with the row's item text and accepts. Each non-spontaneous show reopens the dataset over
 * szxm ordered by id. Enter or a double-click in the grid chooses.
 */
#include "IncomeExpenseItemsDialog.h"
#include "IncomeExpenseItemDialog.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "ui/DbGrid.h"
#include "ui/Fonts.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

IncomeExpenseItemsDialog::IncomeExpenseItemsDialog(QWidget *parent) : Form(parent, u"TFszxm1"_s)
{
    setWindowTitle(u"收支项目设置"_s);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Fonts::cream());
    setPalette(pal);
    setAutoFillBackground(true);
    auto *v = new QVBoxLayout(this);
    grid = new DbGrid(this);
    grid->setDataSource(DM1->incomeExpenseItemsModel);
    grid->addColumn(u"lb"_s, u"类别"_s, 59, Qt::AlignCenter);
    grid->addColumn(u"xm"_s, u"收支项目"_s, 200);
    v->addWidget(grid, 1);
    auto *b = new QHBoxLayout;
    auto button = [&](const QString &name, const QString &text) {
        auto *p = new QPushButton(text, this);
        p->setObjectName(name);
        p->setAutoDefault(false);
        b->addWidget(p);
        return p;
    };
    xin = button(u"xin"_s, u"新增"_s);
    chu = button(u"chu"_s, u"删除"_s);
    guan = button(u"guan"_s, u"关闭"_s);
    xuan = button(u"xuan"_s, u"选择"_s);
    v->addLayout(b);

    connect(xin, &QPushButton::clicked, this, [this] { guarded([this] { xinClick(); }); });
    connect(chu, &QPushButton::clicked, this, [this] { guarded([this] { chuClick(); }); });
    connect(xuan, &QPushButton::clicked, this, [this] { guarded([this] { xuanClick(); }); });
    connect(guan, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid, &DbGrid::rowDoubleClicked, xuan, &QPushButton::click);
    onEnter(grid, [this] { xuan->click(); });
    setEscapeButton(guan);
    resize(292, 453);
}

void IncomeExpenseItemsDialog::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    if (!e->spontaneous())
        guarded([] { DM1->incomeExpenseItems->reopen(QStringList{u"SELECT * FROM szxm"_s, u"order by id"_s}); });
}

void IncomeExpenseItemsDialog::xinClick()
{
    IncomeExpenseItemDialog dlg(this);
    // The add dialog moves the open items list to each new item itself, so nothing is refreshed
    // here afterwards.
    Modal::run(&dlg);
}

void IncomeExpenseItemsDialog::chuClick()
{
    Dataset *ds = DM1->incomeExpenseItems;
    // Delete and choose both refuse a closed or empty dataset with a warning.
    if (!ds->isOpen() || ds->isEmpty()) {
        Msg::warning(u"没有项目可删除！"_s);
        return;
    }
    // Only a confirmed delete removes the current row; refusing changes nothing.
    if (Msg::confirm(u"确定要删除此项目么？"_s))
        ds->deleteCurrent();
}

void IncomeExpenseItemsDialog::xuanClick()
{
    Dataset *ds = DM1->incomeExpenseItems;
    if (!ds->isOpen() || ds->isEmpty()) {
        Msg::warning(u"没有项目可选择！"_s);
        return;
    }
    // Only the item name is handed on, not its category.
    emit chosen(ds->text(u"xm"_s));
    accept();
}
