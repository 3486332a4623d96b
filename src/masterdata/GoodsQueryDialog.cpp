/*
 * Builds the goods query's three text conditions and its stock choice, then reopens either the
 * goods list or the stock view on them. For the stock view it first runs a sum query on the same
 * conditions to read the quantity and value totals, then reopens the rows. The totals go to status
 * panels 2 and 4 of the window given by setList. On either path the dialog accepts once the data
 * is reopened.
 */
#include "GoodsQueryDialog.h"
#include "StockChoice.h"
#include "admin/logic/Session.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "ui/Conditions.h"
#include "ui/ControlsOff.h"
#include "ui/ListWindow.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

using namespace Qt::StringLiterals;

GoodsQueryDialog::GoodsQueryDialog(GoodsRows rows, QWidget *parent) : QueryDialog(parent, u"TFcxsp1"_s), m_rows(rows)
{
    codeEdit = addEdit(u"商品编码"_s, u"Edit1"_s);
    nameEdit = addEdit(u"商品名称"_s, u"Edit2"_s);
    categoryEdit = addEdit(u"商品类别"_s, u"Edit3"_s);
    stockChoice = StockChoice::make(this);
    addField(u"库存"_s, stockChoice);
    // Enter on the last field runs the query, just as the query button does.
    onEnter(stockChoice, [this] { queryButton->click(); });
}

void GoodsQueryDialog::showEvent(QShowEvent *e)
{
    QueryDialog::showEvent(e);
    // The three texts are emptied on each show, so a reopened dialog starts with no text
    // conditions; the stock choice keeps its index.
    codeEdit->clear();
    nameEdit->clear();
    categoryEdit->clear();
    codeEdit->setFocus();
}

Query GoodsQueryDialog::conditions() const
{
    Conditions c;
    c.like(u"txm"_s, codeEdit->text()).like(u"ppgg"_s, nameEdit->text()).like(u"lb"_s, categoryEdit->text());
    // The stock condition on kcsl depends only on the combo's index, and StockChoice decides what
    // each index means.
    StockChoice::apply(c, u"kcsl"_s, stockChoice->currentIndex());
    return c.query({});
}

void GoodsQueryDialog::query()
{
    const Query where = conditions();
    if (m_rows == GoodsRows::Stock) {
        Dataset *kc = DM1->stockView;
        ControlsOff off(kc);
        kc->reopen(Query(u"SELECT sum(kcsl),sum(kcje) FROM sp"_s) << where);
        // The totals must be read here, before the second reopen replaces this one-row sum result
        // with the goods rows.
        const QString quantity = kc->dec(0).toString();
        const QString value = kc->dec(1).toString();
        kc->reopen(Query(u"SELECT * FROM sp"_s) << where << Query(u"order by id"_s));
        if (m_list) {
            m_list->setPanelText(2, quantity);
            m_list->setPanelText(4, value);
            // Stock values stay hidden from operators who may not see prices.
            if (!Session::current().showsStockPrices())
                m_list->setPanelText(4, QString());
        }
    } else {
        // The goods path takes no totals and only refreshes the count on panel 1.
        DM1->goods->reopen(Query(u"SELECT * FROM sp"_s) << where << Query(u"order by id"_s));
        if (m_list)
            m_list->showCount(1);
    }
    accept();
}
