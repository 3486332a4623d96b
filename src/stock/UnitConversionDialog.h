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

    QLineEdit *Edit1 = nullptr;    // current goods: code
    QLineEdit *Edit2 = nullptr;    // name
    QLineEdit *Edit3 = nullptr;    // unit
    QLineEdit *Edit4 = nullptr;    // stock
    QLineEdit *Edit5 = nullptr;    // target: code
    QToolButton *SpeedButton1 = nullptr;
    QLineEdit *Edit6 = nullptr;    // name
    QLineEdit *Edit7 = nullptr;    // unit
    QLineEdit *Edit8 = nullptr;    // base: target units per source unit
    QLineEdit *Edit9 = nullptr;    // source quantity
    QLineEdit *Edit10 = nullptr;   // resulting target quantity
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
