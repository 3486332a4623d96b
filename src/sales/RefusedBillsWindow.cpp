/*
 * Lets the administrator see the journal's bills in the Refused state and send one again. The
 * window owns a Journal opened on the given path. m_bills is the snapshot the table is built from,
 * so table row r is m_bills[r]. After a resend, the link is woken and the list is rebuilt from the
 * journal.
 */
#include "RefusedBillsWindow.h"
#include "admin/logic/Session.h"
#include "sales/logic/CounterLink.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

RefusedBillsWindow::RefusedBillsWindow(QWidget *parent, const QString &journalPath)
    : Form(parent, u"TFlxzd1"_s), m_journal(std::make_unique<Journal>(journalPath))
{
    setWindowTitle(u"离线单据"_s);
    resize(760, 360);
    auto *outer = new QVBoxLayout(this);
    billsTable = new QTableWidget(0, 6, this);
    billsTable->setObjectName(u"bills"_s);
    billsTable->setHorizontalHeaderLabels({u"单号"_s, u"销售日期"_s, u"会员卡号"_s, u"会员姓名"_s, u"金额"_s, u"拒收原因"_s});
    billsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    billsTable->setSelectionMode(QAbstractItemView::SingleSelection);
    billsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    billsTable->horizontalHeader()->setStretchLastSection(true);
    outer->addWidget(billsTable, 1);
    auto *buttons = new QHBoxLayout;
    sendAgainButton = new QPushButton(u"重新发送"_s, this);
    sendAgainButton->setObjectName(u"cf"_s);
    sendAgainButton->setToolTip(u"在服务器上改好拒收的原因后，把选中的单据再发送一次"_s);
    closeButton = new QPushButton(u"关闭"_s, this);
    closeButton->setObjectName(u"guan"_s);
    for (QPushButton *b : {sendAgainButton, closeButton}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    setEscapeButton(closeButton);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(sendAgainButton, &QPushButton::clicked, this, [this] { guarded([this] { sendAgain(); }); });
    showBills();
}

RefusedBillsWindow::~RefusedBillsWindow() = default;

void RefusedBillsWindow::openFor(QWidget *parent)
{
    // The role is checked before anything is built, so a non-administrator never opens the
    // journal.
    if (!Session::current().isAdministrator()) {
        Msg::warning(u"只有系统管理员可以处理离线单据！"_s);
        return;
    }
    // The window lives on the stack for the length of the modal run, and its journal is destroyed
    // with it.
    RefusedBillsWindow w(parent, CounterLink::paths().journal);
    Modal::run(&w);
}

void RefusedBillsWindow::showBills()
{
    // The list is re-read on every call. setRowCount then trims or extends the table to match.
    m_bills = m_journal->bills(OfflineBill::State::Refused);
    billsTable->setRowCount(int(m_bills.size()));
    for (int r = 0; r < int(m_bills.size()); ++r) {
        const OfflineBill &b = m_bills[size_t(r)];
        const QStringList cells{b.dh, b.rq.toString(u"yyyy-MM-dd"_s), b.hybm, b.hymc, b.hjje.toString(), b.reason};
        for (int c = 0; c < cells.size(); ++c)
            billsTable->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    // Selecting row 0 gives sendAgain a current row at once. With no rows, the button is disabled.
    if (!m_bills.empty())
        billsTable->selectRow(0);
    sendAgainButton->setEnabled(!m_bills.empty());
}

void RefusedBillsWindow::sendAgain()
{
    const int r = billsTable->currentRow();
    // currentRow is -1 when nothing is selected, and the upper bound keeps the index inside
    // m_bills.
    if (r < 0 || r >= int(m_bills.size())) {
        Msg::info(u"请选择要重新发送的单据！"_s);
        return;
    }
    // The bill is resent by its journal seq, not by its row. The link is woken only when a
    // CounterLink instance exists. The rebuild then drops the bill if it has left the Refused
    // state.
    m_journal->sendAgain(m_bills[size_t(r)].seq);
    if (CounterLink *link = CounterLink::instance())
        link->wake();
    showBills();
}
