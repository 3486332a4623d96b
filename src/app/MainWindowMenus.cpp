// Which window each menu item opens. Items not listed here stay in the menu, gated by
// their rights, and open nothing until their window exists.
#include "MainWindow.h"
#include "masterdata/SupplierListWindow.h"
#include "masterdata/MemberListWindow.h"
#include "masterdata/GoodsListWindow.h"
#include "masterdata/BirthdayReminderWindow.h"
#include "masterdata/EmployeeListWindow.h"
#include "masterdata/GiftListWindow.h"
#include "admin/AuditLogWindow.h"
#include "admin/BackupDialog.h"
#include "admin/ShopInfoDialog.h"
#include "admin/RestoreDialog.h"
#include "admin/LockScreen.h"
#include "admin/ClearDataDialog.h"
#include "admin/OperatorDialog.h"
#include "admin/CompactionDialog.h"
#include "admin/OperatorListDialog.h"
#include "admin/logic/Session.h"
#include "finance/ShopRepaymentsWindow.h"
#include "finance/CustomerRepaymentsWindow.h"
#include "finance/IncomeExpenseWindow.h"
#include "finance/PayablesWindow.h"
#include "finance/ReceivablesWindow.h"
#include "sales/CounterWindow.h"
#include "sales/RefusedBillsWindow.h"
#include "sales/SalesDetailWindow.h"
#include "sales/SalesBillListWindow.h"
#include "sales/SalesStatisticsWindow.h"
#include "sales/CommissionWindow.h"
#include "stock/PurchaseListWindow.h"
#include "stock/PurchaseStatisticsWindow.h"
#include "stock/StockOutListWindow.h"
#include "stock/PointsExchangeListWindow.h"
#include "stock/StockViewWindow.h"
#include "stock/StockInListWindow.h"
#include "ui/Modal.h"
#include "admin/logic/MoveToServer.h"
#include "data/DataModule.h"
#include "ui/Msg.h"
#include <QDialog>
#include <QInputDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include "CapitalsConverterWindow.h"
#include "WorkflowChartWindow.h"
#include "AboutDialog.h"
#include "ui/ChildWindow.h"
#include "ui/Shell.h"
#include "util/AppPaths.h"
#include <QAction>

using namespace Qt::StringLiterals;

// Each bindItem call connects an item's triggered signal to its opener. List windows open through
// their static openWindow; the system dialogs run modally on the stack and are destroyed when
// their lambda returns.
void MainWindow::bindWindows()
{
    // The system menu's dialogs: modal, owned by the frame, freed when they close.
    bindItem(shopInfoAction, [this] {
        ShopInfoDialog d(this);
        // After the shop dialog closes, the caption is rebuilt so an edited shop name shows at
        // once. refreshCaption shows its own message and rethrows; the catch keeps that exception
        // inside this slot.
        connect(&d, &ShopInfoDialog::closed, this, [this] {
            try {
                refreshCaption();
            } catch (...) {
                // refreshCaption reports its own failure.
            }
        });
        Modal::run(&d);
    });
    // The same modal pattern serves operators, clearing, backup, restore and compaction; nothing
    // is read back after these dialogs close.
    bindItem(operatorsAction, [this] { OperatorListDialog d(this); Modal::run(&d); });
    bindItem(clearDataAction, [this] { ClearDataDialog d(this); Modal::run(&d); });
    bindItem(backupAction, [this] { BackupDialog d(this); Modal::run(&d); });
    bindItem(restoreAction, [this] { RestoreDialog d(this); Modal::run(&d); });
    bindItem(compactAction, [this] { CompactionDialog d(this); Modal::run(&d); });
    bindItem(moveToServerAction, [this] { moveToServer(); });
    bindItem(auditLogAction, [] { AuditLogWindow::openWindow(); });
    bindItem(refusedBillsAction, [this] { RefusedBillsWindow::openFor(this); });
    bindItem(lockAction, [this] {
        // The lock screen opens with the session's operator filled in and the password field
        // emptied each time.
        LockScreen d(this);
        d.operatorEdit->setText(Session::current().operatorName());
        d.passwordEdit->clear();
        Modal::run(&d);
    });
    bindItem(changePasswordAction, [this] {
        OperatorDialog d(this);
        // Prepared in MyPassword mode for the session's current operator name.
        d.prepare(OperatorDialog::Mode::MyPassword, Session::current().operatorName());
        Modal::run(&d);
    });
    // These lambdas capture nothing because the openers are static.
    bindItem(goodsAction, [] { GoodsListWindow::openWindow(); });
    bindItem(suppliersAction, [] { SupplierListWindow::openWindow(); });
    bindItem(membersAction, [] { MemberListWindow::openWindow(); });
    bindItem(employeesAction, [] { EmployeeListWindow::openWindow(); });
    bindItem(giftsAction, [] { GiftListWindow::openWindow(); });
    bindItem(salesCounterAction, [] { CounterWindow::openWindow(); });
    bindItem(pointsExchangeAction, [] { PointsExchangeListWindow::openWindow(); });
    bindItem(salesBillsAction, [] { SalesBillListWindow::openWindow(); });
    bindItem(salesDetailAction, [] { SalesDetailWindow::openWindow(); });
    bindItem(salesStatisticsAction, [] { SalesStatisticsWindow::openWindow(); });
    bindItem(commissionAction, [] { CommissionWindow::openWindow(); });
    bindItem(purchaseStatisticsAction, [] { PurchaseStatisticsWindow::openWindow(); });
    bindItem(purchasesAction, [] { PurchaseListWindow::openWindow(); });
    bindItem(stockInAction, [] { StockInListWindow::openWindow(); });
    bindItem(stockOutAction, [] { StockOutListWindow::openWindow(); });
    bindItem(stockViewAction, [] { StockViewWindow::openWindow(); });
    bindItem(payablesAction, [] { PayablesWindow::openWindow(); });
    bindItem(receivablesAction, [] { ReceivablesWindow::openWindow(); });
    bindItem(shopRepaymentsAction, [] { ShopRepaymentsWindow::openWindow(); });
    bindItem(customerRepaymentsAction, [] { CustomerRepaymentsWindow::openWindow(); });
    bindItem(incomeExpenseAction, [] { IncomeExpenseWindow::openWindow(); });
    // Not a menu item: this fills the static hook that birthdayCheck calls. Until it is set, a
    // birthday match opens nothing.
    openBirthdayReminder = [] { BirthdayReminderWindow::openWindow(); };
    // Shell::open is given the kind of target and its name: a program, a document resolved in the
    // data folder through AppPaths::file, or a web page.
    bindItem(calculatorAction, [] { Shell::open(Shell::Program, u"gnome-calculator"_s); });
    bindItem(capitalsAction, [] { showSingle(capitalsConverterWindow); });
    bindItem(manualAction, [] { Shell::open(Shell::Document, AppPaths::file(u"Ordavin操作说明书.doc"_s)); });
    bindItem(workflowChartAction, [] { WorkflowChartWindow::openWindow(); });
    bindItem(faqAction, [] { Shell::open(Shell::Document, AppPaths::file(u"Ordavin功能问答.txt"_s)); });
    bindItem(websiteAction, [] { Shell::open(Shell::WebPage, u"https://www.example.com/ordavin"_s); });
    bindItem(aboutAction, [this] { AboutDialog d(this); Modal::run(&d); });
}

// Runs in order: the refusal check, the connection string, the password, the checkpoint, the move,
// then a scrolling report. Any cancel or refusal ends it before the move starts.
void MainWindow::moveToServer()
{
    // A non-empty answer from whyNot is the reason the move cannot start; it is shown and no
    // prompt appears.
    if (const QString refused = MoveToServer::whyNot(DM1->connection); !refused.isEmpty()) {
        Msg::info(refused);
        return;
    }
    bool ok = false;
    const QString conninfo = QInputDialog::getText(
        this, u"迁移到数据库服务器"_s,
        u"数据库服务器的连接串（如 host=shop-server dbname=shop user=shopadmin sslmode=verify-full "
        u"sslrootcert=shop-ca.crt）；\n登录须能创建角色（CREATEROLE）。目标数据库必须是空的，本机数据文件保持不变："_s,
        QLineEdit::Normal, {}, &ok);
    // Cancel or a blank string stops here; the string is used trimmed.
    if (!ok || conninfo.trimmed().isEmpty())
        return;
    const QString password = QInputDialog::getText(this, u"迁移到数据库服务器"_s, u"该登录的密码："_s,
                                                   QLineEdit::Password, {}, &ok);
    // An empty password is allowed; the connection string is then passed on unchanged.
    if (!ok)
        return;
    // The file is read as it stands: what this program has written is in it.
    DM1->connection.checkpoint();
    // The password is appended as password='…' with backslashes doubled first and quotes escaped
    // after, so the escapes added for quotes are not doubled again. For example, a'b\c becomes
    // password='a\'b\\c'. QString(password) copies the const value because replace works in place.
    const MoveToServer::Result r = MoveToServer::run(
        DM1->connection.path(),
        password.isEmpty() ? conninfo.trimmed() : conninfo.trimmed() + u" password='"_s
            + QString(password).replace(u'\\', u"\\\\"_s).replace(u'\'', u"\\'"_s) + u'\'');
    // A line for every table: more than a message box can show on the screen, so the
    // report is read in a box of its own that scrolls.
    QDialog d(this);
    d.setObjectName(u"moveToServerReport"_s);
    // The title marks a failed move. The report text is the same either way; only success adds the
    // steps for the counters.
    d.setWindowTitle(r.ok ? u"迁移到数据库服务器"_s : u"迁移到数据库服务器：错误"_s);
    auto *text = new QPlainTextEdit(&d);
    text->setReadOnly(true);
    text->setPlainText(r.ok ? r.report() + u"\n\n在每台收银电脑的 ordavin.ini 的 [database] 节写入 host=、dbname=、sslmode=verify-full 和 "
                                         u"sslrootcert= 后，重新启动本软件；各操作员用原来的密码登录。"_s
                            : r.report());
    text->moveCursor(QTextCursor::End);   // the verdict, last, in view
    auto *close = new QPushButton(u"确定"_s, &d);
    close->setDefault(true);
    // The only button accepts the dialog; as the default button, Enter closes it too.
    connect(close, &QPushButton::clicked, &d, &QDialog::accept);
    auto *layout = new QVBoxLayout(&d);
    layout->addWidget(text);
    layout->addWidget(close, 0, Qt::AlignRight);
    // A fixed starting size that shows many table lines before the report scrolls.
    d.resize(640, 460);
    Modal::run(&d);
}
