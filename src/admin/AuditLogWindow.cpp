/*
 * The administrator's audit-trail list and its query dialog. The window owns a dataset on czrz
 * built by trail(). FormShow loads today's records into that dataset. The toolbar opens the query
 * dialog, prints through one shared list layout, exports the grid or closes the window. The dialog
 * turns its date range, operator, table and bill number into a Query, reopens the window's dataset
 * with it and refreshes the count. openWindow refuses anyone but an administrator and otherwise
 * shows the window through the auditLogWindow pointer.
 */
#include "AuditLogWindow.h"
#include "admin/logic/Session.h"
#include "data/DataModule.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "data/Schema.h"
#include "print/GridExport.h"
#include "print/ListLayout.h"
#include "ui/Conditions.h"
#include "ui/DbGrid.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

// The window that openWindow shows; being a QPointer, it reads null again once that window is
// deleted.
QPointer<AuditLogWindow> auditLogWindow;

namespace {
// The audited tables as the window names them.
const QList<QPair<QString, QString>> &tableNames()
{
    // Order matters: the query dialog lists these captions in this order after "全部", so combo
    // index n is entry n-1. The first of each pair is the bm value the trail stores for that
    // table.
    static const QList<QPair<QString, QString>> names{
        {u"sp"_s, u"商品"_s},         {u"kh"_s, u"会员"_s},           {u"xsglz"_s, u"销售单"_s},
        {u"xsglc"_s, u"销售单商品"_s}, {u"xsfx"_s, u"销售明细"_s},     {u"cgfx"_s, u"采购"_s},
        {u"rkfx"_s, u"其他入库"_s},   {u"ckfx"_s, u"其他出库"_s},     {u"duihuan"_s, u"积分兑换"_s},
        {u"zp"_s, u"赠品"_s},         {u"ysfx"_s, u"应收欠款"_s},     {u"skfx"_s, u"顾客还款"_s},
        {u"yffx"_s, u"应付欠款"_s},   {u"fkfx"_s, u"本店还款"_s},     {u"szfx"_s, u"其他收支"_s},
        {u"yhsz"_s, u"操作员"_s},     {u"quanxian"_s, u"权限"_s}};
    return names;
}
} // namespace

namespace {
// The trail is read by this window only: its dataset and model are its own.
Dataset *trail()
{
    // Parented to DM1 rather than to the window, so the window's destructor has to hand it to
    // deleteLater itself.
    auto *ds = new Dataset(&DM1->connection, u"AQczrz1"_s, DM1);
    // Only a starting statement: FormShow and the query dialog reopen the dataset with their own
    // queries.
    ds->setSql(u"select*from czrz"_s);
    return ds;
}

ListLayout *printLayout()
{
    // Built on first use and shared by every print; parented to qApp so it outlives the window,
    // and rebuilt if it was ever deleted.
    static QPointer<ListLayout> layout;
    if (!layout) {
        constexpr auto Text = ListLayout::Text;
        constexpr auto Code = ListLayout::Code;
        constexpr auto col = &ListLayout::column;
        layout = new ListLayout(u"TFdyczrz1"_s,
                                {.title = u"操作日志"_s,
                                 .columns = {col(1, u"时间"_s, u"sj"_s, 34, Code), col(2, u"操作员"_s, u"czy"_s, 22, Text),
                                             col(3, u"数据表"_s, u"bm"_s, 14, Code), col(4, u"操作"_s, u"cz"_s, 10, Code),
                                             col(5, u"单号"_s, u"dh"_s, 30, Code), col(6, u"内容"_s, u"nr"_s, 80, Text)}},
                                qApp);
    }
    return layout;
}
} // namespace

// Builds the trail first and passes it to the private constructor, so the same pointer reaches
// both ListWindow and m_trail.
AuditLogWindow::AuditLogWindow(QWidget *parent) : AuditLogWindow(trail(), parent) {}

// The model is parented to the dataset, so it is deleted along with it.
AuditLogWindow::AuditLogWindow(Dataset *ds, QWidget *parent)
    : ListWindow(u"TFczrz1"_s, u"操作日志"_s, ds, new DatasetModel(ds, ds), parent), m_trail(ds)
{
    queryButton = addTool(u"SB77"_s, u"查询"_s, [this] {
        AuditLogQueryDialog d(this);
        Modal::run(&d);
    });
    // Prints whatever the dataset holds now, whether that came from FormShow or from the last
    // query.
    printButton = addTool(u"SB88"_s, u"打印"_s, [this] { printList(printLayout(), {.dataset = dataset()}); });
    exportButton = addTool(u"SB99"_s, u"导出"_s, [this] { exportList(grid); });
    closeButton = addTool(u"SB100"_s, u"关闭"_s, [this] { close(); });
    const auto centre = Qt::AlignCenter;
    grid->addColumn(u"sj"_s, u"时间"_s, 140, centre);
    grid->addColumn(u"czy"_s, u"操作员"_s, 90);
    grid->addColumn(u"gt"_s, u"收银台"_s, 110);
    grid->addColumn(u"bm"_s, u"数据表"_s, 60, centre);
    grid->addColumn(u"cz"_s, u"操作"_s, 45, centre);
    grid->addColumn(u"jz"_s, u"行号"_s, 50, centre);
    grid->addColumn(u"dh"_s, u"单号"_s, 120, centre);
    grid->addColumn(u"nr"_s, u"内容（原值 → 新值）"_s, 420);
    // The third panel's note about today's records is cleared by the query dialog once another
    // filter is in force.
    setStatusPanels({u"记录数："_s, u"0"_s, u"默认显示当天的记录"_s}, {63, 80, 0});
    setCloseButton(closeButton);
    resize(1000, 520);
}

// The dataset is not a child of the window, so it would outlive it without this.
AuditLogWindow::~AuditLogWindow() { m_trail->deleteLater(); }

void AuditLogWindow::openWindow()
{
    // Checked before the window is created, so a non-administrator never gets one.
    if (!Session::current().isAdministrator()) {
        Msg::warning(u"对不起，只有系统管理员可以查看操作日志！"_s);
        return;
    }
    showSingle(auditLogWindow);
}

void AuditLogWindow::FormShow()
{
    // Records from the start of today onwards, ordered by id, so the newest come last.
    dataset()->reopen(Query({u"SELECT * FROM czrz"_s, u"where sj >= ?"_s, u"order by id"_s},
                            {Conditions::date(QDate::currentDate())}));
    showCount();
}

AuditLogQueryDialog::AuditLogQueryDialog(AuditLogWindow *list) : QueryDialog(list, u"TFcxczrz1"_s), m_list(list)
{
    dates = DatePair::rangeRow(this, fields());
    operatorEdit = addEdit(u"操作员"_s, u"Edit1"_s);
    tableCombo = new QComboBox(this);
    tableCombo->setObjectName(u"ComboBox1"_s);
    tableCombo->addItems(tableCaptions());
    addField(u"数据表"_s, tableCombo);
    billNumberEdit = addEdit(u"单号"_s, u"Edit2"_s);
    onEnter(operatorEdit, [this] { tableCombo->setFocus(); });
    onEnter(tableCombo, [this] { billNumberEdit->setFocus(); });
    onEnter(billNumberEdit, [this] { queryButton->click(); });
}

QStringList AuditLogQueryDialog::tableCaptions()
{
    QStringList out{u"全部"_s};
    for (const auto &[table, caption] : tableNames())
        out << caption;
    return out;
}

void AuditLogQueryDialog::showEvent(QShowEvent *e)
{
    QueryDialog::showEvent(e);
    // Every showing starts over: dates unticked (so no date condition), the range preset to last
    // month, the other boxes empty and the table set to "全部".
    dates.box->setChecked(false);
    DatePair::lastMonth(dates.from, dates.to);
    operatorEdit->clear();
    billNumberEdit->clear();
    tableCombo->setCurrentIndex(0);
    operatorEdit->setFocus();
}

Query AuditLogQueryDialog::statement() const
{
    Conditions c;
    if (dates.box->isChecked()) {
        // sj holds the time of day after the date: the last day counts up to its end.
        c.dateFrom(u"sj"_s, dates.from->date());
        // The upper bound is the day after the chosen end date. A range ending on the 31st
        // therefore gives sj < the 1st of the next month, which keeps rows from any time on the
        // 31st.
        c.raw(u"sj<?"_s, {Conditions::date(dates.to->date().addDays(1))});
    }
    c.equalsIfAny(u"czy"_s, operatorEdit->text().trimmed());
    if (tableCombo->currentIndex() > 0)
        c.equals(u"bm"_s, tableNames().value(tableCombo->currentIndex() - 1).first);
    c.likeIfAny(u"dh"_s, billNumberEdit->text());
    return c.query({u"SELECT * FROM czrz"_s}, {u"order by id"_s});
}

void AuditLogQueryDialog::query()
{
    m_list->dataset()->reopen(statement());
    m_list->showCount();
    // Clears the "today" note, since the rows now follow the query instead.
    m_list->setPanelText(2, QString());
    accept();
}
