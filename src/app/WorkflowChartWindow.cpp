/*
 * Paints a navigation chart of the shop's work flow and places clickable captions and invisible
 * click areas over it, each of which runs a main window menu action. The banner and chart are
 * pixmaps drawn once in code by the static banner and chart functions and shown in two stacked
 * labels. Every click goes through perform, so an action the operator cannot use stays inert here
 * too. The banner's double-click is caught by an event filter on its label. The constructor ticks
 * the menu item and the destructor unticks it, so the tick tracks whether a chart window exists.
 */
#include "WorkflowChartWindow.h"
#include "MainWindow.h"
#include "ui/Fonts.h"
#include <QAction>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

// A QPointer clears itself when the window is destroyed, so openWindow can tell a live chart from
// a gone one.
QPointer<WorkflowChartWindow> workflowChartWindow;

namespace {
// Hover is the caption colour under the mouse and Ink the resting one; Ink also outlines every
// drawing.
const QColor Hover(0, 128, 0);
const QColor Ink(40, 52, 44);
const QColor Deep(28, 92, 60);       // the program's dark green
const QColor Leaf(225, 255, 225);    // the light green of un-audited rows
const QColor Paper = Fonts::cream();
const QColor Lane(170, 205, 180);

// Runs a main menu command as the menu would: a command disabled for the operator does nothing.
void perform(QAction *MainWindow::*item)
{
    // Without a main window there is no action to run, so clicks are ignored.
    if (!Fmain1)
        return;
    // The pointer-to-member picks which of the main window's actions to run; a null action is
    // ignored like a disabled one.
    QAction *a = Fmain1->*item;
    if (a && a->isEnabled())
        a->trigger();
}

// Strokes the path, then adds a filled head at its end point, turned to follow the path's
// direction there.
void arrow(QPainter &p, const QPainterPath &path)
{
    p.setPen(QPen(Deep, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    const QPointF tip = path.pointAtPercent(1.0);
    // The direction is sampled just before the end, where the curve has settled. It is negated
    // because Qt measures path angles counter-clockwise, while rotate turns clockwise on a y-down
    // screen.
    const qreal angle = path.angleAtPercent(0.98);
    QTransform t;
    t.translate(tip.x(), tip.y());
    t.rotate(-angle);
    // The head points along +x with its tip at the origin. For the straight rightward arrow a4
    // (angle 0), it covers x 362 to 374 and y 260 to 272.
    QPolygonF head({QPointF(0, 0), QPointF(-12, -6), QPointF(-12, 6)});
    p.setPen(Qt::NoPen);
    p.setBrush(Deep);
    p.drawPolygon(t.map(head));
}

// The rounded card every station of the flow sits on.
void card(QPainter &p, const QRectF &r, const QColor &tint)
{
    p.setPen(QPen(Deep, 1.5));
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, tint);
    p.setBrush(g);
    // Inset by one pixel so the 1.5 px outline stays inside the card's rectangle.
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 10, 10);
}

void truck(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(Ink, 1.5));
    p.setBrush(QColor(120, 170, 215));
    p.drawRect(QRectF(r.left() + 10, r.top() + 20, 38, 26));
    p.setBrush(QColor(230, 160, 60));
    QPainterPath cab;
    cab.moveTo(r.left() + 48, r.top() + 46);
    cab.lineTo(r.left() + 48, r.top() + 28);
    cab.lineTo(r.left() + 62, r.top() + 28);
    cab.lineTo(r.left() + 70, r.top() + 38);
    cab.lineTo(r.left() + 70, r.top() + 46);
    cab.closeSubpath();
    p.drawPath(cab);
    p.setBrush(Ink);
    p.drawEllipse(QPointF(r.left() + 22, r.top() + 50), 6, 6);
    p.drawEllipse(QPointF(r.left() + 60, r.top() + 50), 6, 6);
}

void boxes(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(Ink, 1.5));
    const QColor kraft(214, 172, 112);
    for (const QRectF &b : {QRectF(r.left() + 12, r.top() + 34, 26, 22), QRectF(r.left() + 40, r.top() + 34, 26, 22),
                            QRectF(r.left() + 26, r.top() + 12, 26, 22)}) {
        p.setBrush(kraft);
        p.drawRect(b);
        p.drawLine(QPointF(b.center().x(), b.top()), QPointF(b.center().x(), b.top() + 7));
    }
}

void counter(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(Ink, 1.5));
    p.setBrush(QColor(90, 140, 190));
    p.drawRect(QRectF(r.left() + 18, r.top() + 12, 30, 20));   // the screen
    p.setBrush(QColor(200, 230, 255));
    p.drawRect(QRectF(r.left() + 21, r.top() + 15, 24, 14));
    p.setBrush(QColor(120, 120, 130));
    p.drawRect(QRectF(r.left() + 12, r.top() + 36, 56, 18));   // the drawer
    p.setBrush(QColor(240, 200, 70));
    p.drawEllipse(QPointF(r.left() + 60, r.top() + 24), 8, 8);  // a coin
    p.drawText(QRectF(r.left() + 52, r.top() + 16, 16, 16), Qt::AlignCenter, u"¥"_s);
}

void member(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(Ink, 1.5));
    p.setBrush(QColor(240, 200, 160));
    p.drawEllipse(QPointF(r.left() + 30, r.top() + 22), 9, 9);
    p.setBrush(QColor(80, 150, 110));
    // Chord angles are in sixteenths of a degree, so 0 to 180*16 is the upper half of the ellipse,
    // drawn as shoulders.
    p.drawChord(QRectF(r.left() + 14, r.top() + 33, 32, 34), 0, 180 * 16);
    p.setBrush(QColor(250, 225, 120));   // the card
    p.drawRoundedRect(QRectF(r.left() + 44, r.top() + 30, 26, 17), 3, 3);
    p.drawLine(QPointF(r.left() + 47, r.top() + 36), QPointF(r.left() + 66, r.top() + 36));
}

void gift(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(Ink, 1.5));
    p.setBrush(QColor(220, 80, 90));
    p.drawRect(QRectF(r.left() + 20, r.top() + 28, 40, 28));
    p.drawRect(QRectF(r.left() + 16, r.top() + 20, 48, 10));
    p.setBrush(QColor(250, 215, 90));
    p.drawRect(QRectF(r.left() + 36, r.top() + 20, 8, 36));
    p.drawEllipse(QRectF(r.left() + 26, r.top() + 10, 14, 10));
    p.drawEllipse(QRectF(r.left() + 40, r.top() + 10, 14, 10));
}
} // namespace

// adjustSize fits the label to its text, so move() in the window's constructor places the
// caption's top-left corner and nothing more.
ChartLink::ChartLink(const QString &name, const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setObjectName(name);
    setFont(Fonts::songti(15));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Ink);
    setPalette(pal);
    adjustSize();
}

// Only the palette's text colour changes; the background stays transparent.
void ChartLink::enterEvent(QEnterEvent *e)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Hover);
    setPalette(pal);
    QLabel::enterEvent(e);
}

void ChartLink::leaveEvent(QEvent *e)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Ink);
    setPalette(pal);
    QLabel::leaveEvent(e);
}

void ChartLink::mouseReleaseEvent(QMouseEvent *e)
{
    // A click counts only on left-button release inside the label, so pressing and then dragging
    // off cancels it.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(e);
}

ChartArea::ChartArea(const QString &name, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
    // The size equals the 80×73 cards drawn by chart(), so an area moved to a card's top-left
    // covers exactly that card.
    resize(80, 73);
}

void ChartArea::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(e);
}

QPixmap WorkflowChartWindow::banner()
{
    // The gradient fills the whole pixmap, so its uninitialised contents never show. The size
    // matches the banner label's geometry.
    QPixmap pm(710, 70);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 710, 70);
    g.setColorAt(0, Deep);
    g.setColorAt(1, QColor(70, 150, 105));
    p.fillRect(pm.rect(), g);
    // A folded sheet and a pillow: the shop's trade.
    p.setPen(Qt::NoPen);
    // White at alpha 40 lets the green gradient show through the folded-sheet shapes.
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawRoundedRect(QRectF(560, 14, 120, 44), 18, 18);
    p.drawRoundedRect(QRectF(590, 6, 70, 26), 12, 12);
    p.setPen(Qt::white);
    p.setFont(Fonts::heiti(26, true));
    p.drawText(QRectF(24, 6, 520, 38), Qt::AlignLeft | Qt::AlignVCenter, u"Ordavin 家纺床品版"_s);
    p.setFont(Fonts::songti(14));
    p.setPen(Leaf);
    p.drawText(QRectF(26, 42, 520, 22), Qt::AlignLeft | Qt::AlignVCenter,
               u"业务导航图 —— 采购 · 库存 · 销售 · 会员 · 积分"_s);
    return pm;
}

QPixmap WorkflowChartWindow::chart()
{
    // The chart is 398 high and sits below the 70-high banner, giving the window's fixed height of
    // 70 + 398 = 468.
    QPixmap pm(710, 398);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(pm.rect(), Paper);
    // A faint grid, like a planning sheet.
    p.setPen(QPen(QColor(236, 230, 214), 1));
    // The grid stops at y 320, above the footer strip that starts at 326.
    for (int x = 0; x < 710; x += 20)
        p.drawLine(x, 0, x, 320);
    for (int y = 0; y < 320; y += 20)
        p.drawLine(0, y, 710, y);

    // The flow: purchasing fills the stock, the stock serves the sales, sales make members
    // and their points, and points are exchanged for gifts.
    p.setPen(QPen(Lane, 18, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The pale lane runs through the centres of the five cards in flow order; purchasing's card at
    // (65, 41) sized 80×73 centres at (105, 77.5). It is drawn before the cards, so they cover it.
    QPainterPath lane;
    lane.moveTo(105, 77);
    lane.lineTo(263, 162);
    lane.lineTo(418, 77);
    lane.lineTo(610, 77);
    lane.lineTo(610, 305);
    lane.lineTo(105, 305);
    lane.lineTo(105, 248);
    lane.lineTo(418, 248);
    p.drawPath(lane);

    // Each arrow ends just short of its target card: a1 ends at x 221 and the stock card starts at
    // 223. Cards drawn afterwards therefore never hide the heads.
    QPainterPath a1;   // purchasing -> stock
    a1.moveTo(145, 108);
    a1.quadTo(170, 150, 221, 158);
    arrow(p, a1);
    QPainterPath a2;   // stock -> sales
    a2.moveTo(305, 150);
    a2.quadTo(345, 150, 376, 104);
    arrow(p, a2);
    QPainterPath a3;   // sales -> members, round the outside
    a3.moveTo(460, 60);
    a3.lineTo(600, 60);
    a3.quadTo(630, 60, 630, 90);
    a3.lineTo(630, 300);
    a3.quadTo(630, 318, 612, 318);
    a3.lineTo(100, 318);
    a3.quadTo(82, 318, 82, 300);
    a3.lineTo(82, 288);
    arrow(p, a3);
    QPainterPath a4;   // members -> points
    a4.moveTo(225, 266);
    a4.lineTo(374, 266);
    arrow(p, a4);

    // Pairs a card's rectangle with the function drawing its picture and the colour its gradient
    // fades to.
    struct Station {
        QRectF r;
        void (*draw)(QPainter &, const QRectF &);
        QColor tint;
    };
    // These top-left corners must match the click areas set up in the constructor; moving a card
    // without its area leaves the click in the wrong place.
    const Station stations[] = {
        {QRectF(65, 41, 80, 73), truck, QColor(214, 232, 248)},
        {QRectF(378, 41, 80, 73), counter, QColor(255, 236, 200)},
        {QRectF(223, 126, 80, 73), boxes, QColor(240, 226, 200)},
        {QRectF(65, 212, 80, 73), member, Leaf},
        {QRectF(378, 212, 80, 73), gift, QColor(255, 220, 224)},
    };
    // Card first, picture second, so the picture lies on the card.
    for (const Station &s : stations) {
        card(p, s.r, s.tint);
        s.draw(p, s.r);
    }

    p.setPen(QColor(120, 110, 90));
    p.setFont(Fonts::songti(12));
    p.drawText(QRectF(470, 96, 130, 18), u"收银 · 开单 · 挂单"_s);
    p.drawText(QRectF(470, 268, 130, 18), u"积分换礼 · 库存扣减"_s);
    p.drawText(QRectF(152, 92, 120, 18), u"进货 · 成本"_s);
    p.drawText(QRectF(152, 268, 70, 18), u"卡号 · 积分"_s);

    // The footer with the lists and help.
    p.fillRect(QRectF(0, 326, 710, 72), QColor(236, 244, 236));
    p.setPen(QPen(Lane, 1));
    p.drawLine(0, 326, 710, 326);
    p.setPen(QColor(120, 110, 90));
    p.drawText(QRectF(20, 368, 680, 18), Qt::AlignCenter,
               u"点击图中文字或图标即可打开相应业务窗口（未授权的功能不会打开）"_s);
    return pm;
}

WorkflowChartWindow::WorkflowChartWindow(QWidget *parent) : ChildWindow(u"TFdaohang1"_s, u"业务导航图"_s, parent)
{
    setFixedSize(710, 468);
    bannerPicture = new QLabel(this);
    bannerPicture->setObjectName(u"Image1"_s);
    bannerPicture->setGeometry(0, 0, 710, 70);
    bannerPicture->setPixmap(banner());
    bannerPicture->setCursor(Qt::PointingHandCursor);
    bannerPicture->setToolTip(u"双点图片，打开官方网站"_s);
    // Routes the banner label's events through eventFilter, where a double-click runs the website
    // action.
    bannerPicture->installEventFilter(this);
    chartPicture = new QLabel(this);
    chartPicture->setObjectName(u"Image2"_s);
    chartPicture->setGeometry(0, 70, 710, 398);
    chartPicture->setPixmap(chart());

    // A child of the banner, so its position is in banner coordinates. It is moved after
    // adjustSize because its width, and so its right-aligned x, depends on the text.
    buildLabel = new QLabel(u"Build 2014.01.11"_s, bannerPicture);
    buildLabel->setObjectName(u"Label1"_s);
    QPalette white = buildLabel->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    buildLabel->setPalette(white);
    buildLabel->adjustSize();
    buildLabel->move(710 - buildLabel->width() - 8, 4);

    // Describes one caption: the field that keeps it, its object name, text, position on the chart
    // picture and the main window action it runs.
    struct Link {
        ChartLink *WorkflowChartWindow::*member;
        const char16_t *name;
        const char16_t *text;
        int x, y;
        QAction *MainWindow::*item;
    };
    // Positions are in chart coordinates. For example, cg at (152, 70) sits just right of the
    // purchasing card, which ends at x 145.
    const Link links[] = {
        {&WorkflowChartWindow::cg, u"cg", u"采购管理", 152, 70, &MainWindow::purchasesAction},
        {&WorkflowChartWindow::xs, u"xs", u"销售管理", 464, 70, &MainWindow::salesCounterAction},
        {&WorkflowChartWindow::kc, u"kc", u"商品库存查询", 304, 158, &MainWindow::stockViewAction},
        {&WorkflowChartWindow::hy, u"hy", u"会员管理", 152, 242, &MainWindow::membersAction},
        {&WorkflowChartWindow::dui, u"dui", u"兑换积分", 464, 242, &MainWindow::pointsExchangeAction},
        {&WorkflowChartWindow::wz, u"wz", u"△网站", 72, 338, &MainWindow::websiteAction},
        {&WorkflowChartWindow::help, u"help", u"△帮助", 172, 338, &MainWindow::manualAction},
        {&WorkflowChartWindow::wd, u"wd", u"△问答", 272, 338, &MainWindow::faqAction},
        {&WorkflowChartWindow::ghs, u"ghs", u"△厂商", 390, 338, &MainWindow::suppliersAction},
        {&WorkflowChartWindow::sp, u"sp", u"△商品", 490, 338, &MainWindow::goodsAction},
        {&WorkflowChartWindow::zp, u"zp", u"△赠品", 590, 338, &MainWindow::giftsAction},
    };
    for (const Link &l : links) {
        auto *w = new ChartLink(QString::fromUtf16(l.name), QString::fromUtf16(l.text), chartPicture);
        w->move(l.x, l.y);
        // The lambda keeps only the member pointer. perform therefore reads Fmain1 and the
        // action's enabled state at click time, not at construction.
        connect(w, &ChartLink::clicked, this, [item = l.item] { perform(item); });
        // Stores the new widget in the field the entry names, so each caption stays reachable by
        // its member.
        this->*(l.member) = w;
    }
    struct Area {
        ChartArea *WorkflowChartWindow::*member;
        const char16_t *name;
        int x, y;
        QAction *MainWindow::*item;
    };
    // Each area sits on the card of the same station and runs the same action as that station's
    // caption.
    const Area areas[] = {
        {&WorkflowChartWindow::cg2, u"cg2", 65, 41, &MainWindow::purchasesAction},
        {&WorkflowChartWindow::xs2, u"xs2", 378, 41, &MainWindow::salesCounterAction},
        {&WorkflowChartWindow::kc2, u"kc2", 223, 126, &MainWindow::stockViewAction},
        {&WorkflowChartWindow::hy2, u"hy2", 65, 212, &MainWindow::membersAction},
        {&WorkflowChartWindow::dui2, u"dui2", 378, 212, &MainWindow::pointsExchangeAction},
    };
    for (const Area &a : areas) {
        auto *w = new ChartArea(QString::fromUtf16(a.name), chartPicture);
        w->move(a.x, a.y);
        connect(w, &ChartArea::clicked, this, [item = a.item] { perform(item); });
        this->*(a.member) = w;
    }

    if (Fmain1)
        Fmain1->workflowChartAction->setChecked(true);
}

// Unticks the menu item when the chart goes away; the extra null check covers a main window whose
// action is already gone.
WorkflowChartWindow::~WorkflowChartWindow()
{
    if (Fmain1 && Fmain1->workflowChartAction)
        Fmain1->workflowChartAction->setChecked(false);
}

void WorkflowChartWindow::openWindow()
{
    showSingle(workflowChartWindow);
    // The item is ticked while the chart is open, whatever its own toggle did.
    if (Fmain1)
        Fmain1->workflowChartAction->setChecked(true);
}

bool WorkflowChartWindow::eventFilter(QObject *o, QEvent *e)
{
    // Only a double-click on the banner is taken and consumed; every other event, and every other
    // watched object, goes on to ChildWindow's filter.
    if (o == bannerPicture && e->type() == QEvent::MouseButtonDblClick) {
        perform(&MainWindow::websiteAction);
        return true;
    }
    return ChildWindow::eventFilter(o, e);
}
