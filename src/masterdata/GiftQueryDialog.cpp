#include "GiftQueryDialog.h"
#include "StockChoice.h"
#include "GiftListWindow.h"
#include "ui/Conditions.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

using namespace Qt::StringLiterals;

GiftQueryDialog::GiftQueryDialog(GiftListWindow *list) : QueryDialog(list, u"TFcxzp1"_s), m_list(list)
{
    Edit1 = addEdit(u"编码"_s, u"Edit1"_s);
    Edit2 = addEdit(u"赠品名称"_s, u"Edit2"_s);
    ComboBox1 = StockChoice::make(this);
    addField(u"库存数量"_s, ComboBox1);
    onEnter(Edit2, [this] { ComboBox1->setFocus(); });
    onEnter(ComboBox1, [this] { queryButton->click(); });
}

void GiftQueryDialog::showEvent(QShowEvent *e)
{
    QueryDialog::showEvent(e);
    if (e->spontaneous())
        return;
    Edit1->clear();
    Edit2->clear();
    ComboBox1->setCurrentIndex(0);
    Edit1->setFocus();
}

void GiftQueryDialog::query()
{
    Conditions c;
    c.like(u"ppgg"_s, Edit2->text()).like(u"txm"_s, Edit1->text());
    StockChoice::apply(c, u"sl"_s, ComboBox1->currentIndex());
    m_list->queryGifts(c.query({}));
    accept();
}
