#pragma once
#include "stock/logic/StockPostings.h"
#include "ui/EntryDialog.h"

class DocumentList;
class QDateEdit;
class QLabel;
class QToolButton;

// The entry dialog of one stock document line (purchase, other stock-in, other
// stock-out): date, supplier or type, handler, goods by code (scanned, typed or picked),
// price, quantity, the amount they make, remark. "新增" saves a line, clears the goods
// fields and stays open for the next with date, supplier and handler kept; "修改" saves
// the list's current row and closes. Every save posts at once, in one transaction.
class StockEntry : public EntryDialog {
    Q_OBJECT
public:
    // What differs between the three dialogs.
    struct Setup {
        StockPostings::Kind kind;
        QString name;          // "TFtjcg1"
        QString party;         // "厂商" / "入库类型" / "出库类型"
        QString partyHint;     // "选择厂商" / "选择类型"
        QString partyEmpty;    // "厂商不可为空！"
        QString what;          // "采购" / "入库" / "出库": the price, quantity and amount labels
        bool returns = false;  // a negative quantity may be typed ("数量＜0：退货")
    };

    StockEntry(DocumentList *list, const Setup &setup);

    QDateEdit *dateEdit = nullptr;
    QLineEdit *partyEdit = nullptr;    // supplier or type
    QLineEdit *handlerEdit = nullptr;
    QLineEdit *codeEdit = nullptr;
    QLineEdit *goodsNameEdit = nullptr;
    QLineEdit *unitEdit = nullptr;
    QLineEdit *priceEdit = nullptr;
    QLineEdit *quantityEdit = nullptr;
    QLineEdit *amountEdit = nullptr;
    QLineEdit *remarkEdit = nullptr;
    QToolButton *pickPartyButton = nullptr;
    QToolButton *pickHandlerButton = nullptr;
    QToolButton *pickGoodsButton = nullptr;
    QLabel *sao = nullptr;         // scan mode: "sao" looks the typed code up, "xuan" does not

    // "新增": today, everything empty, numbers "0". "修改": the list's current row.
    void startAdd();
    void startModify();

protected:
    void save() override;
    void showEvent(QShowEvent *e) override;
    // The party's picker (supplier picker, or the type list).
    virtual void pickParty() = 0;
    // The price a looked-up goods row offers ("jj" for purchases, "kcjg" otherwise).
    virtual QString priceField() const = 0;

    const Setup &setup() const { return m_setup; }
    DocumentList *list() const { return m_list; }

private:
    void pickEmployee();
    void pickGoods();
    void lookUp();
    void recompute();
    StockPostings::Line line() const;

    DocumentList *m_list;
    Setup m_setup;
    qint64 m_row = 0;   // the document a modify rewrites
};
