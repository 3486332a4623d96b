/*
 * A modal picker over one side's debts dataset. Search edits built from the view's searches filter
 * the dataset, and choosing a row emits picked with that row's party columns and number, then
 * accepts. Each non-spontaneous show clears the searches and runs a search, so the grid starts
 * with the unfiltered debts. Searching and choosing run inside guarded. Enter in the last search
 * edit searches, and Enter or a double-click in the grid chooses.
 */
#include "DebtPicker.h"
#include "DebtView.h"
#include "data/Dataset.h"
#include "ui/Conditions.h"
#include "data/DataModule.h"
#include "finance/logic/Debts.h"
#include "ui/ControlsOff.h"
#include "ui/DbGrid.h"
#include "ui/Fonts.h"
#include "ui/Msg.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

DebtPicker::DebtPicker(const DebtView &view, QWidget *parent) : Form(parent, view.pickerName), m_view(view)
{
    setWindowTitle(view.pickerCaption);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Fonts::cream());
    setPalette(pal);
    setAutoFillBackground(true);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    grid = new DbGrid(this);
    grid->setDataSource(view.debtSource());
    grid->setColumns(view.pickerColumns);
    v->addWidget(grid, 1);

    auto *bottom = new QHBoxLayout;
    // The edits are appended in view.searches order, and chaClick depends on that order to pair
    // each edit with its column by index.
    for (const DebtView::Search &s : view.searches) {
        if (!s.label.isEmpty())
            bottom->addWidget(new QLabel(s.label, this));
        auto *e = new QLineEdit(this);
        e->setObjectName(s.name);
        e->setToolTip(s.hint);
        bottom->addWidget(e);
        searches << e;
    }
    auto button = [&](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        bottom->addWidget(b);
        return b;
    };
    cha = button(u"cha"_s, u"查询"_s);
    xuan = button(u"xuan"_s, u"选择"_s);
    guan = button(u"guan"_s, u"关闭"_s);
    v->addLayout(bottom);

    connect(cha, &QPushButton::clicked, this, [this] { guarded([this] { chaClick(); }); });
    connect(xuan, &QPushButton::clicked, this, [this] { guarded([this] { xuanClick(); }); });
    connect(guan, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid, &DbGrid::rowDoubleClicked, xuan, &QPushButton::click);
    setEscapeButton(guan);
    // searches.last() needs at least one search in the view; both shown views define two or three.
    onEnter(searches.last(), [this] { cha->click(); });
    onEnter(grid, [this] { xuan->click(); });
    resize(732, 473);
}

void DebtPicker::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    if (e->spontaneous())
        return;
    for (QLineEdit *s : std::as_const(searches))
        s->clear();
    guarded([this] { chaClick(); });
}

void DebtPicker::chaClick()
{
    Dataset *ds = m_view.side->debtSet(*DM1);
    Conditions c;
    for (int i = 0; i < searches.size(); ++i)
        c.like(m_view.searches[i].column, searches[i]->text());
    // The conditions sit between the select over the side's debt table and the ordering by id.
    const Query lines = c.query({u"SELECT * FROM "_s + m_view.side->debtTable}, {u"order by id"_s});
    {
        // The grid's controls stay off during reopen and come back when off leaves this scope,
        // before focus moves to the grid.
        ControlsOff off(ds);
        ds->reopen(lines);
    }
    grid->setFocus();
}

void DebtPicker::xuanClick()
{
    Dataset *ds = m_view.side->debtSet(*DM1);
    // There is nothing to choose before a search has opened the dataset, or when the search found
    // no rows.
    if (!ds->isOpen() || ds->isEmpty()) {
        Msg::warning(u"没有帐单可选择！"_s);
        return;
    }
    PickedDebt debt;
    // The party values follow the order of the side's party columns, as PickedDebt expects.
    for (const QString &column : m_view.side->party)
        debt.party << ds->text(column);
    debt.number = ds->text(u"dh"_s);
    emit picked(debt);
    accept();
}
