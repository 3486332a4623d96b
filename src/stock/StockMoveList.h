#pragma once
#include "stock/logic/StockPostings.h"
#include "ui/DocumentList.h"

class QFrame;
class QLabel;

// The lists of other stock-in and other stock-out: one line per row with its type,
// saved audited and posted at the goods' unit cost; "反审" takes the posting back.
class StockMoveList : public DocumentList {
    Q_OBJECT
public:
    StockPostings::Kind kind() const { return m_kind; }

    QFrame *Shape1 = nullptr;
    QLabel *StaticText1 = nullptr;

protected:
    StockMoveList(StockPostings::Kind kind, const QString &name, const QString &caption, QWidget *parent);

    void modifyRow() override;
    void addRow() override;
    void unauditRow() override;
    void openQuery() override;
    TFdyList *printLayout() const override;
    ListPrint printJob() const override;

    // The list's entry dialog.
    virtual std::unique_ptr<class StockEntry> entry() = 0;

private:
    StockPostings::Kind m_kind;
};
