#include "MainWindow.h"
#include "ui/Glyphs.h"
#include "admin/BackupDialog.h"
#include "admin/logic/Session.h"
#include "ui/Modal.h"
#include "data/dataset/Dataset.h"
#include "data/DataModule.h"
#include "ui/Application.h"
#include "ui/Fonts.h"
#include "ui/Msg.h"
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
    connect(Timer1, &QTimer::timeout, this, &MainWindow::Timer1Timer);
    Timer1->start();
    Timer1Timer();

    bindWindows();
    // FormCreate: the caption from the shop information.
    refreshCaption();
}

MainWindow::~MainWindow()
{
    if (Fmain1 == this)
        Fmain1 = nullptr;
}

namespace {
using R = Session::Right;
struct MenuDef {
    QMenu *MainWindow::*menu;
    const char16_t *name;
    const char16_t *caption;
};
struct ItemDef {
    QAction *MainWindow::*item;
    const char16_t *name;
    const char16_t *caption;             // none: a separator
    QMenu *MainWindow::*parent;             // none: on the menu bar itself
    std::optional<R> right;              // the right that enables it; none: always enabled
};

const MenuDef Menus[] = {
    {&MainWindow::N1, u"N1", u"系统"},       {&MainWindow::N2, u"N2", u"资料"},
    {&MainWindow::N3, u"N3", u"业务"},       {&MainWindow::N4, u"N4", u"查询统计"},
    {&MainWindow::N7, u"N7", u"财务"},       {&MainWindow::N8, u"N8", u"帮助"},
};

const ItemDef Items[] = {
    {&MainWindow::N101, u"N101", u"店铺信息", &MainWindow::N1, R::SystemSettings},
    {&MainWindow::N102, u"N102", u"操作员与权限", &MainWindow::N1, R::SystemSettings},
    {&MainWindow::N103, u"N103", nullptr, &MainWindow::N1, {}},
    {&MainWindow::N104, u"N104", u"清空数据库", &MainWindow::N1, R::SystemSettings},
    {&MainWindow::N105, u"N105", u"备份数据库", &MainWindow::N1, {}},
    {&MainWindow::N106, u"N106", u"恢复数据库", &MainWindow::N1, {}},
    {&MainWindow::N107, u"N107", u"压缩数据库", &MainWindow::N1, {}},
    {&MainWindow::N112, u"N112", u"迁移到数据库服务器", &MainWindow::N1, R::SystemSettings},
    {&MainWindow::N113, u"N113", u"操作日志", &MainWindow::N1, R::SystemSettings},
    {&MainWindow::N108, u"N108", nullptr, &MainWindow::N1, {}},
    {&MainWindow::N109, u"N109", u"暂时离开系统", &MainWindow::N1, {}},
    {&MainWindow::N110, u"N110", u"更改我的密码", &MainWindow::N1, {}},
    {&MainWindow::N111, u"N111", u"退出", &MainWindow::N1, {}},
    {&MainWindow::N201, u"N201", u"商品资料", &MainWindow::N2, R::BasicData},
    {&MainWindow::N202, u"N202", u"厂商资料", &MainWindow::N2, R::BasicData},
    {&MainWindow::N203, u"N203", u"会员资料", &MainWindow::N2, R::Members},
    {&MainWindow::N204, u"N204", u"员工资料", &MainWindow::N2, R::BasicData},
    {&MainWindow::N205, u"N205", nullptr, &MainWindow::N2, {}},
    {&MainWindow::N206, u"N206", u"赠品资料", &MainWindow::N2, R::Members},
    {&MainWindow::N301, u"N301", u"采购", &MainWindow::N3, R::Purchases},
    {&MainWindow::N302, u"N302", u"销售", &MainWindow::N3, R::Sales},
    {&MainWindow::N303, u"N303", u"其他入库", &MainWindow::N3, R::OtherStock},
    {&MainWindow::N304, u"N304", u"其他出库", &MainWindow::N3, R::OtherStock},
    {&MainWindow::N305, u"N305", nullptr, &MainWindow::N3, {}},
    {&MainWindow::N306, u"N306", u"积分兑换赠品", &MainWindow::N3, R::Members},
    {&MainWindow::N401, u"N401", u"销售单据", &MainWindow::N4, R::Sales},
    {&MainWindow::N402, u"N402", u"销售明细", &MainWindow::N4, R::Sales},
    {&MainWindow::N403, u"N403", u"销售统计", &MainWindow::N4, R::Sales},
    {&MainWindow::N404, u"N404", u"员工提成", &MainWindow::N4, R::Sales},
    {&MainWindow::N405, u"N405", nullptr, &MainWindow::N4, {}},
    {&MainWindow::N406, u"N406", u"采购统计", &MainWindow::N4, R::Purchases},
    {&MainWindow::N407, u"N407", u"商品当前库存", &MainWindow::N4, {}},
    {&MainWindow::N701, u"N701", u"本店欠款（采购应付）", &MainWindow::N7, R::Finance},
    {&MainWindow::N702, u"N702", u"顾客欠款（销售应收）", &MainWindow::N7, R::Finance},
    {&MainWindow::N704, u"N704", u"本店还款（采购付款）", &MainWindow::N7, R::Finance},
    {&MainWindow::N705, u"N705", u"顾客还款（销售收款）", &MainWindow::N7, R::Finance},
    {&MainWindow::N706, u"N706", nullptr, &MainWindow::N7, {}},
    {&MainWindow::N707, u"N707", u"其他费用（收入支出）", &MainWindow::N7, R::Finance},
    {&MainWindow::N801, u"N801", u"计算器", &MainWindow::N8, {}},
    {&MainWindow::N802, u"N802", u"金额大小写转换", &MainWindow::N8, {}},
    {&MainWindow::N803, u"N803", nullptr, &MainWindow::N8, {}},
    {&MainWindow::N804, u"N804", u"操作说明", &MainWindow::N8, {}},
    {&MainWindow::N805, u"N805", u"常见问题", &MainWindow::N8, {}},
    {&MainWindow::N806, u"N806", u"显示业务导航图", &MainWindow::N8, {}},
    {&MainWindow::N807, u"N807", nullptr, &MainWindow::N8, {}},
    {&MainWindow::N809, u"N809", u"访问Ordavin官方站", &MainWindow::N8, {}},
    {&MainWindow::N810, u"N810", u"关于本软件", &MainWindow::N8, {}},
    {&MainWindow::N10, u"N10", u"退出本软件", nullptr, {}},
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
        if (!d.parent)
            a = menuBar()->addAction(QString::fromUtf16(d.caption));
        else if (!d.caption)
            a = (this->*d.parent)->addSeparator();
        else
            a = (this->*d.parent)->addAction(QString::fromUtf16(d.caption));
        a->setObjectName(QString::fromUtf16(d.name));
        this->*d.item = a;
    }
    N806->setCheckable(true);   // ticked while the navigation chart is open
    N111->setIcon(Glyphs::forCaption(N111->text()));
    connect(N111, &QAction::triggered, this, &QWidget::close);
    connect(N10, &QAction::triggered, this, &QWidget::close);
}

void MainWindow::buildToolbar()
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
    auto make = [this, h](QToolButton *&b, const QString &name, const QString &caption, const QString &hint,
                          QAction *item) {
        b = new QToolButton(Panel1);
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
    make(SpeedButton1, u"SpeedButton1"_s, u"厂商"_s, u"厂商资料"_s, N202);
    make(SpeedButton2, u"SpeedButton2"_s, u"会员"_s, u"会员资料"_s, N203);
    make(SpeedButton3, u"SpeedButton3"_s, u"商品"_s, u"商品资料"_s, N201);
    make(SpeedButton4, u"SpeedButton4"_s, u"采购"_s, u"采购管理"_s, N301);
    make(SpeedButton5, u"SpeedButton5"_s, u"销售"_s, u"销售管理"_s, N302);
    make(SpeedButton6, u"SpeedButton6"_s, u"库存"_s, u"商品库存"_s, N407);
    h->addStretch(1);
    bar->addWidget(Panel1);
    addToolBar(Qt::TopToolBarArea, bar);
}

void MainWindow::buildStatusBar()
{
    statusBar()->setObjectName(u"StatusBar1"_s);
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
    connect(item, &QAction::triggered, this, [open = std::move(open)] {
        try {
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
        setWindowTitle(u"Ordavin软件家纺床品版V2014"_s + u"　［使用单位："_s + d->text(u"mczc"_s) + u"］"_s);
    } catch (...) {
        Msg::error(u"数据库文件丢失，软件无法运行，请重新复制本软件！"_s);
        throw;
    }
}

QString MainWindow::clockText(const QDateTime &t)
{
    return u"现在时刻："_s + t.toString(u"yyyy年MM月dd日 "_s) + QLocale().dayName(t.date().dayOfWeek(), QLocale::LongFormat)
         + t.toString(u" HH时mm分ss秒"_s);
}

void MainWindow::Timer1Timer() { StatusPanels[1]->setText(clockText(QDateTime::currentDateTime())); }

void MainWindow::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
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
    for (const ItemDef &d : Items)
        if (d.right)
            (this->*d.item)->setEnabled(session.has(*d.right));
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
    if (found && openBirthdayReminder)
        openBirthdayReminder();
    return found;
}

void MainWindow::closeEvent(QCloseEvent *e)
{
    if (m_closing) {
        QMainWindow::closeEvent(e);
        return;
    }
    if (!Msg::confirm(u"确定要退出本系统吗？"_s)) {
        e->ignore();
        return;
    }
    if (Msg::ask(u"退出时需要备份数据吗？"_s)) {
        BackupDialog backup(this);
        Modal::run(&backup);
    }
    m_closing = true;
    Timer1->stop();
    MdiArea->closeAllSubWindows();
    DM1->closeAll();
    QMainWindow::closeEvent(e);
}
