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

void MainWindow::bindWindows()
{
    // The system menu's dialogs: modal, owned by the frame, freed when they close.
    bindItem(N101, [this] {
        ShopInfoDialog d(this);
        connect(&d, &ShopInfoDialog::closed, this, [this] {
            try {
                refreshCaption();
            } catch (...) {
                // refreshCaption reports its own failure.
            }
        });
        Modal::run(&d);
    });
    bindItem(N102, [this] { OperatorListDialog d(this); Modal::run(&d); });
    bindItem(N104, [this] { ClearDataDialog d(this); Modal::run(&d); });
    bindItem(N105, [this] { BackupDialog d(this); Modal::run(&d); });
    bindItem(N106, [this] { RestoreDialog d(this); Modal::run(&d); });
    bindItem(N107, [this] { CompactionDialog d(this); Modal::run(&d); });
    bindItem(N112, [this] { moveToServer(); });
    bindItem(N113, [] { AuditLogWindow::openWindow(); });
    bindItem(N109, [this] {
        LockScreen d(this);
        d.Edit1->setText(Session::current().operatorName());
        d.Edit2->clear();
        Modal::run(&d);
    });
    bindItem(N110, [this] {
        OperatorDialog d(this);
        d.prepare(OperatorDialog::Mode::MyPassword, Session::current().operatorName());
        Modal::run(&d);
    });
    bindItem(N201, [] { GoodsListWindow::openWindow(); });
    bindItem(N202, [] { SupplierListWindow::openWindow(); });
    bindItem(N203, [] { MemberListWindow::openWindow(); });
    bindItem(N204, [] { EmployeeListWindow::openWindow(); });
    bindItem(N206, [] { GiftListWindow::openWindow(); });
    bindItem(N302, [] { CounterWindow::openWindow(); });
    bindItem(N306, [] { PointsExchangeListWindow::openWindow(); });
    bindItem(N401, [] { SalesBillListWindow::openWindow(); });
    bindItem(N402, [] { SalesDetailWindow::openWindow(); });
    bindItem(N403, [] { SalesStatisticsWindow::openWindow(); });
    bindItem(N404, [] { CommissionWindow::openWindow(); });
    bindItem(N406, [] { PurchaseStatisticsWindow::openWindow(); });
    bindItem(N301, [] { PurchaseListWindow::openWindow(); });
    bindItem(N303, [] { StockInListWindow::openWindow(); });
    bindItem(N304, [] { StockOutListWindow::openWindow(); });
    bindItem(N407, [] { StockViewWindow::openWindow(); });
    bindItem(N701, [] { PayablesWindow::openWindow(); });
    bindItem(N702, [] { ReceivablesWindow::openWindow(); });
    bindItem(N704, [] { ShopRepaymentsWindow::openWindow(); });
    bindItem(N705, [] { CustomerRepaymentsWindow::openWindow(); });
    bindItem(N707, [] { IncomeExpenseWindow::openWindow(); });
    openBirthdayReminder = [] { BirthdayReminderWindow::openWindow(); };
    bindItem(N801, [] { Shell::open(Shell::Program, u"gnome-calculator"_s); });
    bindItem(N802, [] { showSingle(capitalsConverterWindow); });
    bindItem(N804, [] { Shell::open(Shell::Document, AppPaths::file(u"Ordavin操作说明书.doc"_s)); });
    bindItem(N806, [] { WorkflowChartWindow::openWindow(); });
    bindItem(N805, [] { Shell::open(Shell::Document, AppPaths::file(u"Ordavin功能问答.txt"_s)); });
    bindItem(N809, [] { Shell::open(Shell::WebPage, u"https://www.example.com/ordavin"_s); });
    bindItem(N810, [this] { AboutDialog d(this); Modal::run(&d); });
}

void MainWindow::moveToServer()
{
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
    if (!ok || conninfo.trimmed().isEmpty())
        return;
    const QString password = QInputDialog::getText(this, u"迁移到数据库服务器"_s, u"该登录的密码："_s,
                                                   QLineEdit::Password, {}, &ok);
    if (!ok)
        return;
    // The file is read as it stands: what this program has written is in it.
    DM1->connection.checkpoint();
    const MoveToServer::Result r = MoveToServer::run(
        DM1->connection.path(),
        password.isEmpty() ? conninfo.trimmed() : conninfo.trimmed() + u" password='"_s
            + QString(password).replace(u'\\', u"\\\\"_s).replace(u'\'', u"\\'"_s) + u'\'');
    // A line for every table: more than a message box can show on the screen, so the
    // report is read in a box of its own that scrolls.
    QDialog d(this);
    d.setObjectName(u"moveToServerReport"_s);
    d.setWindowTitle(r.ok ? u"迁移到数据库服务器"_s : u"迁移到数据库服务器：错误"_s);
    auto *text = new QPlainTextEdit(&d);
    text->setReadOnly(true);
    text->setPlainText(r.ok ? r.report() + u"\n\n在每台收银电脑的 ordavin.ini 的 [database] 节写入 host=、dbname=、sslmode=verify-full 和 "
                                         u"sslrootcert= 后，重新启动本软件；各操作员用原来的密码登录。"_s
                            : r.report());
    text->moveCursor(QTextCursor::End);   // the verdict, last, in view
    auto *close = new QPushButton(u"确定"_s, &d);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, &d, &QDialog::accept);
    auto *layout = new QVBoxLayout(&d);
    layout->addWidget(text);
    layout->addWidget(close, 0, Qt::AlignRight);
    d.resize(640, 460);
    Modal::run(&d);
}
