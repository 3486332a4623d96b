/*
 * Shows one sales bill at a time, read only, stepping over DM1->salesBills, the dataset the list
 * window stands on. showCurrentBill copies the header fields from the current salesBills row and
 * reopens DM1->billLines on that bill's xsglc rows by dh. The first, previous, next and last
 * buttons move the cursor, then enable or disable one another from the position and bof/eof. The
 * member fields are looked up again each time hybm's text changes. salesBillViewer points at this
 * one instance from construction until destruction, FormClose closes billLines, and printBill
 * passes the shown texts to a print preview.
 */
#include "SalesBillViewer.h"
#include "admin/logic/Session.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "print/SalesPrintouts.h"
#include "masterdata/logic/Lookup.h"
#include "sales/logic/SalesBill.h"
#include "ui/ControlsOff.h"
#include "ui/DbGrid.h"
#include "ui/Fonts.h"
#include "ui/Form.h"
#include "ui/Msg.h"
#include <QDateTime>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

QPointer<SalesBillViewer> salesBillViewer;

namespace {
// A shorthand that calls Build::placedEdit with the flag set to true for every header field of the
// viewer.
QLineEdit *field(QWidget *parent, const QString &name, const QRect &geo, const QString &hint = {})
{
    return Build::placedEdit(parent, name, geo, true, hint);
}

using Build::placedLabel;
} // namespace

SalesBillViewer::SalesBillViewer(QWidget *parent) : ChildWindow(u"TFllxsd1"_s, u"浏览销售出库单"_s, parent)
{
    // The global pointer is set at construction, so the list window can call showCurrentBill right
    // after openWindow.
    salesBillViewer = this;
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(212, 208, 200));
    setPalette(grey);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    headerPanel = new QWidget(this);
    headerPanel->setObjectName(u"Panel1"_s);
    // The panel has a fixed size because every child below is placed by absolute geometry inside
    // it.
    headerPanel->setFixedSize(812, 500);
    headerPanel->setAutoFillBackground(true);
    QPalette cream = headerPanel->palette();
    cream.setColor(QPalette::Window, Fonts::cream());
    headerPanel->setPalette(cream);
    v->addWidget(headerPanel);
    QWidget *p = headerPanel;

    salespersonLabel = placedLabel(p, u"StaticText4"_s, u"销售员"_s, {8, 12, 46, 20});
    jsr = field(p, u"jsr"_s, {56, 10, 100, 22});
    rq = field(p, u"rq"_s, {186, 10, 110, 22}, u"销售日期"_s);
    headerShape = new QFrame(p);
    headerShape->setObjectName(u"Shape1"_s);
    headerShape->setFrameShape(QFrame::Box);
    headerShape->setGeometry(308, 4, 400, 34);
    shbj = placedLabel(p, u"shbj"_s, QString(), {314, 10, 60, 22});
    shbj->setFont(Fonts::heiti(16));
    dh = field(p, u"dh"_s, {380, 10, 130, 22});
    dh->setFrame(false);
    modeLabel = placedLabel(p, u"ST1"_s, u"浏览"_s, {516, 10, 40, 22});
    titleLabel = placedLabel(p, u"Label1"_s, u"销售出库单"_s, {600, 8, 100, 26});
    titleLabel->setFont(Fonts::heiti(16, true));

    cardLabel = placedLabel(p, u"StaticText1"_s, u"会员卡"_s, {8, 46, 46, 20});
    hybm = field(p, u"hybm"_s, {56, 44, 124, 22});
    hymc = field(p, u"hymc"_s, {186, 44, 100, 22}, u"会员姓名"_s);
    ztbj = field(p, u"ztbj"_s, {290, 44, 70, 22}, u"卡状态"_s);
    dj = field(p, u"dj"_s, {364, 44, 100, 22}, u"会员等级"_s);
    zk = field(p, u"zk"_s, {468, 44, 60, 22}, u"会员折扣"_s);

    remarkLabel = placedLabel(p, u"StaticText9"_s, u"备注项"_s, {8, 78, 46, 20});
    bz = field(p, u"bz"_s, {56, 76, 300, 22}, u"备注"_s);
    dhdz = field(p, u"dhdz"_s, {360, 76, 252, 22}, u"联系地址和联系方式"_s);
    bcjf = field(p, u"bcjf"_s, {616, 76, 90, 22}, u"本次积分"_s);

    linesGrid = new DbGrid(p, u"DBGrid1"_s);
    linesGrid->setGeometry(8, 106, 700, 388);
    linesGrid->setTitleSort(false);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    linesGrid->addColumn(u"txm"_s, u"编码"_s, 110, Qt::AlignCenter);
    linesGrid->addColumn(u"ppgg"_s, u"商品名称"_s, 250);
    linesGrid->addColumn(u"dw"_s, u"单位"_s, 50, Qt::AlignCenter);
    linesGrid->addColumn(u"sl"_s, u"数量"_s, 80, right);
    linesGrid->addColumn(u"jg"_s, u"单价"_s, 90, right);
    linesGrid->addColumn(u"je"_s, u"金额"_s, 90, right);
    linesGrid->setDataSource(DM1->billLinesModel);
    // A line is drawn red when its sl is negative; sl is read through fieldIndex for each row that
    // is asked about.
    linesGrid->setRedRows([](Dataset *ds, int row) {
        return Dataset::toDecimal(ds->valueAt(row, ds->fieldIndex(u"sl"_s))).isNegative();
    });

    auto button = [p](const QString &name, const QString &text, int y) {
        auto *b = new QPushButton(text, p);
        b->setObjectName(name);
        b->setGeometry(722, y, 80, 50);
        b->setCursor(Qt::PointingHandCursor);
        // NoFocus leaves keyboard focus where it was when one of these buttons is clicked.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    firstButton = button(u"BB1"_s, u"首单"_s, 14);
    previousButton = button(u"BB2"_s, u"前单"_s, 74);
    nextButton = button(u"BB3"_s, u"后单"_s, 134);
    lastButton = button(u"BB4"_s, u"尾单"_s, 194);
    printButton = button(u"BB5"_s, u"打印"_s, 254);
    closeButton = button(u"BB6"_s, u"关闭"_s, 314);

    totalsBar = new QStatusBar(this);
    totalsBar->setObjectName(u"StatusBar1"_s);
    totalsBar->setSizeGripEnabled(false);
    // A width of 0 gives no minimum width and a stretch of 1, so the last panel fills the rest of
    // the bar. Panel 2 receives hjsl and panel 4 receives hjje.
    const QList<int> widths = {63, 300, 90, 60, 100, 0};
    for (int i = 0; i < widths.size(); ++i) {
        auto *l = new QLabel(i == 0 ? u"合计"_s : QString(), totalsBar);
        l->setObjectName(u"Panel%1"_s.arg(i));
        if (widths[i] > 0)
            l->setMinimumWidth(widths[i]);
        totalsBar->addWidget(l, widths[i] > 0 ? 0 : 1);
        StatusPanels << l;
    }
    v->addWidget(totalsBar);
    // The height is the 500 of the header panel plus 23 for the totals bar.
    setFixedSize(812, 523);

    // Connects each button to a member handler, run through Form::guarded.
    auto on = [this](QPushButton *b, void (SalesBillViewer::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { Form::guarded([this, handler] { (this->*handler)(); }); });
    };
    on(firstButton, &SalesBillViewer::showFirst);
    on(previousButton, &SalesBillViewer::showPrevious);
    on(nextButton, &SalesBillViewer::showNext);
    on(lastButton, &SalesBillViewer::showLast);
    on(printButton, &SalesBillViewer::printBill);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(hybm, &QLineEdit::textChanged, this, [this] { Form::guarded([this] { hybmChange(); }); });
    m_keys.setEscapeButton(closeButton);
}

SalesBillViewer::~SalesBillViewer()
{
    // The pointer is cleared only if it still points here, so a newer viewer's pointer is never
    // wiped.
    if (salesBillViewer == this)
        salesBillViewer = nullptr;
}

void SalesBillViewer::openWindow() { showSingle(salesBillViewer); }

void SalesBillViewer::keyPressEvent(QKeyEvent *e)
{
    // m_keys gets the first look at keys, which includes Escape for the close button. Keys it does
    // not handle go to the base class.
    if (!m_keys.handle(this, e))
        ChildWindow::keyPressEvent(e);
}

void SalesBillViewer::FormClose() { DM1->billLines->close(); }

// The member as the counter looks it up, without the points and without repricing.
void SalesBillViewer::hybmChange()
{
    // When the card is not found, an empty Member is used, so all five fields are overwritten
    // rather than left showing the previous member.
    const Lookup::Member m = Lookup::member(DM1->connection, hybm->text()).value_or(Lookup::Member{});
    hymc->setText(m.name);
    ztbj->setText(m.status);
    dj->setText(m.level);
    zk->setText(m.discount.toString());
    dhdz->setText(m.contact);
}

void SalesBillViewer::showCurrentBill()
{
    Dataset *z = DM1->salesBills;
    const QString audit = z->text(u"shbj"_s);
    shbj->setText(audit);
    shbj->setStyleSheet(audit == SalesBill::NotAudited ? u"color: red"_s : QString());
    dh->setText(z->text(u"dh"_s));
    jsr->setText(z->text(u"jsr"_s));
    rq->setText(z->text(u"rq"_s));
    // Setting the same text would not emit textChanged, so the lookup is called directly; either
    // way the member fields are refreshed for this bill.
    if (hybm->text() == z->text(u"hybm"_s))
        hybmChange();
    else
        hybm->setText(z->text(u"hybm"_s));
    // This runs after the lookup, so the member name stored on the bill replaces the looked-up
    // one.
    hymc->setText(z->text(u"hymc"_s));
    bcjf->setText(z->text(u"bcjf"_s));
    bz->setText(z->text(u"bz"_s));
    StatusPanels[2]->setText(z->text(u"hjsl"_s));
    StatusPanels[4]->setText(z->text(u"hjje"_s));
    ControlsOff off(DM1->billLines);
    // The bill's lines are loaded by the dh just shown, in id order, with controls off during the
    // reopen.
    DM1->billLines->reopen(Query({u"SELECT * FROM xsglc"_s, u"where dh=?"_s, u"order by id"_s}, {dh->text()}));
}

bool SalesBillViewer::tablesOpen()
{
    // If either dataset is closed, the window warns and closes, and the caller does nothing more.
    if (DM1->salesBills->isOpen() && DM1->billLines->isOpen())
        return true;
    Msg::warning(u"数据表未打开，关闭窗口后重新打开！"_s);
    close();
    return false;
}

void SalesBillViewer::showFirst()
{
    if (!tablesOpen())
        return;
    DM1->salesBills->first();
    showCurrentBill();
    nextButton->setEnabled(true);
    lastButton->setEnabled(true);
    firstButton->setEnabled(false);
    previousButton->setEnabled(false);
}

void SalesBillViewer::showPrevious()
{
    if (!tablesOpen())
        return;
    nextButton->setEnabled(true);
    lastButton->setEnabled(true);
    Dataset *z = DM1->salesBills;
    // The cursor moves before the bill is shown. Calling prior at the first row sets bof, which
    // then disables first and previous.
    z->prior();
    showCurrentBill();
    if (z->bof()) {
        firstButton->setEnabled(false);
        previousButton->setEnabled(false);
    }
}

void SalesBillViewer::showNext()
{
    if (!tablesOpen())
        return;
    firstButton->setEnabled(true);
    previousButton->setEnabled(true);
    Dataset *z = DM1->salesBills;
    z->next();
    showCurrentBill();
    // In the same way, next at the last row sets eof and disables next and last.
    if (z->eof()) {
        nextButton->setEnabled(false);
        lastButton->setEnabled(false);
    }
}

void SalesBillViewer::showLast()
{
    if (!tablesOpen())
        return;
    DM1->salesBills->last();
    showCurrentBill();
    firstButton->setEnabled(true);
    previousButton->setEnabled(true);
    nextButton->setEnabled(false);
    lastButton->setEnabled(false);
}

void SalesBillViewer::printBill()
{
    // Only billLines is checked here, because the printout takes its lines from that dataset.
    if (!DM1->billLines->isOpen()) {
        Msg::warning(u"销售数据未打开，关闭窗口后重新打开！"_s);
        close();
        return;
    }
    SalesPrint::Bill b;
    b.dh = dh->text();
    // rq is parsed as yyyy-MM-dd; text in any other form gives an invalid QDate.
    b.rq = QDate::fromString(rq->text(), u"yyyy-MM-dd"_s);
    b.hybm = hybm->text();
    b.hymc = hymc->text();
    b.dj = dj->text();
    b.dhdz = dhdz->text();
    b.jsr = jsr->text();
    b.bz = bz->text();
    // e1 and e2 are the texts of panels 2 and 4 (hjsl and hjje), and yse is the decimal parsed
    // from e2.
    b.e1 = StatusPanels[2]->text();
    b.e2 = StatusPanels[4]->text();
    bool ok = false;
    b.yse = Decimal::parse(b.e2, &ok);
    b.bcjf = bcjf->text();
    b.operatorName = Session::current().operatorName();
    b.printedAt = QDateTime::currentDateTime();
    // The preview gets the collected header and the billLines dataset as it is open now.
    SalesPrintouts::previewBill(b, DM1->billLines);
}
