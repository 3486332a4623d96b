#pragma once
#include "ui/EntryDialog.h"

class QLabel;
class QToolButton;
class StockViewWindow;

// "同一商品不同单位换算": moves stock of the stock view's current goods into the same
// article in another unit (2 boxes of 12 into 24 pieces). Each side keeps its own unit
// cost; a target that does not exist yet is created at cost 0.
class UnitConversionDialog : public EntryDialog {
    Q_OBJECT
public:
    explicit UnitConversionDialog(StockViewWindow *view);

    QLineEdit *codeEdit = nullptr;    // current goods: code
    QLineEdit *goodsNameEdit = nullptr;
    QLineEdit *unitEdit = nullptr;
    QLineEdit *stockEdit = nullptr;
    QLineEdit *targetCodeEdit = nullptr;    // target: code
    QToolButton *pickTargetButton = nullptr;
    QLineEdit *targetNameEdit = nullptr;
    QLineEdit *targetUnitEdit = nullptr;
    QLineEdit *baseEdit = nullptr;    // base: target units per source unit
    QLineEdit *quantityEdit = nullptr;    // source quantity
    QLineEdit *resultEdit = nullptr;   // resulting target quantity
    QLabel *sao = nullptr;

protected:
    void save() override;
    void showEvent(QShowEvent *e) override;

private:
    void pickGoods();
    void lookUp();
    void recompute();
    StockViewWindow *m_view;
    qint64 m_source = 0;
};
