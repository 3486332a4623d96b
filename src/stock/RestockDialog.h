#pragma once
#include "ui/EntryDialog.h"

class QDateEdit;
class QToolButton;
class StockViewWindow;

// "补货": buys more of the stock view's current goods from a supplier in one step, as an
// audited purchase "补货" dated by the date picker (today unless changed), posted at
// average cost.
class RestockDialog : public EntryDialog {
    Q_OBJECT
public:
    explicit RestockDialog(StockViewWindow *view);

    QDateEdit *dateEdit = nullptr;
    QLineEdit *ghs = nullptr;
    QToolButton *pickSupplierButton = nullptr;
    QLineEdit *txm = nullptr;
    QLineEdit *ppgg = nullptr;
    QLineEdit *dw = nullptr;
    QLineEdit *kcsl = nullptr;
    QLineEdit *cgsl = nullptr;
    QLineEdit *cgjg = nullptr;   // hidden: the goods' purchase price
    QLineEdit *cgje = nullptr;   // hidden: the amount

protected:
    void save() override;
    void showEvent(QShowEvent *e) override;

private:
    void pickSupplier();
    void recompute();
    qint64 m_goods = 0;   // the goods row (0: the view held none)
};
