#pragma once
#include "GoodsLineList.h"
#include "stock/logic/StockPostings.h"
#include <memory>

// The lists of the lines that move stock: purchases, other stock-in and other stock-out,
// one line per row with its supplier or type, saved audited and posted at once (at the
// purchase price, or at the goods' unit cost); "反审" takes the posting back so the line
// can be modified.
class StockMoveList : public GoodsLineList {
    Q_OBJECT
public:
    StockPostings::Kind kind() const { return m_kind; }

protected:
    StockMoveList(StockPostings::Kind kind, const QString &name, const QString &caption, QWidget *parent);

    void modifyRow() override;
    void addRow() override;
    void unauditRow() override;
    // Other stock-in and stock-out share their query dialog; purchases have their own.
    void openQuery() override;

    // The list's entry dialog.
    virtual std::unique_ptr<class StockEntry> entry() = 0;

private:
    StockPostings::Kind m_kind;
    QString m_caption;   // "采购入库": the entry dialog's title follows "新增" or "修改"
};
