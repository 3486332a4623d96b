/*
 * Builds and runs the main frame, TFmain1. The constructor publishes the frame in Fmain1, builds
 * the MDI area, the menus, the toolbar whose buttons trigger menu items, the four status panels
 * and three hidden labels, starts the one-second clock, binds items to windows and sets the
 * caption from the shop record. On the first show, FormShow reads the operator, enables items by
 * that operator's rights and checks for coming member birthdays. Closing asks for confirmation and
 * offers a backup, then stops the clock and closes the child windows before the data module.
 */
#include "Umain1.h"
#include "admin/Ubeifen1.h"
#include "ui/Modal.h"
#include "data/Dataset.h"
#include "data/Sql.h"
#include "data/TDM1.h"
#include "ui/Application.h"
#include "ui/Fonts.h"
#include "ui/Msg.h"
#include "util/TransDate.h"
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
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The destructor clears it only while it still names that frame, so a later frame set here is not
// wiped when an earlier one goes away.
TFmain1 *Fmain1 = nullptr;

TFmain1::TFmain1(QWidget *parent) : QMainWindow(parent)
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
    // The status panels must exist before the clock tick below, which writes to StatusPanels[1].
    buildStatusBar();

    // Hidden and never laid out: STyhm holds the operator's name for operatorName and the rights
    // queries; the other two get their text from applyPermissions.
    STyhm = new QLabel(this);
    STyhm->setObjectName(u"STyhm"_s);
    STyhm->hide();
    STkcsc = new QLabel(this);
    STkcsc->setObjectName(u"STkcsc"_s);
    STkcsc->hide();
    STkcjg = new QLabel(this);
    STkcjg->setObjectName(u"STkcjg"_s);
    STkcjg->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(u"Timer1"_s);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFmain1::Timer1Timer);
    Timer1->start();
    // One tick by hand fills the clock panel at once instead of after the first second.
    Timer1Timer();

    // bindWindows runs before refreshCaption; a failure there shows its message and rethrows out
    // of the constructor.
    bindWindows();
    // FormCreate: the caption from the shop information.
    refreshCaption();
}

TFmain1::~TFmain1()
{
    if (Fmain1 == this)
        Fmain1 = nullptr;
}

void TFmain1::buildMenus()
{
    menuBar()->setObjectName(u"MainMenu1"_s);
    // Every menu and item gets its member's name as object name. Separators are kept as actions
    // too, so each position in the menus has a member.
    N1 = menuBar()->addMenu(u"系统"_s);
    N1->setObjectName(u"N1"_s);
    N101 = N1->addAction(u"店铺信息"_s);
    N101->setObjectName(u"N101"_s);
    N102 = N1->addAction(u"操作员与权限"_s);
    N102->setObjectName(u"N102"_s);
    N103 = N1->addSeparator();
    N103->setObjectName(u"N103"_s);
    N104 = N1->addAction(u"清空数据库"_s);
    N104->setObjectName(u"N104"_s);
    N105 = N1->addAction(u"备份数据库"_s);
    N105->setObjectName(u"N105"_s);
    N106 = N1->addAction(u"恢复数据库"_s);
    N106->setObjectName(u"N106"_s);
    N107 = N1->addAction(u"压缩数据库"_s);
    N107->setObjectName(u"N107"_s);
    N108 = N1->addSeparator();
    N108->setObjectName(u"N108"_s);
    N109 = N1->addAction(u"暂时离开系统"_s);
    N109->setObjectName(u"N109"_s);
    N110 = N1->addAction(u"更改我的密码"_s);
    N110->setObjectName(u"N110"_s);
    N111 = N1->addAction(u"退出"_s);
    N111->setObjectName(u"N111"_s);
    N2 = menuBar()->addMenu(u"资料"_s);
    N2->setObjectName(u"N2"_s);
    N201 = N2->addAction(u"商品资料"_s);
    N201->setObjectName(u"N201"_s);
    N202 = N2->addAction(u"厂商资料"_s);
    N202->setObjectName(u"N202"_s);
    N203 = N2->addAction(u"会员资料"_s);
    N203->setObjectName(u"N203"_s);
    N204 = N2->addAction(u"员工资料"_s);
    N204->setObjectName(u"N204"_s);
    N205 = N2->addSeparator();
    N205->setObjectName(u"N205"_s);
    N206 = N2->addAction(u"赠品资料"_s);
    N206->setObjectName(u"N206"_s);
    N3 = menuBar()->addMenu(u"业务"_s);
    N3->setObjectName(u"N3"_s);
    N301 = N3->addAction(u"采购"_s);
    N301->setObjectName(u"N301"_s);
    N302 = N3->addAction(u"销售"_s);
    N302->setObjectName(u"N302"_s);
    N303 = N3->addAction(u"其他入库"_s);
    N303->setObjectName(u"N303"_s);
    N304 = N3->addAction(u"其他出库"_s);
    N304->setObjectName(u"N304"_s);
    N305 = N3->addSeparator();
    N305->setObjectName(u"N305"_s);
    N306 = N3->addAction(u"积分兑换赠品"_s);
    N306->setObjectName(u"N306"_s);
    N4 = menuBar()->addMenu(u"查询统计"_s);
    N4->setObjectName(u"N4"_s);
    N401 = N4->addAction(u"销售单据"_s);
    N401->setObjectName(u"N401"_s);
    N402 = N4->addAction(u"销售明细"_s);
    N402->setObjectName(u"N402"_s);
    N403 = N4->addAction(u"销售统计"_s);
    N403->setObjectName(u"N403"_s);
    N404 = N4->addAction(u"员工提成"_s);
    N404->setObjectName(u"N404"_s);
    N405 = N4->addSeparator();
    N405->setObjectName(u"N405"_s);
    N406 = N4->addAction(u"采购统计"_s);
    N406->setObjectName(u"N406"_s);
    N407 = N4->addAction(u"商品当前库存"_s);
    N407->setObjectName(u"N407"_s);
    N7 = menuBar()->addMenu(u"财务"_s);
    N7->setObjectName(u"N7"_s);
    N701 = N7->addAction(u"本店欠款（采购应付）"_s);
    N701->setObjectName(u"N701"_s);
    N702 = N7->addAction(u"顾客欠款（销售应收）"_s);
    N702->setObjectName(u"N702"_s);
    N704 = N7->addAction(u"本店还款（采购付款）"_s);
    N704->setObjectName(u"N704"_s);
    N705 = N7->addAction(u"顾客还款（销售收款）"_s);
    N705->setObjectName(u"N705"_s);
    N706 = N7->addSeparator();
    N706->setObjectName(u"N706"_s);
    N707 = N7->addAction(u"其他费用（收入支出）"_s);
    N707->setObjectName(u"N707"_s);
    N8 = menuBar()->addMenu(u"帮助"_s);
    N8->setObjectName(u"N8"_s);
    N801 = N8->addAction(u"计算器"_s);
    N801->setObjectName(u"N801"_s);
    N802 = N8->addAction(u"金额大小写转换"_s);
    N802->setObjectName(u"N802"_s);
    N803 = N8->addSeparator();
    N803->setObjectName(u"N803"_s);
    N804 = N8->addAction(u"操作说明"_s);
    N804->setObjectName(u"N804"_s);
    N805 = N8->addAction(u"常见问题"_s);
    N805->setObjectName(u"N805"_s);
    N806 = N8->addAction(u"显示业务导航图"_s);
    N806->setObjectName(u"N806"_s);
    N806->setCheckable(true);   // ticked while the navigation chart is open
    N807 = N8->addSeparator();
    N807->setObjectName(u"N807"_s);
    N809 = N8->addAction(u"访问Ordavin官方站"_s);
    N809->setObjectName(u"N809"_s);
    N810 = N8->addAction(u"关于本软件"_s);
    N810->setObjectName(u"N810"_s);
    N10 = menuBar()->addAction(u"退出本软件"_s);
    N10->setObjectName(u"N10"_s);
    // Both exit items go through close(), so each passes closeEvent's confirmation and backup
    // offer.
    connect(N111, &QAction::triggered, this, &QWidget::close);
    connect(N10, &QAction::triggered, this, &QWidget::close);
}

void TFmain1::buildToolbar()
{
    auto *bar = new QToolBar(this);
    bar->setObjectName(u"ToolBar1"_s);
    bar->setMovable(false);
    bar->setFloatable(false);
    Panel1 = new QWidget(bar);
    Panel1->setObjectName(u"Panel1"_s);
    Panel1->setFixedHeight(50);
    auto *v = new QVBoxLayout(Panel1);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(1);
    Bevel1 = new QFrame(Panel1);
    Bevel1->setObjectName(u"Bevel1"_s);
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    v->addWidget(Bevel1);
    auto *h = new QHBoxLayout;
    h->setContentsMargins(2, 0, 2, 0);
    h->setSpacing(0);
    v->addLayout(h);
    // b is taken by reference, so the new button is stored in the member passed in.
    auto make = [this, h](QToolButton *&b, const QString &name, const QString &caption, const QString &hint,
                          QAction *item, QStyle::StandardPixmap icon) {
        b = new QToolButton(Panel1);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolTip(hint);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setFixedSize(65, 45);
        b->setCursor(Qt::PointingHandCursor);
        // A button acts as its menu item, so it does nothing while the item is disabled.
        connect(b, &QToolButton::clicked, item, [item] { if (item->isEnabled()) item->trigger(); });
        h->addWidget(b);
    };
    // Each button triggers the item given (厂商 → N202, 会员 → N203, 商品 → N201, 采购 → N301, 销售 → N302,
    // 库存 → N407), so its permissions follow that item.
    make(SpeedButton1, u"SpeedButton1"_s, u"厂商"_s, u"厂商资料"_s, N202, QStyle::SP_DirHomeIcon);
    make(SpeedButton2, u"SpeedButton2"_s, u"会员"_s, u"会员资料"_s, N203, QStyle::SP_FileDialogContentsView);
    make(SpeedButton3, u"SpeedButton3"_s, u"商品"_s, u"商品资料"_s, N201, QStyle::SP_FileDialogDetailedView);
    make(SpeedButton4, u"SpeedButton4"_s, u"采购"_s, u"采购管理"_s, N301, QStyle::SP_ArrowDown);
    make(SpeedButton5, u"SpeedButton5"_s, u"销售"_s, u"销售管理"_s, N302, QStyle::SP_ArrowUp);
    make(SpeedButton6, u"SpeedButton6"_s, u"库存"_s, u"商品库存"_s, N407, QStyle::SP_DriveHDIcon);
    h->addStretch(1);
    bar->addWidget(Panel1);
    addToolBar(Qt::TopToolBarArea, bar);
}

void TFmain1::buildStatusBar()
{
    statusBar()->setObjectName(u"StatusBar1"_s);
    // Panel 0 gets the operator from FormShow and panel 1 the clock; panels 2 and 3 hold the fixed
    // text set below. The two arrays must keep the loop's length of four.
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

void TFmain1::bindItem(QAction *item, std::function<void()> open)
{
    // Each item's opener runs inside a try; any exception is reported through
    // Application::reportCurrentException instead of leaving the slot into Qt's signal dispatch.
    connect(item, &QAction::triggered, this, [open = std::move(open)] {
        try {
            open();
        } catch (...) {
            Application::reportCurrentException();
        }
    });
}

// Empty until FormShow has run.
QString TFmain1::operatorName() const { return STyhm->text(); }

void TFmain1::refreshCaption()
{
    try {
        Dataset *d = DM1->ATdanwei1;
        // Refreshed on each call, so a shop name edited since the last call is the one shown. The
        // title is the fixed program name plus the mczc field.
        d->refresh();
        setWindowTitle(u"Ordavin软件家纺床品版V2014"_s + u"　［使用单位："_s + d->text(u"mczc"_s) + u"］"_s);
    } catch (...) {
        // Any failure, not only a missing file, shows this message. The rethrow leaves each caller
        // to stop or, as the shop dialog's handler does, swallow it.
        Msg::error(u"数据库文件丢失，软件无法运行，请重新复制本软件！"_s);
        throw;
    }
}

QString TFmain1::clockText(const QDateTime &t)
{
    // The date part, the weekday name in the default locale's language and the time part are
    // joined by single spaces, in that order.
    return u"现在时刻："_s + t.toString(u"yyyy年MM月dd日 "_s) + QLocale().dayName(t.date().dayOfWeek(), QLocale::LongFormat)
         + t.toString(u" HH时mm分ss秒"_s);
}

void TFmain1::Timer1Timer() { StatusPanels[1]->setText(clockText(QDateTime::currentDateTime())); }

void TFmain1::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // m_shown limits FormShow to the first show, so showing the frame again after a hide does not
    // repeat the login setup.
    if (!m_shown) {
        m_shown = true;
        try {
            FormShow();
        } catch (...) {
            Application::reportCurrentException();
        }
    }
}

void TFmain1::FormShow()
{
    // With AQyhsz1 closed the name is empty, and the rights below are then looked up for an empty
    // name.
    STyhm->setText(DM1->AQyhsz1->isOpen() ? DM1->AQyhsz1->text(u"yhmc"_s) : QString());
    StatusPanels[0]->setText(u"操作员："_s + STyhm->text());
    applyPermissions();
    birthdayCheck();
}

void TFmain1::applyPermissions()
{
    // Each right enables or disables all its listed items together. Items absent here, such as
    // backup, restore, compaction, lock, password, help and exit, keep the state they had.
    struct Right {
        const char16_t *name;
        QList<QAction *> items;
    };
    const QList<Right> rights = {
        {u"系统设置", {N101, N102, N104}},
        {u"基本资料", {N201, N202, N204}},
        {u"会员管理", {N203, N206, N306}},
        {u"采购管理", {N301, N406}},
        {u"销售管理", {N302, N401, N402, N403, N404}},
        {u"其他出入库", {N303, N304}},
        {u"财务管理", {N701, N702, N704, N705, N707}},
    };
    Dataset *q = DM1->AQquanxian1;
    // One dataset serves every query: it is closed, given new SQL and reopened. A right counts as
    // granted when at least one quanxian row matches both the operator and the right.
    auto granted = [&](const QString &right) {
        q->close();
        q->setSql(u"select * from quanxian where yh="_s + Sql::q(STyhm->text()) + u"and qx="_s + Sql::q(right));
        q->open();
        return q->recordCount() > 0;
    };
    for (const Right &r : rights) {
        bool on = granted(QString::fromUtf16(r.name));
        for (QAction *a : r.items)
            a->setEnabled(on);
    }
    // These two rights gate no items; their answers become the text of the hidden labels.
    STkcsc->setText(granted(u"库存归零"_s) ? u"归零"_s : u"不归零"_s);
    STkcjg->setText(granted(u"显示库存价格"_s) ? u"显示价格"_s : u"不显价格"_s);
}

QStringList TFmain1::birthdayKeys(const QDate &today)
{
    // The keys of the coming solar days, so that the last day of a lunar month is
    // followed by the first of the next, whatever the month's length.
    TTransDate TransDate1;
    QStringList keys;
    // Today plus 0, 1, 2, 3 and 4 days are each turned into a lunar date, which gives exactly five
    // keys in day order.
    for (int n = 0; n < 5; ++n) {
        TransDate1.setDate(today.addDays(n));
        keys << TransDate1.LunarDate()->key();
    }
    return keys;
}

bool TFmain1::birthdayCheck() { return birthdayCheck(QDate::currentDate()); }

bool TFmain1::birthdayCheck(const QDate &today)
{
    const QStringList k = birthdayKeys(today);
    Dataset *q = DM1->AQkh1;
    // Controls are re-enabled on both paths, before the rethrow and after a successful reopen, so
    // a failed query leaves no control disabled.
    q->disableControls();
    try {
        // A member matches when its bz field equals any of the five keys.
        q->reopen({u"SELECT * FROM kh"_s, u"where bz="_s + Sql::q(k[0]), u"or bz="_s + Sql::q(k[1]),
                   u"or bz="_s + Sql::q(k[2]), u"or bz="_s + Sql::q(k[3]), u"or bz="_s + Sql::q(k[4])});
    } catch (...) {
        q->enableControls();
        throw;
    }
    q->enableControls();
    const bool found = !q->isEmpty();
    // With the hook unset, a match still answers true but opens no window.
    if (found && openBirthdayReminder)
        openBirthdayReminder();
    return found;
}

void TFmain1::closeEvent(QCloseEvent *e)
{
    // Once m_closing is set, a later close passes straight through without asking again.
    if (m_closing) {
        QMainWindow::closeEvent(e);
        return;
    }
    if (!Msg::confirm(u"确定要退出本系统吗？"_s)) {
        e->ignore();
        return;
    }
    if (Msg::ask(u"退出时需要备份数据吗？"_s)) {
        // The backup dialog runs modally before anything is shut down; the exit goes on whatever
        // it returns.
        TFbeifen1 backup(this);
        Modal::run(&backup);
    }
    m_closing = true;
    // The clock stops first, then the child windows close before the data module, so no child
    // window is left on closed datasets.
    Timer1->stop();
    MdiArea->closeAllSubWindows();
    DM1->closeAll();
    QMainWindow::closeEvent(e);
}
