/*
 * Builds the counter's fixed 812 × 523 form: a grey window fully covered by a cream panel, with
 * every control placed at absolute coordinates through placedLabel, placedEdit and two local
 * button factories. setupUi only creates and positions widgets and sets the object names they
 * keep. It wires one connection, the grid's context menu, and leaves every other connection to the
 * window that derives from CounterLayout. Five goods fields are created hidden, so the window can
 * hold the keyed goods' values without showing them. The method ends by chaining the tab order
 * from the salesperson field, through the header, member and remark fields, to the grid and the
 * code field.
 */
#include "CounterLayout.h"
#include "data/Dataset.h"
#include "ui/DbGrid.h"
#include "ui/Fonts.h"
#include "ui/Form.h"
#include "ui/GridDelegate.h"
#include <QAction>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;
using Build::placedEdit;
using Build::placedLabel;

namespace {
// The grid's cells are white (the quantity and amount columns light cyan); the grey of
// the grid shows only where there are no rows.
class CellBackground : public GridDelegate {
public:
    // The colour is fixed per delegate, so one instance can serve several columns, as the cyan one
    // does for columns 3 and 5.
    CellBackground(const QColor &c, QObject *parent) : GridDelegate(parent), m_colour(c) {}
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The fill goes first and the base paint draws over it, so the text stays visible; the
        // opposite order would paint the colour over the text.
        p->fillRect(option.rect, m_colour);
        GridDelegate::paint(p, option, index);
    }

private:
    QColor m_colour;
};

// Used for both the tool buttons and the big push buttons. With NoFocus, a click on a button does
// not take the focus from the field being keyed, so the cursor stays in the code or card field.
template <class B>
B *button(QWidget *parent, const QString &name, const QString &text, const QRect &geo, const QString &hint)
{
    auto *b = new B(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setGeometry(geo);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Auto-raise keeps the "…" pickers and the F9 … F12 keys flat until the mouse is over them.
QToolButton *tool(QWidget *parent, const QString &name, const QString &text, const QRect &geo, const QString &hint)
{
    QToolButton *b = button<QToolButton>(parent, name, text, geo, hint);
    b->setAutoRaise(true);
    return b;
}
} // namespace

void CounterLayout::setupUi(QWidget *w)
{
    // This size equals the panel's geometry below, so the cream panel covers the whole window.
    w->setFixedSize(812, 523);
    w->setAutoFillBackground(true);
    QPalette grey = w->palette();
    grey.setColor(QPalette::Window, QColor(212, 208, 200));
    w->setPalette(grey);
    // Every control below is a child of this panel, named p for short.
    panel = new QWidget(w);
    panel->setObjectName(u"Panel1"_s);
    panel->setGeometry(0, 0, 812, 523);
    panel->setAutoFillBackground(true);
    QPalette cream = panel->palette();
    cream.setColor(QPalette::Window, Fonts::cream());
    panel->setPalette(cream);
    QWidget *p = panel;

    // The header, member and remark rows.
    salespersonLabel = placedLabel(p, u"StaticText4"_s, u"销售员"_s, {8, 12, 46, 20});
    salespersonEdit = placedEdit(p, u"jsr"_s, {56, 10, 100, 22}, true);
    salespersonButton = tool(p, u"SpeedButton1"_s, u"…"_s, {158, 10, 22, 22}, u"选择业务员"_s);
    // The picker opens on the current date; the window later sets the bill's own date when that
    // date is valid.
    dateEdit = new QDateEdit(QDate::currentDate(), p);
    dateEdit->setObjectName(u"DateTimePicker1"_s);
    dateEdit->setDisplayFormat(u"yyyy-MM-dd"_s);
    dateEdit->setCalendarPopup(true);
    dateEdit->setToolTip(u"销售日期"_s);
    dateEdit->setGeometry(186, 10, 110, 22);
    headerFrame = new QFrame(p);
    headerFrame->setObjectName(u"Shape1"_s);
    headerFrame->setFrameShape(QFrame::Box);
    headerFrame->setGeometry(308, 4, 400, 34);
    auditLabel = placedLabel(p, u"Label1"_s, u"未审核"_s, {314, 10, 60, 22});
    auditLabel->setFont(Fonts::heiti(16));
    auditLabel->setStyleSheet(u"color: red"_s);
    // Frameless on white, the number reads as part of the boxed header drawn by headerFrame around
    // it.
    numberEdit = placedEdit(p, u"dh"_s, {380, 10, 130, 22}, true);
    numberEdit->setFrame(false);
    numberEdit->setStyleSheet(u"background: white"_s);
    modeLabel = placedLabel(p, u"ST1"_s, u"新增"_s, {516, 10, 40, 22});
    billKindLabel = placedLabel(p, u"shbj"_s, u"销售出库单"_s, {600, 8, 100, 26});
    billKindLabel->setFont(Fonts::heiti(16, true));
    cardLabel = placedLabel(p, u"StaticText1"_s, u"会员卡"_s, {8, 46, 46, 20});
    cardEdit = placedEdit(p, u"hybm"_s, {56, 44, 100, 22}, false);
    memberButton = tool(p, u"SpeedButton2"_s, u"…"_s, {158, 44, 22, 22}, u"选择会员"_s);
    memberNameEdit = placedEdit(p, u"hymc"_s, {186, 44, 100, 22}, true, u"会员姓名"_s);
    cardStatusEdit = placedEdit(p, u"ztbj"_s, {290, 44, 70, 22}, true, u"卡状态"_s);
    levelEdit = placedEdit(p, u"dj"_s, {364, 44, 100, 22}, true, u"会员等级"_s);
    discountEdit = placedEdit(p, u"zk"_s, {468, 44, 60, 22}, true, u"会员折扣"_s);
    pointsEdit = placedEdit(p, u"zjf"_s, {532, 44, 80, 22}, true, u"原积分"_s);
    remarkLabel = placedLabel(p, u"StaticText9"_s, u"备注项"_s, {8, 78, 46, 20});
    remarkEdit = placedEdit(p, u"bz"_s, {56, 76, 300, 22}, false, u"备注"_s);
    contactEdit = placedEdit(p, u"dhdz"_s, {360, 76, 252, 22}, true, u"联系地址和联系方式"_s);
    billPointsEdit = placedEdit(p, u"bcjf"_s, {616, 76, 90, 22}, true, u"本次积分"_s);

    // The lines: returns (a negative quantity) in red.
    linesGrid = new DbGrid(p, u"DBGrid1"_s);
    linesGrid->setGeometry(8, 106, 700, 338);
    linesGrid->setTitleSort(false);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // The column order fixes the indexes used below: column 3 is sl (数量) and column 5 is je (金额).
    // Inserting a column before them would move the cyan onto other columns.
    linesGrid->addColumn(u"txm"_s, u"编码"_s, 110, Qt::AlignCenter);
    linesGrid->addColumn(u"ppgg"_s, u"商品名称"_s, 230);
    linesGrid->addColumn(u"dw"_s, u"单位"_s, 50, Qt::AlignCenter);
    linesGrid->addColumn(u"sl"_s, u"数量"_s, 80, right);
    linesGrid->addColumn(u"jg"_s, u"单价"_s, 90, right);
    linesGrid->addColumn(u"je"_s, u"金额"_s, 90, right);
    // The grid's base is the same grey as the window, while the delegates paint each cell, so grey
    // shows only below the last row.
    QPalette gridPal = linesGrid->palette();
    gridPal.setColor(QPalette::Base, QColor(212, 208, 200));
    linesGrid->setPalette(gridPal);
    linesGrid->setItemDelegate(new CellBackground(Qt::white, linesGrid));
    // A single cyan delegate, owned by the grid, is shared by the quantity and amount columns and
    // overrides the white default there.
    auto *cyan = new CellBackground(QColor(222, 253, 254), linesGrid);
    linesGrid->setItemDelegateForColumn(3, cyan);
    linesGrid->setItemDelegateForColumn(5, cyan);
    // The predicate looks up the sl field by name for each row it is asked about. For example, sl
    // = -2 gives a red row, while 0 or 3 does not.
    linesGrid->setRedRows([](Dataset *ds, int row) {
        return Dataset::toDecimal(ds->valueAt(row, ds->fieldIndex(u"sl"_s))).isNegative();
    });
    linesMenu = new QMenu(linesGrid);
    linesMenu->setObjectName(u"PM1"_s);
    deleteLineAction = linesMenu->addAction(u"删除明细"_s);
    quantityAction = linesMenu->addAction(u"改数量"_s);
    priceAction = linesMenu->addAction(u"改价格"_s);
    deleteLineAction->setObjectName(u"N1"_s);
    quantityAction->setObjectName(u"N2"_s);
    priceAction->setObjectName(u"N3"_s);
    // With a custom policy the grid only emits the position. It is mapped from the viewport to the
    // screen, so the menu opens at the click.
    linesGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(linesGrid, &QWidget::customContextMenuRequested, linesMenu,
                     [this](const QPoint &pos) { linesMenu->popup(linesGrid->viewport()->mapToGlobal(pos)); });

    // The totals, the code being keyed and the line keys.
    const QFont big = Fonts::songti(15);
    quantityTotalLabel = placedLabel(p, u"StaticText5"_s, u"总数量:"_s, {8, 452, 52, 22});
    quantityTotalEdit = placedEdit(p, u"E1"_s, {60, 450, 90, 24}, true);
    amountTotalLabel = placedLabel(p, u"StaticText6"_s, u"总金额:"_s, {160, 452, 52, 22});
    amountTotalEdit = placedEdit(p, u"E2"_s, {212, 450, 120, 24}, true);
    codeLabel = placedLabel(p, u"StaticText11"_s, u"编码"_s, {8, 488, 34, 22});
    codeEdit = placedEdit(p, u"txm"_s, {44, 486, 150, 26}, false);
    goodsButton = tool(p, u"SpeedButton3"_s, u"…"_s, {196, 488, 22, 22}, u"选择商品"_s);
    goodsNameLabel = placedLabel(p, u"StaticText10"_s, u"品名"_s, {224, 488, 34, 22});
    goodsNameEdit = placedEdit(p, u"ppgg"_s, {258, 486, 230, 26}, true);
    for (QLineEdit *e : {quantityTotalEdit, amountTotalEdit, codeEdit, goodsNameEdit})
        e->setFont(big);
    // The totals and the goods name are display-only. With NoFocus, Tab and clicks pass over them,
    // and only codeEdit in this row takes the cursor.
    for (QLineEdit *e : {quantityTotalEdit, amountTotalEdit, goodsNameEdit})
        e->setFocusPolicy(Qt::NoFocus);
    quantityTotalEdit->setFrame(false);
    amountTotalEdit->setFrame(false);
    // The keyed goods' unit, discount flag and prices, kept out of sight.
    for (auto [field, name] : {std::pair{&unitEdit, u"dw"_s}, {&discountFlagEdit, u"zkbj"_s}, {&listPriceEdit, u"yjg"_s},
                               {&costEdit, u"cbjg"_s}, {&pointsBaseEdit, u"jfjs"_s}}) {
        *field = placedEdit(p, name, {0, 0, 10, 10}, true);
        (*field)->hide();
    }
    // The button text shows the function key and the tooltip names the action; the window binds F9
    // … F12 to clicks on these buttons.
    addLineButton = tool(p, u"SB1"_s, u"F9"_s, {494, 486, 52, 26}, u"增明细"_s);
    deleteLineButton = tool(p, u"SB2"_s, u"F10"_s, {548, 486, 52, 26}, u"删明细"_s);
    quantityButton = tool(p, u"SB3"_s, u"F11"_s, {602, 486, 52, 26}, u"改数量"_s);
    priceButton = tool(p, u"SB4"_s, u"F12"_s, {656, 486, 52, 26}, u"改价格"_s);

    // The big buttons on the right.
    buttonsBox = new QGroupBox(p);
    buttonsBox->setObjectName(u"GroupBox3"_s);
    buttonsBox->setGeometry(716, 4, 90, 420);
    // Each big button is 70 × 70 and starts 80 px below the previous one (14, 94, 174, 254, 334).
    // The last ends at 404, inside the box's 420 px height.
    auto big70 = [this](const QString &name, const QString &text, int y, const QString &hint) {
        return button<QPushButton>(buttonsBox, name, text, {10, y, 70, 70}, hint);
    };
    heldButton = big70(u"BB2"_s, u"取单-F5"_s, 14, u"打开挂单"_s);
    newButton = big70(u"new"_s, u"开单-F6"_s, 94, u"新增单据"_s);
    checkoutButton = big70(u"BB4"_s, u"结帐-F7"_s, 174, u"正式保存并审核，收款，过帐"_s);
    holdButton = big70(u"BB5"_s, u"挂单-F8"_s, 254, u"临时保存不审核，不收款，不过帐"_s);
    closeButton = big70(u"BB6"_s, u"关闭-ESC"_s, 334, u"关闭"_s);

    // Each neighbouring pair in this list is chained, so Tab follows exactly this order. The
    // hidden goods edits and the NoFocus totals are left out of it.
    const QList<QWidget *> tabs{salespersonEdit, dateEdit, numberEdit, cardEdit, memberNameEdit, cardStatusEdit, levelEdit, discountEdit, pointsEdit, remarkEdit, contactEdit, billPointsEdit, linesGrid, codeEdit};
    for (qsizetype i = 1; i < tabs.size(); ++i)
        QWidget::setTabOrder(tabs[i - 1], tabs[i]);
}

