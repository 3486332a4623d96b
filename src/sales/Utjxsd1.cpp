/*
 * Builds and runs the counter window, a fixed-layout form. build() places the header, member and
 * remark rows, the line grid, the goods row and the right-hand buttons, and bindKeys() maps
 * function keys, Enter and double-clicks onto them. Buttons, menu actions and edit changes go
 * through Form::guarded into handlers that call SalesBill functions on DM1's AQxsz1 and AQxsc1
 * datasets, then refresh the totals shown in E1, E2 and bcjf. mode() reads new or modify mode from
 * the text of ST1, and dh holds the bill number; together they steer how lines are opened, deleted
 * and saved. Other windows share those datasets, so ownLines() takes the bill's lines back when
 * the window is reactivated and before a hold or checkout.
 */
#include "Utjxsd1.h"
#include "masterdata/logic/GoodsNames.h"
#include "Uxgxsmx1.h"
#include "Uxzxs1.h"
#include "Uzhaoling1.h"
#include "admin/logic/Session.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "data/Sql.h"
#include "data/TDM1.h"
#include "masterdata/Ukh2.h"
#include "masterdata/Usp3.h"
#include "masterdata/Uyg2.h"
#include "ui/DbGrid.h"
#include "ui/GridDelegate.h"
#include "ui/DoubleClick.h"
#include "ui/Fonts.h"
#include "ui/Form.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include "ui/Selection.h"
#include <QAction>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>

using namespace Qt::StringLiterals;
using SalesBill::Mode;

// Points at the open window while it lives. The constructor sets it, and the destructor clears it
// only if it still points here. QPointer also nulls it when the widget is deleted.
QPointer<TFtjxsd1> Ftjxsd1;

namespace {
// mode() compares ST1's text with ModifyMode only, so any other text, NewMode included, counts as
// new mode.
const QString NewMode = u"新增"_s;
const QString ModifyMode = u"修改"_s;

// The grid's cells are white (the quantity and amount columns light cyan); the grey of
// the grid shows only where there are no rows.
class CellBackground : public GridDelegate {
public:
    CellBackground(const QColor &c, QObject *parent) : GridDelegate(parent), m_colour(c) {}
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The colour is filled first, so the base delegate's drawing of the cell lands on top of
        // it.
        p->fillRect(option.rect, m_colour);
        GridDelegate::paint(p, option, index);
    }

private:
    QColor m_colour;
};

using Build::placedEdit;
using Build::placedLabel;

QToolButton *makeTool(QWidget *parent, const QString &name, const QString &text, const QRect &geo,
                      const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setGeometry(geo);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    // NoFocus stops a click on the tool button from taking focus from the field the cashier is
    // typing in, so Enter and the key map keep working on that field.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Text that does not parse, an empty edit included, reads as a default Decimal instead of failing,
// so header() and the line handlers always get a value.
Decimal number(const QLineEdit *e)
{
    bool ok = false;
    Decimal d = Decimal::parse(e->text(), &ok);
    return ok ? d : Decimal();
}

// ownLines() uses this text in its kdrq query, in the same yyyy-MM-dd form the date picker
// displays and loadHeldBill() parses.
QString today() { return QDate::currentDate().toString(u"yyyy-MM-dd"_s); }
} // namespace

TFtjxsd1::TFtjxsd1(QWidget *parent) : ChildWindow(u"TFtjxsd1"_s, u"新增销售出库单"_s, parent)
{
    Ftjxsd1 = this;
    // The goods picker beside the counter searches the names kept in memory: they are read
    // in the background while the cashier starts.
    DM1->goodsNames->prepare();
    becomeCurrent();
    build();
    bindKeys();
    // The employee and member pickers write into jsr and hybm of the window tagged "tjxs".
    Selection::setReceiver(u"tjxs"_s, this);
}

TFtjxsd1::~TFtjxsd1()
{
    // Another instance may have taken the global pointer since this one was built, so it is
    // cleared only while it still names this window.
    if (Ftjxsd1 == this)
        Ftjxsd1 = nullptr;
}

void TFtjxsd1::openWindow() { showSingle(Ftjxsd1); }

void TFtjxsd1::build()
{
    // The window, Panel1 and every child below are placed by absolute coordinates, so the layout
    // holds only at this fixed size.
    setFixedSize(812, 523);
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(212, 208, 200));
    setPalette(grey);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(u"Panel1"_s);
    Panel1->setGeometry(0, 0, 812, 523);
    Panel1->setAutoFillBackground(true);
    QPalette cream = Panel1->palette();
    cream.setColor(QPalette::Window, Fonts::cream());
    Panel1->setPalette(cream);
    QWidget *p = Panel1;

    // Header row.
    StaticText4 = placedLabel(p, u"StaticText4"_s, u"销售员"_s, {8, 12, 46, 20});
    jsr = placedEdit(p, u"jsr"_s, {56, 10, 100, 22}, true);
    SpeedButton1 = makeTool(p, u"SpeedButton1"_s, u"…"_s, {158, 10, 22, 22}, u"选择业务员"_s);
    DateTimePicker1 = new QDateEdit(QDate::currentDate(), p);
    DateTimePicker1->setObjectName(u"DateTimePicker1"_s);
    DateTimePicker1->setDisplayFormat(u"yyyy-MM-dd"_s);
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setToolTip(u"销售日期"_s);
    DateTimePicker1->setGeometry(186, 10, 110, 22);
    Shape1 = new QFrame(p);
    Shape1->setObjectName(u"Shape1"_s);
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setGeometry(308, 4, 400, 34);
    Label1 = placedLabel(p, u"Label1"_s, u"未审核"_s, {314, 10, 60, 22});
    Label1->setFont(Fonts::heiti(16));
    Label1->setStyleSheet(u"color: red"_s);
    dh = placedEdit(p, u"dh"_s, {380, 10, 130, 22}, true);
    dh->setFrame(false);
    dh->setStyleSheet(u"background: white"_s);
    // ST1 starts as NewMode. Its text is the only thing mode() reads, so setting it is what
    // switches the window between modes.
    ST1 = placedLabel(p, u"ST1"_s, NewMode, {516, 10, 40, 22});
    shbj = placedLabel(p, u"shbj"_s, u"销售出库单"_s, {600, 8, 100, 26});
    shbj->setFont(Fonts::heiti(16, true));

    // Member row.
    StaticText1 = placedLabel(p, u"StaticText1"_s, u"会员卡"_s, {8, 46, 46, 20});
    hybm = placedEdit(p, u"hybm"_s, {56, 44, 100, 22}, false);
    SpeedButton2 = makeTool(p, u"SpeedButton2"_s, u"…"_s, {158, 44, 22, 22}, u"选择会员"_s);
    hymc = placedEdit(p, u"hymc"_s, {186, 44, 100, 22}, true, u"会员姓名"_s);
    ztbj = placedEdit(p, u"ztbj"_s, {290, 44, 70, 22}, true, u"卡状态"_s);
    dj = placedEdit(p, u"dj"_s, {364, 44, 100, 22}, true, u"会员等级"_s);
    zk = placedEdit(p, u"zk"_s, {468, 44, 60, 22}, true, u"会员折扣"_s);
    zjf = placedEdit(p, u"zjf"_s, {532, 44, 80, 22}, true, u"原积分"_s);

    // Remark row.
    StaticText9 = placedLabel(p, u"StaticText9"_s, u"备注项"_s, {8, 78, 46, 20});
    bz = placedEdit(p, u"bz"_s, {56, 76, 300, 22}, false, u"备注"_s);
    dhdz = placedEdit(p, u"dhdz"_s, {360, 76, 252, 22}, true, u"联系地址和联系方式"_s);
    bcjf = placedEdit(p, u"bcjf"_s, {616, 76, 90, 22}, true, u"本次积分"_s);

    // The lines.
    DBGrid1 = new DbGrid(p, u"DBGrid1"_s);
    DBGrid1->setGeometry(8, 106, 700, 338);
    DBGrid1->setTitleSort(false);
    DBGrid1->addColumn(u"txm"_s, u"编码"_s, 110, Qt::AlignCenter);
    DBGrid1->addColumn(u"ppgg"_s, u"商品名称"_s, 230);
    DBGrid1->addColumn(u"dw"_s, u"单位"_s, 50, Qt::AlignCenter);
    DBGrid1->addColumn(u"sl"_s, u"数量"_s, 80, Qt::AlignRight | Qt::AlignVCenter);
    DBGrid1->addColumn(u"jg"_s, u"单价"_s, 90, Qt::AlignRight | Qt::AlignVCenter);
    DBGrid1->addColumn(u"je"_s, u"金额"_s, 90, Qt::AlignRight | Qt::AlignVCenter);
    DBGrid1->setDataSource(DM1->DSxsc1);
    QPalette gridPal = DBGrid1->palette();
    gridPal.setColor(QPalette::Base, QColor(212, 208, 200));
    DBGrid1->setPalette(gridPal);
    auto *white = new CellBackground(Qt::white, DBGrid1);
    auto *cyan = new CellBackground(QColor(222, 253, 254), DBGrid1);
    DBGrid1->setItemDelegate(white);
    // Columns 3 and 5 are sl and je, by the order in which addColumn is called above. Reordering
    // the columns means changing these indexes.
    DBGrid1->setItemDelegateForColumn(3, cyan);
    DBGrid1->setItemDelegateForColumn(5, cyan);
    // A line is drawn red when its sl is negative. For example, sl -1 is red, but sl 0 is not,
    // since zero is not negative.
    DBGrid1->setRedRows([](Dataset *ds, int row) {
        return Dataset::toDecimal(ds->valueAt(row, ds->fieldIndex(u"sl"_s))).isNegative();
    });
    PM1 = new QMenu(DBGrid1);
    PM1->setObjectName(u"PM1"_s);
    N1 = PM1->addAction(u"删除明细"_s);
    N1->setObjectName(u"N1"_s);
    N2 = PM1->addAction(u"改数量"_s);
    N2->setObjectName(u"N2"_s);
    N3 = PM1->addAction(u"改价格"_s);
    N3->setObjectName(u"N3"_s);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PM1->popup(DBGrid1->viewport()->mapToGlobal(pos)); });

    // Bottom rows.
    QFont big = Fonts::songti(15);
    StaticText5 = placedLabel(p, u"StaticText5"_s, u"总数量:"_s, {8, 452, 52, 22});
    E1 = placedEdit(p, u"E1"_s, {60, 450, 90, 24}, true);
    StaticText6 = placedLabel(p, u"StaticText6"_s, u"总金额:"_s, {160, 452, 52, 22});
    E2 = placedEdit(p, u"E2"_s, {212, 450, 120, 24}, true);
    // The totals are display-only: they are written by recomputeTotals(), resetForNextBill() and
    // loadHeldBill(), and NoFocus keeps Tab and clicks from stopping on them.
    for (QLineEdit *e : {E1, E2}) {
        e->setFrame(false);
        e->setFont(big);
        e->setFocusPolicy(Qt::NoFocus);
    }
    StaticText11 = placedLabel(p, u"StaticText11"_s, u"编码"_s, {8, 488, 34, 22});
    txm = placedEdit(p, u"txm"_s, {44, 486, 150, 26}, false);
    txm->setFont(big);
    SpeedButton3 = makeTool(p, u"SpeedButton3"_s, u"…"_s, {196, 488, 22, 22}, u"选择商品"_s);
    StaticText10 = placedLabel(p, u"StaticText10"_s, u"品名"_s, {224, 488, 34, 22});
    ppgg = placedEdit(p, u"ppgg"_s, {258, 486, 230, 26}, true);
    ppgg->setFont(big);
    ppgg->setFocusPolicy(Qt::NoFocus);
    // dw, zkbj, yjg, cbjg and jfjs are hidden holders. txmChange() fills them from the goods it
    // looks up, and SB1Click() reads them back into the line it appends.
    for (auto [field, name] : {std::pair{&dw, u"dw"_s}, {&zkbj, u"zkbj"_s}, {&yjg, u"yjg"_s},
                               {&cbjg, u"cbjg"_s}, {&jfjs, u"jfjs"_s}}) {
        *field = placedEdit(p, name, {0, 0, 10, 10}, true);
        (*field)->hide();
    }
    SB1 = makeTool(p, u"SB1"_s, u"F9"_s, {494, 486, 52, 26}, u"增明细"_s);
    SB2 = makeTool(p, u"SB2"_s, u"F10"_s, {548, 486, 52, 26}, u"删明细"_s);
    SB3 = makeTool(p, u"SB3"_s, u"F11"_s, {602, 486, 52, 26}, u"改数量"_s);
    SB4 = makeTool(p, u"SB4"_s, u"F12"_s, {656, 486, 52, 26}, u"改价格"_s);

    // Right column.
    GroupBox3 = new QGroupBox(p);
    GroupBox3->setObjectName(u"GroupBox3"_s);
    GroupBox3->setGeometry(716, 4, 90, 420);
    auto bigButton = [this](const QString &name, const QString &text, int y, const QString &hint) {
        auto *b = new QPushButton(text, GroupBox3);
        b->setObjectName(name);
        b->setGeometry(10, y, 70, 70);
        b->setToolTip(hint);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    BB2 = bigButton(u"BB2"_s, u"取单-F5"_s, 14, u"打开挂单"_s);
    newButton = bigButton(u"new"_s, u"开单-F6"_s, 94, u"新增单据"_s);
    BB4 = bigButton(u"BB4"_s, u"结帐-F7"_s, 174, u"正式保存并审核，收款，过帐"_s);
    BB5 = bigButton(u"BB5"_s, u"挂单-F8"_s, 254, u"临时保存不审核，不收款，不过帐"_s);
    BB6 = bigButton(u"BB6"_s, u"关闭-ESC"_s, 334, u"关闭"_s);

    setTabOrder(jsr, DateTimePicker1);
    setTabOrder(DateTimePicker1, dh);
    setTabOrder(dh, hybm);
    setTabOrder(hybm, hymc);
    setTabOrder(hymc, ztbj);
    setTabOrder(ztbj, dj);
    setTabOrder(dj, zk);
    setTabOrder(zk, zjf);
    setTabOrder(zjf, bz);
    setTabOrder(bz, dhdz);
    setTabOrder(dhdz, bcjf);
    setTabOrder(bcjf, DBGrid1);
    setTabOrder(DBGrid1, txm);

    // Wraps every handler in Form::guarded, the same wrapper eventFilter uses around txmEnter(),
    // and calls it through a member pointer on this window.
    auto on = [this](auto *sender, auto signal, void (TFtjxsd1::*handler)()) {
        connect(sender, signal, this, [this, handler] { Form::guarded([this, handler] { (this->*handler)(); }); });
    };
    on(SpeedButton1, &QToolButton::clicked, &TFtjxsd1::SpeedButton1Click);
    on(SpeedButton2, &QToolButton::clicked, &TFtjxsd1::SpeedButton2Click);
    on(SpeedButton3, &QToolButton::clicked, &TFtjxsd1::SpeedButton3Click);
    on(SB1, &QToolButton::clicked, &TFtjxsd1::SB1Click);
    on(SB2, &QToolButton::clicked, &TFtjxsd1::SB2Click);
    on(SB3, &QToolButton::clicked, &TFtjxsd1::SB3Click);
    on(SB4, &QToolButton::clicked, &TFtjxsd1::SB4Click);
    // The menu actions and a row double-click reuse the SB handlers, so the F-key buttons, the
    // menu and the grid all behave the same.
    on(N1, &QAction::triggered, &TFtjxsd1::SB2Click);
    on(N2, &QAction::triggered, &TFtjxsd1::SB3Click);
    on(N3, &QAction::triggered, &TFtjxsd1::SB4Click);
    on(DBGrid1, &DbGrid::rowDoubleClicked, &TFtjxsd1::SB3Click);
    on(BB2, &QPushButton::clicked, &TFtjxsd1::BB2Click);
    on(newButton, &QPushButton::clicked, &TFtjxsd1::newClick);
    on(BB4, &QPushButton::clicked, &TFtjxsd1::BB4Click);
    on(BB5, &QPushButton::clicked, &TFtjxsd1::BB5Click);
    on(BB6, &QPushButton::clicked, &TFtjxsd1::BB6Click);
    // textChanged also fires on setText calls, so resetForNextBill() and loadHeldBill() trigger
    // the member lookup just by writing hybm.
    on(hybm, &QLineEdit::textChanged, &TFtjxsd1::hybmChange);
    on(txm, &QLineEdit::textChanged, &TFtjxsd1::txmChange);
    // The filter reacts when txm or hybm gains focus. It is needed here because the key map
    // handles only keys.
    txm->installEventFilter(this);
    hybm->installEventFilter(this);
}

void TFtjxsd1::bindKeys()
{
    m_keys.setEscapeButton(BB6);
    // Each F key clicks its button instead of calling the handler, so it goes through the same
    // guarded connection as a mouse click.
    m_keys.onKey(Qt::Key_F5, [this] { BB2->click(); });
    m_keys.onKey(Qt::Key_F6, [this] { newButton->click(); });
    m_keys.onKey(Qt::Key_F7, [this] { BB4->click(); });
    m_keys.onKey(Qt::Key_F8, [this] { BB5->click(); });
    m_keys.onKey(Qt::Key_F9, [this] { SB1->click(); });
    m_keys.onKey(Qt::Key_F10, [this] { SB2->click(); });
    m_keys.onKey(Qt::Key_F11, [this] { SB3->click(); });
    m_keys.onKey(Qt::Key_F12, [this] { SB4->click(); });

    auto toTxm = [this] { txm->setFocus(); };
    // Enter on an empty salesperson opens the employee picker. With a name filled in, Enter moves
    // on to the card.
    m_keys.onEnter(jsr, [this] {
        if (jsr->text().trimmed().isEmpty())
            SpeedButton1->click();
        else
            focusCard();
    });
    m_keys.onEnter(hybm, [this, toTxm] {
        if (hybm->text().trimmed().isEmpty())
            SpeedButton2->click();
        else
            toTxm();
    });
    m_keys.onEnter(hymc, [this, toTxm] {
        if (hymc->text().trimmed().isEmpty())
            SpeedButton2->click();
        else
            toTxm();
    });
    for (QLineEdit *e : {ztbj, dj, zk, bcjf, dhdz, bz})
        m_keys.onEnter(e, toTxm);
    // Enter on an empty code opens the goods picker. Otherwise it adds the line through SB1, whose
    // ppgg check refuses a code that found no goods.
    m_keys.onEnter(txm, [this] {
        if (txm->text().trimmed().isEmpty())
            SpeedButton3->click();
        else
            SB1->click();
    });
    // DateTimePicker1 and dh move on (the key map's default for edits).
    m_keys.onEnter(DateTimePicker1, [this] { dh->setFocus(); });

    onDoubleClick(jsr, [this] { SpeedButton1Click(); });
    onDoubleClick(hybm, [this] { SpeedButton2Click(); });
    onDoubleClick(txm, [this] { SpeedButton3Click(); });
}

void TFtjxsd1::keyPressEvent(QKeyEvent *e)
{
    // Keys that the map does not handle fall through to the base window.
    if (!m_keys.handle(this, e))
        ChildWindow::keyPressEvent(e);
}

bool TFtjxsd1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txm && event->type() == QEvent::FocusIn) {
        auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Coming back from a message box or another window is not entering the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Form::guarded([this] { txmEnter(); });
    }
    // Arriving at hybm by any route (Tab, a click or focusCard) selects the walk-in card.
    if (watched == hybm && event->type() == QEvent::FocusIn)
        selectWalkInCard();
    return ChildWindow::eventFilter(watched, event);
}

// The walk-in card "0" is a placeholder: selected whenever the cashier arrives at the
// field, the card typed replaces it instead of being appended to it.
void TFtjxsd1::selectWalkInCard()
{
    if (hybm->text() == SalesBill::WalkInCard)
        hybm->selectAll();
}

void TFtjxsd1::focusCard()
{
    hybm->setFocus();
    // Called again after setFocus because no FocusIn arrives when hybm already had focus, so the
    // filter would not select the card.
    selectWalkInCard();
}

// ---------------------------------------------------------------- state

Mode TFtjxsd1::mode() const { return ST1->text() == ModifyMode ? Mode::Modify : Mode::New; }

void TFtjxsd1::FormShow()
{
    if (QMdiSubWindow *sw = subWindow())
        connect(sw, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates was, Qt::WindowStates now) {
            // Only a change into the active state reclaims the lines. m_closing keeps an
            // activation during closing from reopening lines that FormClose has just closed.
            if (!(was & Qt::WindowActive) && (now & Qt::WindowActive) && !m_closing)
                Form::guarded([this] { ownLines(); });
        });
    // A shown window always starts on a fresh bill.
    newClick();
}

// The bill list and its viewer share the header and line datasets: they may have
// reopened them on other bills, or closed them, while this window was in the back. The
// window takes its own bill's lines back before it shows or saves anything.
void TFtjxsd1::ownLines()
{
    // With no bill number there are no lines to reclaim.
    if (dh->text().isEmpty())
        return;
    // A closed header dataset is reopened on the headers whose kdrq is today, ordered by dh.
    if (!DM1->AQxsz1->isOpen())
        DM1->AQxsz1->reopen(QStringList{u"SELECT * FROM xsglz"_s, u"where kdrq="_s + Sql::q(today()), u"order by dh"_s});
    if (SalesBill::showsBillLines(*DM1->AQxsc1, dh->text()))
        return;
    // The lines are reopened only when AQxsc1 is not already showing this bill. The totals are
    // recomputed because the reopened lines may differ from what was shown.
    SalesBill::openBillLines(*DM1, dh->text());
    recomputeTotals();
}

bool TFtjxsd1::tablesOpen()
{
    // A false result has already closed the window, so every caller here returns at once when it
    // gets false.
    if (DM1->AQxsz1->isOpen() && DM1->AQxsc1->isOpen())
        return true;
    Msg::warning(u"数据表未打开，关闭窗口后重新打开！"_s);
    close();
    return false;
}

void TFtjxsd1::recomputeTotals()
{
    const SalesBill::Totals t = SalesBill::totals(*DM1->AQxsc1);
    E1->setText(t.quantity.toString());
    E2->setText(t.amount.toString());
    bcjf->setText(t.points.toString());
}

// Only new mode opens fresh lines for the number. In modify mode, loadHeldBill() opens the held
// lines itself.
void TFtjxsd1::setNumber(const QString &number)
{
    dh->setText(number);
    if (mode() == Mode::New)
        SalesBill::openNewLines(*DM1, number);
}

void TFtjxsd1::clearGoodsFields()
{
    txm->clear();
    ppgg->clear();
    dw->clear();
    zkbj->clear();
    // The price holders go back to 0, the same values txmChange() writes for a code that matches
    // nothing.
    yjg->setText(u"0"_s);
    cbjg->setText(u"0"_s);
    jfjs->setText(u"0"_s);
}

// The walk-in customer, a fresh remark and no goods; the salesperson and date stay.
void TFtjxsd1::resetForNextBill()
{
    // setText with the same text emits no textChanged, so when the card is already the walk-in
    // card, the lookup is run by hand. Either way, the member fields are refreshed and any lines
    // are repriced.
    if (hybm->text() == SalesBill::WalkInCard)
        hybmChange();
    else
        hybm->setText(SalesBill::WalkInCard);
    bcjf->setText(u"0"_s);
    bz->clear();
    clearGoodsFields();
    E1->setText(u"0"_s);
    E2->setText(u"0"_s);
}

bool TFtjxsd1::nextBillNumber()
{
    // The next number is derived from the one shown. When none is given, the TooManyBills warning
    // shows and the window closes, and the false result tells the caller to stop.
    auto next = SalesBill::nextNumber(*DM1, dh->text(), QDate::currentDate());
    if (!next) {
        Msg::warning(SalesBill::TooManyBills);
        close();
        return false;
    }
    setNumber(*next);
    return true;
}

// The totals come from E1, E2 and bcjf as they are displayed, so recomputeTotals() must have run
// since the last line change. zhidan is the session's operator, not a field on the form.
SalesBill::Header TFtjxsd1::header() const
{
    SalesBill::Header h;
    h.dh = dh->text();
    h.rq = DateTimePicker1->date();
    h.zhidan = Session::current().operatorName();
    h.jsr = jsr->text();
    h.hybm = hybm->text();
    h.hymc = hymc->text();
    h.bz = bz->text();
    h.bcjf = number(bcjf);
    h.hjsl = number(E1);
    h.hjje = number(E2);
    return h;
}

// ---------------------------------------------------------------- handlers

void TFtjxsd1::newClick()
{
    // Whatever the last bill left unsaved is abandoned, as when the window closes.
    SalesBill::settlePending(*DM1);
    // With no first number, the same warning and close happen as in nextBillNumber(), before
    // anything on the form changes.
    auto first = SalesBill::firstNumber(*DM1, QDate::currentDate());
    if (!first) {
        Msg::warning(SalesBill::TooManyBills);
        close();
        return;
    }
    setWindowTitle(u"新增销售出库单"_s);
    ST1->setText(NewMode);
    setNumber(*first);
    DateTimePicker1->setDate(QDate::currentDate());
    jsr->clear();
    resetForNextBill();
    // A new bill starts at the salesperson. afterCheckout() instead keeps the salesperson and date
    // and starts at the card.
    jsr->setFocus();
}

void TFtjxsd1::hybmChange()
{
    const SalesBill::Member m = SalesBill::lookupMember(*DM1, hybm->text());
    if (m.found) {
        hymc->setText(m.mc);
        ztbj->setText(m.ztbj);
        dj->setText(m.dj);
        zk->setText(m.zk.toString());
        dhdz->setText(m.dhdz);
        zjf->setText(m.zjf.toString());
    } else {
        hymc->clear();
        ztbj->clear();
        dj->clear();
        dhdz->clear();
        zk->setText(u"1"_s);
        zjf->setText(u"0"_s);
    }
    // Repricing uses the zk and dj just written. When the lines are closed or there are none,
    // there is nothing to reprice.
    if (DM1->AQxsc1->isOpen() && !DM1->AQxsc1->isEmpty()) {
        SalesBill::repriceLines(*DM1, number(zk), dj->text());
        recomputeTotals();
    }
}

void TFtjxsd1::txmChange()
{
    // Runs on every keystroke in txm. Only an exact match fills ppgg and the hidden holders;
    // otherwise they are cleared.
    const SalesBill::Goods g = SalesBill::lookupGoods(*DM1, txm->text());
    if (g.found) {
        ppgg->setText(g.ppgg);
        dw->setText(g.dw);
        zkbj->setText(g.zkbj);
        yjg->setText(g.yjg.toString());
        cbjg->setText(g.cbjg.toString());
        jfjs->setText(g.jfjs.toString());
    } else {
        ppgg->clear();
        dw->clear();
        zkbj->clear();
        yjg->setText(u"0"_s);
        cbjg->setText(u"0"_s);
        jfjs->setText(u"0"_s);
    }
}

// The member checks before goods, and before saving: a member, and a card that may be used.
bool TFtjxsd1::txmEnter()
{
    if (hymc->text().trimmed().isEmpty()) {
        hybm->setFocus();
        Msg::info(u"会员不可为空！"_s);
        return false;
    }
    // ztbj is trimmed before the comparison, so spaces around the status do not hide a blocked
    // card.
    if (ztbj->text().trimmed() == SalesBill::CardBlocked) {
        hybm->setFocus();
        Msg::info(u"该会员卡不可用！"_s);
        return false;
    }
    return true;
}

void TFtjxsd1::SpeedButton1Click()
{
    // The picker is tagged tjxs, so its choice is written into this window's jsr through the
    // receiver registered in the constructor. The picker lives on the stack and is gone when
    // Modal::run returns.
    TFyg2 picker(this);
    picker.setTag(u"tjxs"_s);
    Modal::run(&picker);
}

void TFtjxsd1::SpeedButton2Click()
{
    TFkh2 picker(this);
    picker.setTag(u"tjxs"_s);
    Modal::run(&picker);
}

void TFtjxsd1::SpeedButton3Click()
{
    if (!txmEnter())
        return;
    // The goods picker works beside this window and adds its lines through the SalesLineSink
    // methods below, not through SB1Click().
    TFsp3::openWindow();
}

// These read the fields when called, so after a member change, the picker's later lines get the
// new discount and level.
QString TFtjxsd1::billNumber() const { return dh->text(); }
Decimal TFtjxsd1::memberDiscount() const { return number(zk); }
QString TFtjxsd1::memberLevel() const { return dj->text(); }

void TFtjxsd1::SB1Click()
{
    if (!tablesOpen())
        return;
    // ppgg is filled only when txmChange() found the code, so an empty name means the code matched
    // no goods.
    if (ppgg->text().trimmed().isEmpty()) {
        Msg::info(u"商品不可为空！"_s);
        txm->setFocus();
        return;
    }
    SalesBill::Goods g;
    g.found = true;
    g.txm = txm->text();
    g.ppgg = ppgg->text();
    g.dw = dw->text();
    g.zkbj = zkbj->text();
    g.yjg = number(yjg);
    g.cbjg = number(cbjg);
    g.jfjs = number(jfjs);
    // The line is priced with the current zk and dj. Then the goods row is cleared and focus
    // returns to txm for the next code.
    SalesBill::appendLine(*DM1, dh->text(), g, number(zk), dj->text());
    clearGoodsFields();
    txm->setFocus();
    recomputeTotals();
}

void TFtjxsd1::SB2Click()
{
    if (!tablesOpen())
        return;
    if (DM1->AQxsc1->isEmpty()) {
        Msg::warning(u"没有明细可删除！"_s);
        return;
    }
    if (!Msg::confirm(u"确定要删除此明细么？"_s))
        return;
    SalesBill::deleteLine(*DM1, mode(), dh->text());
    recomputeTotals();
}

void TFtjxsd1::changeLineDialog(const QString &caption, const QString &modeFlag)
{
    if (!tablesOpen())
        return;
    // With no lines there is no current row to fill the dialog from.
    if (DM1->AQxsc1->isEmpty()) {
        Msg::warning(u"没有明细可修改！"_s);
        return;
    }
    TFxgxsmx1 dlg(this);
    dlg.setWindowTitle(caption);
    dlg.ST1->setText(modeFlag);
    Dataset *c = DM1->AQxsc1;
    // The dialog is filled from the current row of AQxsc1.
    dlg.fill(c->text(u"txm"_s), c->text(u"ppgg"_s), c->text(u"sl"_s), c->text(u"jg"_s), c->text(u"je"_s));
    Modal::run(&dlg);
}

// SB3 and SB4 open the same dialog; only the caption and the flag put into its ST1 differ.
void TFtjxsd1::SB3Click() { changeLineDialog(u"修改销售数量"_s, u"xgsl"_s); }

void TFtjxsd1::SB4Click() { changeLineDialog(u"修改销售单价"_s, u"xgjg"_s); }

void TFtjxsd1::BB2Click()
{
    TFxzxs1 dlg(this);
    // Both picker edits start empty. The chosen bill comes back to this window through
    // loadHeldBill().
    dlg.Edit1->clear();
    dlg.Edit2->clear();
    Modal::run(&dlg);
}

void TFtjxsd1::loadHeldBill()
{
    // The header is read from the current row of AQxsz1, so the picker must have positioned that
    // row before calling this.
    Dataset *z = DM1->AQxsz1;
    // Leaving the bill under edit abandons what it did not save, as closing does.
    SalesBill::settlePending(*DM1);
    setWindowTitle(u"修改销售出库单"_s);
    ST1->setText(ModifyMode);
    dh->setText(z->text(u"dh"_s));
    DateTimePicker1->setDate(QDate::fromString(z->text(u"rq"_s), u"yyyy-MM-dd"_s));
    jsr->setText(z->text(u"jsr"_s));
    // The held bill keeps the prices it was saved with (a price changed by hand included):
    // the member is looked up while no lines are shown, and the lines come after.
    DM1->AQxsc1->close();
    // This is the same textChanged check as in resetForNextBill(). Because the lines are closed at
    // this point, hybmChange() only fills the member fields and reprices nothing.
    if (hybm->text() == z->text(u"hybm"_s))
        hybmChange();
    else
        hybm->setText(z->text(u"hybm"_s));
    SalesBill::openHeldLines(*DM1, dh->text());
    // These are set after the lookup and the lines, so the saved name and totals replace whatever
    // hybmChange() wrote.
    hymc->setText(z->text(u"hymc"_s));
    bcjf->setText(z->text(u"bcjf"_s));
    bz->setText(z->text(u"bz"_s));
    E1->setText(z->text(u"hjsl"_s));
    E2->setText(z->text(u"hjje"_s));
}

bool TFtjxsd1::checksBeforeSaving()
{
    if (!tablesOpen())
        return false;
    // The checks stop at the first failure. For example, a bill with no salesperson and no lines
    // shows only the salesperson message.
    if (jsr->text().trimmed().isEmpty()) {
        Msg::info(u"业务员不可为空！"_s);
        jsr->setFocus();
        return false;
    }
    if (!txmEnter())
        return false;
    if (DM1->AQxsc1->isEmpty()) {
        Msg::info(u"明细不可为空！"_s);
        return false;
    }
    return true;
}

void TFtjxsd1::BB5Click()
{
    // The lines are reclaimed first, so the emptiness check and the save refer to this bill's
    // lines.
    ownLines();
    if (!checksBeforeSaving())
        return;
    const Mode m = mode();
    // hold returns the number the bill was stored under, which can differ from the one shown, and
    // dh takes it.
    dh->setText(SalesBill::hold(*DM1, m, header(), QDate::currentDate()));
    afterCheckout(m);
}

void TFtjxsd1::afterCheckout(Mode m)
{
    // A held bill that has been saved again ends its modify session, and the window starts a fresh
    // bill. In new mode the next number follows, while the salesperson and date stay.
    if (m == Mode::Modify) {
        newClick();
        return;
    }
    if (!nextBillNumber())
        return;
    resetForNextBill();
    focusCard();
}

void TFtjxsd1::BB4Click()
{
    ownLines();
    if (!checksBeforeSaving())
        return;
    const Mode m = mode();
    TFzhaoling1 dlg(this);
    dlg.fillFrom(this);
    // The window moves on only when the dialog is accepted and reports settled(). Otherwise the
    // bill stays on screen for another try.
    if (Modal::run(&dlg) == QDialog::Accepted && dlg.settled())
        afterCheckout(m);
}

void TFtjxsd1::BB6Click() { close(); }

void TFtjxsd1::FormClose()
{
    // FormClose can be reached more than once; only the first call does the work. m_closing is set
    // before settling, so the activation handler from FormShow does nothing from here on.
    if (m_closing)
        return;
    m_closing = true;
    SalesBill::settlePending(*DM1);
    DM1->AQxsc1->close();
    // The goods picker adds its lines to this bill, so it is closed together with the window.
    if (Fsp3)
        Fsp3->close();
}
