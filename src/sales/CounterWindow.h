#pragma once
#include "BillLineDialog.h"
#include "CounterLayout.h"
#include "masterdata/SalesLineSink.h"
#include "sales/logic/BillUnderEdit.h"
#include "ui/ChildWindow.h"
#include "ui/KeyMap.h"
#include <QPointer>
#include <memory>

class DatasetModel;
class NumberWatch;

// The counter: the sales bill (销售出库单) keyed line by line for a member or the walk-in
// customer, held (F8) or settled through the checkout (F7). Held bills come back with F5.
// The window shows the bill under edit and writes what is typed into it; its controls are
// those of CounterLayout.
class CounterWindow : public ChildWindow, public SalesLineSink, public CounterLayout {
    Q_OBJECT
public:
    explicit CounterWindow(QWidget *parent = nullptr);
    ~CounterWindow() override;

    // Opens the window (or brings the open one forward): menu item N302.
    static void openWindow();

    // The bill the window shows and keys into.
    BillUnderEdit &bill() { return m_bill; }
    // The bill's totals (quantity, amount, points) read again from its lines.
    void recomputeTotals();
    // What the goods picker beside the window adds its lines with: the picked goods as a
    // line of the bill, the grid on it.
    QString billNumber() const override;
    Decimal memberDiscount() const override;
    QString memberLevel() const override;
    void refreshTotals() override { recomputeTotals(); }
    void addGoods(const SalesBill::Goods &goods) override;
    // The held-bill picker's choice (the bill's header row): the window switches to modify
    // mode on that bill.
    void loadHeldBill(qint64 headerId);

protected:
    void FormShow() override;
    void FormClose() override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *e) override;

private:
    void connectHandlers();
    // Runs a handler; a connection to the server found gone takes the counter offline.
    void guarded(const std::function<void()> &handler);
    // Online or offline as the link stands: the bill moves onto the copy at once, back to
    // the server once it has no lines.
    void followLink();
    void watchNumbers();
    void refreshNumber();
    void bindKeys();
    void showBill();
    void selectWalkInCard();
    void focusCard();
    bool refused(const std::optional<BillUnderEdit::Refusal> &r);
    bool memberChecked();
    bool checksBeforeSaving();
    void showLine(qint64 id);
    void afterCheckout(SalesBill::Mode mode);
    // The handlers of the buttons and keys.
    void newBill();
    void pickSalesperson();
    void pickMember();
    void pickGoods();
    void addLine();
    void deleteLine();
    void changeLine(const QString &caption, BillLineDialog::Change change);
    void changeQuantity();
    void changePrice();
    void retrieveHeld();
    void hold();
    void checkout();

    BillUnderEdit m_bill;
    DatasetModel *m_linesModel = nullptr;
    std::unique_ptr<NumberWatch> m_numbers;
    KeyMap m_keys;
    bool m_closing = false;
};

extern QPointer<CounterWindow> counterWindow;
