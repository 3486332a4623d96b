#include "Ucgfx1.h"
#include "Ucxcg1.h"
#include "Utjcg1.h"
#include "print/LabelSetup.h"
#include "ui/DbGrid.h"
#include "ui/Modal.h"
#include <QBoxLayout>
#include <QToolButton>

using namespace Qt::StringLiterals;

QPointer<TFcgfx1> Fcgfx1;

TFcgfx1::TFcgfx1(QWidget *parent) : StockMoveList(StockPostings::Kind::Purchase, u"TFcgfx1"_s, u"采购入库"_s, parent)
{
    // Labels for the goods bought: each line as many times as its quantity, before "打印".
    SBbq = addTool(u"SBbq"_s, u"打印标签"_s, [this] { LabelSetup::forPurchases(this, DBGrid1); });
    auto *bar = qobject_cast<QBoxLayout *>(Panel1->layout());
    bar->removeWidget(SBbq);
    bar->insertWidget(bar->indexOf(SB88), SBbq);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void TFcgfx1::openWindow() { showSingle(Fcgfx1); }

void TFcgfx1::openQuery()
{
    TFcxcg1 dlg(this);
    Modal::run(&dlg);
}

std::unique_ptr<StockEntry> TFcgfx1::entry() { return std::make_unique<TFtjcg1>(this); }
