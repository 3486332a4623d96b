/*
 * Builds the main frame: a grey MDI area, menus and menu items created from two tables, a toolbar
 * whose buttons trigger menu items, and a four-panel status bar with a clock that updates every
 * second. Fmain1 points at the live frame. The first show starts the operator's session, enables
 * each item according to the right named in its table row, and looks for members whose birthday
 * falls in the next five days. bindItem ties an item to the window it opens, and closing asks for
 * confirmation and offers a backup before it shuts every child window and the data module.
 */
#include "MainWindow.h"
#include "ui/Glyphs.h"
#include "admin/BackupDialog.h"
#include "admin/logic/Session.h"
#include "ui/Modal.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "ui/Application.h"
#include "ui/Fonts.h"
#include "ui/Msg.h"
#include "sales/ServerWait.h"
#include "util/DatabaseChoice.h"
#include "util/TransDate.h"
#include <QStyle>
#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

using namespace Qt::StringLiterals;

// Set by the constructor and cleared by the destructor, so other code can reach the frame while it
// exists.
MainWindow *Fmain1 = nullptr;

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(u"Fmain1"_s);
    setWindowTitle(u"Ordavin软件服装鞋帽版"_s);
    Fmain1 = this;
    MdiArea = new QMdiArea(this);
    MdiArea->setObjectName(u"MdiArea"_s);
    MdiArea->setBackground(QColor(128, 128, 128));
    setCentralWidget(MdiArea);
    buildMenus();
    buildToolbar();
    buildStatusBar();

    // These three labels are hidden here; they carry the operator's name and the two stock
    // settings as text, which applyPermissions and FormShow fill in.
    STyhm = new QLabel(this);
    STyhm->setObjectName(u"STyhm"_s);
    STyhm->hide();
    STkcsc = new QLabel(this);
    STkcsc->setObjectName(u"STkcsc"_s);
    STkcsc->hide();
    STkcjg = new QLabel(this);
    STkcjg->setObjectName(u"STkcjg"_s);
    STkcjg->hide();

    clockTimer = new QTimer(this);
    clockTimer->setObjectName(u"Timer1"_s);
    clockTimer->setInterval(1000);
    connect(clockTimer, &QTimer::timeout, this, &MainWindow::showClock);
    clockTimer->start();
    // Called once straight away, so the clock panel is not empty during the first second.
    showClock();

    bindWindows();
    // The caption names the shop as stored.
    refreshCaption();
}

MainWindow::~MainWindow()
{
    // Fmain1 is cleared only if it still points here, so destroying a frame that has been replaced
    // leaves the newer one registered.
    if (Fmain1 == this)
        Fmain1 = nullptr;
}

namespace {
using R = Session::Right;
// A menu on the bar, given by the MainWindow member that receives it, its object name and its
// caption.
struct MenuDef {
    QMenu *MainWindow::*menu;
    const char16_t *name;
    const char16_t *caption;
};
// Pointers to members let one table both create the actions and find them again in
// applyPermissions.
struct ItemDef {
    QAction *MainWindow::*item;
    const char16_t *name;
    const char16_t *caption;             // none: a separator
    QMenu *MainWindow::*parent;             // none: on the menu bar itself
    std::optional<R> right;              // the right that enables it; none: always enabled
};

// The order of rows is the order on the menu bar. buildMenus creates these menus before the items,
// because the items reach their parents through these members.
const MenuDef Menus[] = {
    {&MainWindow::systemMenu, u"N1", u"系统"},       {&MainWindow::dataMenu, u"N2", u"资料"},
    {&MainWindow::businessMenu, u"N3", u"业务"},       {&MainWindow::queriesMenu, u"N4", u"查询统计"},
    {&MainWindow::financeMenu, u"N7", u"财务"},       {&MainWindow::helpMenu, u"N8", u"帮助"},
};

// Each row appends to its parent menu, so the order of rows is the order within each menu.
// Separators are stored in members too, which keeps one row per member. The last row has no parent
// and becomes an action directly on the menu bar.
const ItemDef Items[] = {
    {&MainWindow::shopInfoAction, u"N101", u"店铺信息", &MainWindow::systemMenu, R::SystemSettings},
    {&MainWindow::operatorsAction, u"N102", u"操作员与权限", &MainWindow::systemMenu, R::SystemSettings},
    {&MainWindow::systemSeparator1, u"N103", nullptr, &MainWindow::systemMenu, {}},
    {&MainWindow::clearDataAction, u"N104", u"清空数据库", &MainWindow::systemMenu, R::SystemSettings},
    {&MainWindow::backupAction, u"N105", u"备份数据库", &MainWindow::systemMenu, {}},
    {&MainWindow::restoreAction, u"N106", u"恢复数据库", &MainWindow::systemMenu, {}},
    {&MainWindow::compactAction, u"N107", u"压缩数据库", &MainWindow::systemMenu, {}},
    {&MainWindow::moveToServerAction, u"N112", u"迁移到数据库服务器", &MainWindow::systemMenu, R::SystemSettings},
    {&MainWindow::auditLogAction, u"N113", u"操作日志", &MainWindow::systemMenu, R::SystemSettings},
    {&MainWindow::refusedBillsAction, u"N114", u"离线单据", &MainWindow::systemMenu, R::SystemSettings},
    {&MainWindow::systemSeparator2, u"N108", nullptr, &MainWindow::systemMenu, {}},
    {&MainWindow::lockAction, u"N109", u"暂时离开系统", &MainWindow::systemMenu, {}},
    {&MainWindow::changePasswordAction, u"N110", u"更改我的密码", &MainWindow::systemMenu, {}},
    {&MainWindow::quitAction, u"N111", u"退出", &MainWindow::systemMenu, {}},
    {&MainWindow::goodsAction, u"N201", u"商品资料", &MainWindow::dataMenu, R::BasicData},
    {&MainWindow::suppliersAction, u"N202", u"厂商资料", &MainWindow::dataMenu, R::BasicData},
    {&MainWindow::membersAction, u"N203", u"会员资料", &MainWindow::dataMenu, R::Members},
    {&MainWindow::employeesAction, u"N204", u"员工资料", &MainWindow::dataMenu, R::BasicData},
    {&MainWindow::dataSeparator, u"N205", nullptr, &MainWindow::dataMenu, {}},
    {&MainWindow::giftsAction, u"N206", u"赠品资料", &MainWindow::dataMenu, R::Members},
    {&MainWindow::purchasesAction, u"N301", u"采购", &MainWindow::businessMenu, R::Purchases},
    {&MainWindow::salesCounterAction, u"N302", u"销售", &MainWindow::businessMenu, R::Sales},
    {&MainWindow::stockInAction, u"N303", u"其他入库", &MainWindow::businessMenu, R::OtherStock},
    {&MainWindow::stockOutAction, u"N304", u"其他出库", &MainWindow::businessMenu, R::OtherStock},
    {&MainWindow::businessSeparator, u"N305", nullptr, &MainWindow::businessMenu, {}},
    {&MainWindow::pointsExchangeAction, u"N306", u"积分兑换赠品", &MainWindow::businessMenu, R::Members},
    {&MainWindow::salesBillsAction, u"N401", u"销售单据", &MainWindow::queriesMenu, R::Sales},
    {&MainWindow::salesDetailAction, u"N402", u"销售明细", &MainWindow::queriesMenu, R::Sales},
    {&MainWindow::salesStatisticsAction, u"N403", u"销售统计", &MainWindow::queriesMenu, R::Sales},
    {&MainWindow::commissionAction, u"N404", u"员工提成", &MainWindow::queriesMenu, R::Sales},
    {&MainWindow::queriesSeparator, u"N405", nullptr, &MainWindow::queriesMenu, {}},
    {&MainWindow::purchaseStatisticsAction, u"N406", u"采购统计", &MainWindow::queriesMenu, R::Purchases},
    {&MainWindow::stockViewAction, u"N407", u"商品当前库存", &MainWindow::queriesMenu, {}},
    {&MainWindow::payablesAction, u"N701", u"本店欠款（采购应付）", &MainWindow::financeMenu, R::Finance},
    {&MainWindow::receivablesAction, u"N702", u"顾客欠款（销售应收）", &MainWindow::financeMenu, R::Finance},
    {&MainWindow::shopRepaymentsAction, u"N704", u"本店还款（采购付款）", &MainWindow::financeMenu, R::Finance},
    {&MainWindow::customerRepaymentsAction, u"N705", u"顾客还款（销售收款）", &MainWindow::financeMenu, R::Finance},
    {&MainWindow::financeSeparator, u"N706", nullptr, &MainWindow::financeMenu, {}},
    {&MainWindow::incomeExpenseAction, u"N707", u"其他费用（收入支出）", &MainWindow::financeMenu, R::Finance},
    {&MainWindow::calculatorAction, u"N801", u"计算器", &MainWindow::helpMenu, {}},
    {&MainWindow::capitalsAction, u"N802", u"金额大小写转换", &MainWindow::helpMenu, {}},
    {&MainWindow::helpSeparator1, u"N803", nullptr, &MainWindow::helpMenu, {}},
    {&MainWindow::manualAction, u"N804", u"操作说明", &MainWindow::helpMenu, {}},
    {&MainWindow::faqAction, u"N805", u"常见问题", &MainWindow::helpMenu, {}},
    {&MainWindow::workflowChartAction, u"N806", u"显示业务导航图", &MainWindow::helpMenu, {}},
    {&MainWindow::helpSeparator2, u"N807", nullptr, &MainWindow::helpMenu, {}},
    {&MainWindow::websiteAction, u"N809", u"访问Ordavin官方站", &MainWindow::helpMenu, {}},
    {&MainWindow::aboutAction, u"N810", u"关于本软件", &MainWindow::helpMenu, {}},
    {&MainWindow::quitBarAction, u"N10", u"退出本软件", nullptr, {}},
};
} // namespace

void MainWindow::buildMenus()
{
    menuBar()->setObjectName(u"MainMenu1"_s);
    for (const MenuDef &m : Menus) {
        QMenu *menu = menuBar()->addMenu(QString::fromUtf16(m.caption));
        menu->setObjectName(QString::fromUtf16(m.name));
        this->*m.menu = menu;
    }
    for (const ItemDef &d : Items) {
        QAction *a = nullptr;
        // Three cases: with no parent the action goes on the bar, with no caption it is a
        // separator, and otherwise it is a normal item.
        if (!d.parent)
            a = menuBar()->addAction(QString::fromUtf16(d.caption));
        else if (!d.caption)
            a = (this->*d.parent)->addSeparator();
        else
            a = (this->*d.parent)->addAction(QString::fromUtf16(d.caption));
        // These object names are what ServerWait::worksOffline is asked about in bindItem, so
        // renaming a row changes that check.
        a->setObjectName(QString::fromUtf16(d.name));
        this->*d.item = a;
    }
    workflowChartAction->setCheckable(true);   // ticked while the navigation chart is open
    quitAction->setIcon(Glyphs::forCaption(quitAction->text()));
    // Both quit items go through close(), so closeEvent's confirmation and backup offer apply to
    // them.
    connect(quitAction, &QAction::triggered, this, &QWidget::close);
    connect(quitBarAction, &QAction::triggered, this, &QWidget::close);
}

void MainWindow::buildToolbar()
{
    auto *bar = new QToolBar(this);
    bar->setObjectName(u"ToolBar1"_s);
    bar->setMovable(false);
    bar->setFloatable(false);
    toolPanel = new QWidget(bar);
    toolPanel->setObjectName(u"Panel1"_s);
    // A fixed height of 50 holds the bevel line above a row of 45-pixel buttons.
    toolPanel->setFixedHeight(50);
    auto *v = new QVBoxLayout(toolPanel);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(1);
    toolBevel = new QFrame(toolPanel);
    toolBevel->setObjectName(u"Bevel1"_s);
    toolBevel->setFrameShape(QFrame::HLine);
    toolBevel->setFrameShadow(QFrame::Sunken);
    v->addWidget(toolBevel);
    auto *h = new QHBoxLayout;
    h->setContentsMargins(2, 0, 2, 0);
    h->setSpacing(0);
    v->addLayout(h);
    // The connection's context is the menu item, so a button stops acting once its item is
    // destroyed.
    auto make = [this, h](QToolButton *&b, const QString &name, const QString &caption, const QString &hint,
                          QAction *item) {
        b = new QToolButton(toolPanel);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolTip(hint);
        b->setIcon(Glyphs::forCaption(caption));
        b->setIconSize(QSize(22, 22));   // the size the glyphs are drawn for
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setFixedSize(65, 45);
        b->setCursor(Qt::PointingHandCursor);
        // A button acts as its menu item, so it does nothing while the item is disabled.
        connect(b, &QToolButton::clicked, item, [item] { if (item->isEnabled()) item->trigger(); });
        h->addWidget(b);
    };
    make(suppliersButton, u"SpeedButton1"_s, u"厂商"_s, u"厂商资料"_s, suppliersAction);
    make(membersButton, u"SpeedButton2"_s, u"会员"_s, u"会员资料"_s, membersAction);
    make(goodsButton, u"SpeedButton3"_s, u"商品"_s, u"商品资料"_s, goodsAction);
    make(purchasesButton, u"SpeedButton4"_s, u"采购"_s, u"采购管理"_s, purchasesAction);
    make(salesButton, u"SpeedButton5"_s, u"销售"_s, u"销售管理"_s, salesCounterAction);
    make(stockButton, u"SpeedButton6"_s, u"库存"_s, u"商品库存"_s, stockViewAction);
    // The stretch keeps the buttons packed at the left.
    h->addStretch(1);
    bar->addWidget(toolPanel);
    addToolBar(Qt::TopToolBarArea, bar);
}

void MainWindow::buildStatusBar()
{
    statusBar()->setObjectName(u"StatusBar1"_s);
    // Panel 0 shows the operator, panel 1 the clock, and panels 2 and 3 fixed texts. The loop's
    // count of 4 has to match both arrays.
    const int widths[] = {150, 400, 200, 100};
    const Qt::Alignment aligns[] = {Qt::AlignCenter, Qt::AlignCenter, Qt::AlignCenter, Qt::AlignRight | Qt::AlignVCenter};
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(statusBar());
        l->setObjectName(u"StatusPanel%1"_s.arg(i));
        l->setFixedWidth(widths[i]);
        l->setAlignment(aligns[i]);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        statusBar()->addWidget(l);
        StatusPanels << l;
    }
    StatusPanels[2]->setText(u"关注Ordavin网站，下载最新版本"_s);
    StatusPanels[3]->setText(u"Ordavin 开发组"_s);
}

void MainWindow::bindItem(QAction *item, std::function<void()> open)
{
    // Unless worksOffline lists the item's object name, ServerWait::refused() can stop the opener
    // before it runs. An exception from either call is passed to
    // Application::reportCurrentException instead of leaving the slot.
    connect(item, &QAction::triggered, this, [item, open = std::move(open)] {
        try {
            if (!ServerWait::worksOffline(item->objectName()) && ServerWait::refused())
                return;
            open();
        } catch (...) {
            Application::reportCurrentException();
        }
    });
}

void MainWindow::refreshCaption()
{
    try {
        Dataset *d = DM1->shopInfo;
        d->refresh();
        // The caption takes the mczc field from the refreshed shop row.
        setWindowTitle(u"Ordavin软件家纺床品版V2014"_s + u"　［使用单位："_s + d->text(u"mczc"_s) + u"］"_s);
    } catch (...) {
        // Any failure to read the shop row is reported as a lost database file and rethrown, so
        // the constructor fails with it.
        Msg::error(u"数据库文件丢失，软件无法运行，请重新复制本软件！"_s);
        throw;
    }
}

QString MainWindow::clockText(const QDateTime &t)
{
    // The date is written with year, month and day units, followed by the locale's long day name
    // and a 24-hour time with units.
    return u"现在时刻："_s + t.toString(u"yyyy年MM月dd日 "_s) + QLocale().dayName(t.date().dayOfWeek(), QLocale::LongFormat)
         + t.toString(u" HH时mm分ss秒"_s);
}

void MainWindow::showClock() { StatusPanels[1]->setText(clockText(QDateTime::currentDateTime())); }

void MainWindow::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // FormShow runs on the first show only, so restoring the frame from minimised does not start
    // the session again.
    if (!m_shown) {
        m_shown = true;
        try {
            FormShow();
        } catch (...) {
            Application::reportCurrentException();
        }
    }
}

void MainWindow::FormShow()
{
    // The session of the operator who logged in, its rights read once per run (an opener
    // that skips the login names the operator by the current row of operators).
    Session &session = Session::current();
    // The name from the login comes first. Failing that, the current row of an open operators
    // dataset supplies it; otherwise the name is empty.
    const QString name = !session.operatorName().isEmpty() ? session.operatorName()
                         : DM1->operators->isOpen()        ? DM1->operators->text(u"yhmc"_s)
                                                           : QString();
    session.start(*DM1, name);
    STyhm->setText(session.operatorName());
    StatusPanels[0]->setText(u"操作员："_s + session.operatorName());
    applyPermissions();
    birthdayCheck();
}

void MainWindow::applyPermissions()
{
    const Session &session = Session::current();
    // Only rows that name a right are touched; items without one stay enabled as they were
    // created.
    for (const ItemDef &d : Items)
        if (d.right)
            (this->*d.item)->setEnabled(session.has(*d.right));
    // The bills a counter made offline exist on a server only; the administrator resolves them.
    refusedBillsAction->setVisible(DatabaseChoice::usesServer());
    // This runs after the loop, so it overrides the SystemSettings enabling that the table gives
    // this item.
    refusedBillsAction->setEnabled(session.isAdministrator());
    // Shown for whoever looks at the frame; windows ask the session.
    STkcsc->setText(session.mayZeroStock() ? u"归零"_s : u"不归零"_s);
    STkcjg->setText(session.showsStockPrices() ? u"显示价格"_s : u"不显价格"_s);
}

QStringList MainWindow::birthdayKeys(const QDate &today)
{
    // The keys of the coming solar days, so that the last day of a lunar month is
    // followed by the first of the next, whatever the month's length.
    TransDate TransDate1;
    QStringList keys;
    // Today and the next four days give five keys, and birthdayCheck binds exactly five, so the
    // count must change in both places.
    for (int n = 0; n < 5; ++n) {
        TransDate1.setDate(today.addDays(n));
        keys << TransDate1.LunarDate()->key();
    }
    return keys;
}

bool MainWindow::birthdayCheck() { return birthdayCheck(QDate::currentDate()); }

bool MainWindow::birthdayCheck(const QDate &today)
{
    const QStringList k = birthdayKeys(today);
    Dataset *q = DM1->members;
    // Controls are re-enabled whether the reopen succeeds or throws; the members dataset stays on
    // the birthday rows after this returns.
    q->disableControls();
    try {
        q->reopen(Query({u"SELECT * FROM kh"_s, u"where bz=?"_s, u"or bz=?"_s, u"or bz=?"_s, u"or bz=?"_s, u"or bz=?"_s},
                        {k[0], k[1], k[2], k[3], k[4]}));
    } catch (...) {
        q->enableControls();
        throw;
    }
    q->enableControls();
    const bool found = !q->isEmpty();
    // The reminder is optional; with it unset, the result is only returned.
    if (found && openBirthdayReminder)
        openBirthdayReminder();
    return found;
}

void MainWindow::closeEvent(QCloseEvent *e)
{
    // A second close, after the first one was confirmed, goes straight through.
    if (m_closing) {
        QMainWindow::closeEvent(e);
        return;
    }
    if (!Msg::confirm(u"确定要退出本系统吗？"_s)) {
        e->ignore();
        return;
    }
    // The backup runs modally before anything is closed, while the data module is still open.
    if (Msg::ask(u"退出时需要备份数据吗？"_s)) {
        BackupDialog backup(this);
        Modal::run(&backup);
    }
    // The flag is set first, so the close triggered while shutting down passes the check above.
    // Child windows close before the data module they use.
    m_closing = true;
    clockTimer->stop();
    MdiArea->closeAllSubWindows();
    DM1->closeAll();
    QMainWindow::closeEvent(e);
}
