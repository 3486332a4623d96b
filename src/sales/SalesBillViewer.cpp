#include "SalesBillViewer.h"
#include "admin/logic/Session.h"
#include "data/dataset/Dataset.h"
#include "data/DataModule.h"
#include "print/SalesPrintouts.h"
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
QLineEdit *field(QWidget *parent, const QString &name, const QRect &geo, const QString &hint = {})
{
    return Build::placedEdit(parent, name, geo, true, hint);
}

using Build::placedLabel;
} // namespace

SalesBillViewer::SalesBillViewer(QWidget *parent) : ChildWindow(u"TFllxsd1"_s, u"浏览销售出库单"_s, parent)
{
    salesBillViewer = this;
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(212, 208, 200));
    setPalette(grey);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(u"Panel1"_s);
    Panel1->setFixedSize(812, 500);
    Panel1->setAutoFillBackground(true);
    QPalette cream = Panel1->palette();
    cream.setColor(QPalette::Window, Fonts::cream());
    Panel1->setPalette(cream);
    v->addWidget(Panel1);
    QWidget *p = Panel1;

    StaticText4 = placedLabel(p, u"StaticText4"_s, u"销售员"_s, {8, 12, 46, 20});
    jsr = field(p, u"jsr"_s, {56, 10, 100, 22});
    rq = field(p, u"rq"_s, {186, 10, 110, 22}, u"销售日期"_s);
    Shape1 = new QFrame(p);
    Shape1->setObjectName(u"Shape1"_s);
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setGeometry(308, 4, 400, 34);
    shbj = placedLabel(p, u"shbj"_s, QString(), {314, 10, 60, 22});
    shbj->setFont(Fonts::heiti(16));
    dh = field(p, u"dh"_s, {380, 10, 130, 22});
    dh->setFrame(false);
    ST1 = placedLabel(p, u"ST1"_s, u"浏览"_s, {516, 10, 40, 22});
    Label1 = placedLabel(p, u"Label1"_s, u"销售出库单"_s, {600, 8, 100, 26});
    Label1->setFont(Fonts::heiti(16, true));

    StaticText1 = placedLabel(p, u"StaticText1"_s, u"会员卡"_s, {8, 46, 46, 20});
    hybm = field(p, u"hybm"_s, {56, 44, 124, 22});
    hymc = field(p, u"hymc"_s, {186, 44, 100, 22}, u"会员姓名"_s);
    ztbj = field(p, u"ztbj"_s, {290, 44, 70, 22}, u"卡状态"_s);
    dj = field(p, u"dj"_s, {364, 44, 100, 22}, u"会员等级"_s);
    zk = field(p, u"zk"_s, {468, 44, 60, 22}, u"会员折扣"_s);

    StaticText9 = placedLabel(p, u"StaticText9"_s, u"备注项"_s, {8, 78, 46, 20});
    bz = field(p, u"bz"_s, {56, 76, 300, 22}, u"备注"_s);
    dhdz = field(p, u"dhdz"_s, {360, 76, 252, 22}, u"联系地址和联系方式"_s);
    bcjf = field(p, u"bcjf"_s, {616, 76, 90, 22}, u"本次积分"_s);

    DBGrid1 = new DbGrid(p, u"DBGrid1"_s);
    DBGrid1->setGeometry(8, 106, 700, 388);
    DBGrid1->setTitleSort(false);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    DBGrid1->addColumn(u"txm"_s, u"编码"_s, 110, Qt::AlignCenter);
    DBGrid1->addColumn(u"ppgg"_s, u"商品名称"_s, 250);
    DBGrid1->addColumn(u"dw"_s, u"单位"_s, 50, Qt::AlignCenter);
    DBGrid1->addColumn(u"sl"_s, u"数量"_s, 80, right);
    DBGrid1->addColumn(u"jg"_s, u"单价"_s, 90, right);
    DBGrid1->addColumn(u"je"_s, u"金额"_s, 90, right);
    DBGrid1->setDataSource(DM1->billLinesModel);
    DBGrid1->setRedRows([](Dataset *ds, int row) {
        return Dataset::toDecimal(ds->valueAt(row, ds->fieldIndex(u"sl"_s))).isNegative();
    });

    auto button = [p](const QString &name, const QString &text, int y) {
        auto *b = new QPushButton(text, p);
        b->setObjectName(name);
        b->setGeometry(722, y, 80, 50);
        b->setCursor(Qt::PointingHandCursor);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    BB1 = button(u"BB1"_s, u"首单"_s, 14);
    BB2 = button(u"BB2"_s, u"前单"_s, 74);
    BB3 = button(u"BB3"_s, u"后单"_s, 134);
    BB4 = button(u"BB4"_s, u"尾单"_s, 194);
    BB5 = button(u"BB5"_s, u"打印"_s, 254);
    BB6 = button(u"BB6"_s, u"关闭"_s, 314);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(u"StatusBar1"_s);
    StatusBar1->setSizeGripEnabled(false);
    const QList<int> widths = {63, 300, 90, 60, 100, 0};
    for (int i = 0; i < widths.size(); ++i) {
        auto *l = new QLabel(i == 0 ? u"合计"_s : QString(), StatusBar1);
        l->setObjectName(u"Panel%1"_s.arg(i));
        if (widths[i] > 0)
            l->setMinimumWidth(widths[i]);
        StatusBar1->addWidget(l, widths[i] > 0 ? 0 : 1);
        StatusPanels << l;
    }
    v->addWidget(StatusBar1);
    setFixedSize(812, 523);

    auto on = [this](QPushButton *b, void (SalesBillViewer::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { Form::guarded([this, handler] { (this->*handler)(); }); });
    };
    on(BB1, &SalesBillViewer::BB1Click);
    on(BB2, &SalesBillViewer::BB2Click);
    on(BB3, &SalesBillViewer::BB3Click);
    on(BB4, &SalesBillViewer::BB4Click);
    on(BB5, &SalesBillViewer::BB5Click);
    connect(BB6, &QPushButton::clicked, this, &QWidget::close);
    connect(hybm, &QLineEdit::textChanged, this, [this] { Form::guarded([this] { hybmChange(); }); });
    m_keys.setEscapeButton(BB6);
}

SalesBillViewer::~SalesBillViewer()
{
    if (salesBillViewer == this)
        salesBillViewer = nullptr;
}

void SalesBillViewer::openWindow() { showSingle(salesBillViewer); }

void SalesBillViewer::keyPressEvent(QKeyEvent *e)
{
    if (!m_keys.handle(this, e))
        ChildWindow::keyPressEvent(e);
}

void SalesBillViewer::FormClose() { DM1->billLines->close(); }

// The member as the counter looks it up, without the points and without repricing.
void SalesBillViewer::hybmChange()
{
    const SalesBill::Member m = SalesBill::lookupMember(*DM1, hybm->text());
    hymc->setText(m.found ? m.mc : QString());
    ztbj->setText(m.found ? m.ztbj : QString());
    dj->setText(m.found ? m.dj : QString());
    zk->setText(m.found ? m.zk.toString() : u"1"_s);
    dhdz->setText(m.found ? m.dhdz : QString());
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
    if (hybm->text() == z->text(u"hybm"_s))
        hybmChange();
    else
        hybm->setText(z->text(u"hybm"_s));
    hymc->setText(z->text(u"hymc"_s));
    bcjf->setText(z->text(u"bcjf"_s));
    bz->setText(z->text(u"bz"_s));
    StatusPanels[2]->setText(z->text(u"hjsl"_s));
    StatusPanels[4]->setText(z->text(u"hjje"_s));
    ControlsOff off(DM1->billLines);
    DM1->billLines->reopen(Query({u"SELECT * FROM xsglc"_s, u"where dh=?"_s, u"order by id"_s}, {dh->text()}));
}

bool SalesBillViewer::tablesOpen()
{
    if (DM1->salesBills->isOpen() && DM1->billLines->isOpen())
        return true;
    Msg::warning(u"数据表未打开，关闭窗口后重新打开！"_s);
    close();
    return false;
}

void SalesBillViewer::BB1Click()
{
    if (!tablesOpen())
        return;
    DM1->salesBills->first();
    showCurrentBill();
    BB3->setEnabled(true);
    BB4->setEnabled(true);
    BB1->setEnabled(false);
    BB2->setEnabled(false);
}

void SalesBillViewer::BB2Click()
{
    if (!tablesOpen())
        return;
    BB3->setEnabled(true);
    BB4->setEnabled(true);
    Dataset *z = DM1->salesBills;
    z->prior();
    showCurrentBill();
    if (z->bof()) {
        BB1->setEnabled(false);
        BB2->setEnabled(false);
    }
}

void SalesBillViewer::BB3Click()
{
    if (!tablesOpen())
        return;
    BB1->setEnabled(true);
    BB2->setEnabled(true);
    Dataset *z = DM1->salesBills;
    z->next();
    showCurrentBill();
    if (z->eof()) {
        BB3->setEnabled(false);
        BB4->setEnabled(false);
    }
}

void SalesBillViewer::BB4Click()
{
    if (!tablesOpen())
        return;
    DM1->salesBills->last();
    showCurrentBill();
    BB1->setEnabled(true);
    BB2->setEnabled(true);
    BB3->setEnabled(false);
    BB4->setEnabled(false);
}

void SalesBillViewer::BB5Click()
{
    if (!DM1->billLines->isOpen()) {
        Msg::warning(u"销售数据未打开，关闭窗口后重新打开！"_s);
        close();
        return;
    }
    SalesPrint::Bill b;
    b.dh = dh->text();
    b.rq = QDate::fromString(rq->text(), u"yyyy-MM-dd"_s);
    b.hybm = hybm->text();
    b.hymc = hymc->text();
    b.dj = dj->text();
    b.dhdz = dhdz->text();
    b.jsr = jsr->text();
    b.bz = bz->text();
    b.e1 = StatusPanels[2]->text();
    b.e2 = StatusPanels[4]->text();
    bool ok = false;
    b.yse = Decimal::parse(b.e2, &ok);
    b.bcjf = bcjf->text();
    b.operatorName = Session::current().operatorName();
    b.printedAt = QDateTime::currentDateTime();
    SalesPrintouts::previewBill(b, DM1->billLines);
}
