/*
 * Collects the code, name and stock conditions for the gift list. Each show started by the program
 * clears the inputs. query builds Conditions from the inputs, hands them to
 * GiftListWindow::queryGifts and closes the dialog.
 */
#include "GiftQueryDialog.h"
#include "StockChoice.h"
#include "GiftListWindow.h"
#include "ui/Conditions.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

using namespace Qt::StringLiterals;

// m_list is the list that gets the result; the dialog does not own it.
GiftQueryDialog::GiftQueryDialog(GiftListWindow *list) : QueryDialog(list, u"TFcxzp1"_s), m_list(list)
{
    codeEdit = addEdit(u"编码"_s, u"Edit1"_s);
    nameEdit = addEdit(u"赠品名称"_s, u"Edit2"_s);
    stockChoice = StockChoice::make(this);
    addField(u"库存数量"_s, stockChoice);
    // Enter moves from the name to the stock choice, and Enter there presses the query button.
    onEnter(nameEdit, [this] { stockChoice->setFocus(); });
    onEnter(stockChoice, [this] { queryButton->click(); });
}

void GiftQueryDialog::showEvent(QShowEvent *e)
{
    QueryDialog::showEvent(e);
    // Spontaneous show events come from the window system, such as a restore, and keep what was
    // typed; only a show by the program resets the inputs.
    if (e->spontaneous())
        return;
    codeEdit->clear();
    nameEdit->clear();
    stockChoice->setCurrentIndex(0);
    codeEdit->setFocus();
}

void GiftQueryDialog::query()
{
    Conditions c;
    c.like(u"ppgg"_s, nameEdit->text()).like(u"txm"_s, codeEdit->text());
    // Adds the condition on sl that matches the chosen index; showEvent resets the index to 0.
    StockChoice::apply(c, u"sl"_s, stockChoice->currentIndex());
    // The base statement is empty, so only the conditions go across; queryGifts appends them to
    // both its sum query and its row query.
    m_list->queryGifts(c.query({}));
    accept();
}
