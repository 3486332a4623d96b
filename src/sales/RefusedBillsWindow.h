#pragma once
#include "data/offline/Journal.h"
#include "ui/Form.h"
#include <memory>

class QPushButton;
class QTableWidget;

// The bills made offline that the server refused (离线单据), with the server's reason, for
// the administrator. Once the cause is mended on the server (a member card restored, say),
// a bill is sent again from here; none is ever dropped.
class RefusedBillsWindow : public Form {
    Q_OBJECT
public:
    // `journalPath`: the counter's journal.
    RefusedBillsWindow(QWidget *parent, const QString &journalPath);
    ~RefusedBillsWindow() override;
    // Opens it over the counter's journal for the administrator (others are told no).
    static void openFor(QWidget *parent);

    QTableWidget *billsTable = nullptr;   // object name "bills"
    QPushButton *sendAgainButton = nullptr;
    QPushButton *closeButton = nullptr;

private:
    void showBills();
    void sendAgain();

    std::unique_ptr<Journal> m_journal;
    std::vector<OfflineBill> m_bills;
};
