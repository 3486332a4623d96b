/*
 * Defines the fixed set of A4 list reports and prints a dataset through one of them. Each
 * `ListLayout` builds a `Report` from its `Design`: a page header for the title, a framed column
 * header, one framed detail row per record, a page number footer, and a summary band for up to
 * three totals. `createListLayouts` makes one layout per `layouts()` entry, stores it in its
 * global pointer and in the registry, and `installListOutput` hands these functions to
 * `ListOutput`. A print goes through `printList`, which checks the dataset. `fillList` then resets
 * the shared layout to its design and applies the job's title, field and title overrides, grouping
 * visibility and totals before the preview.
 */
#include "ListLayout.h"
#include "Report.h"
#include "PrintPreviewWindow.h"
#include "data/Dataset.h"
#include "GridExport.h"
#include "data/DataModule.h"
#include "ui/Msg.h"

using namespace Qt::StringLiterals;

namespace {
constexpr qreal Width = 190;       // A4 less two 10 mm margins
// The band heights below are in millimetres, like the widths.
constexpr qreal HeaderHeight = 9.3;
constexpr qreal ColumnsHeight = 7.9;
constexpr qreal DetailHeight = 6.1;
constexpr qreal FooterHeight = 5.3;
constexpr qreal SummaryHeight = 6.6;
constexpr qreal Pad = 1.0;          // text kept off the separators

// The list is a function-local static, so it exists on first use. It holds plain pointers, which
// the destructor removes.
QList<ListLayout *> &registry()
{
    static QList<ListLayout *> all;
    return all;
}
} // namespace

// `n` is the design's column number, not its position. The statistics layouts jump from 4 to 6 so
// that their grouping column is always `QRL6`/`QRD6`, the names jobs and `grouping` refer to.
ListLayout::Column ListLayout::column(int n, const QString &title, const QString &field, qreal width, Qt::Alignment align)
{
    return {u"QRL%1"_s.arg(n), u"QRD%1"_s.arg(n), title, field, width, align};
}

ListLayout::ListLayout(const QString &name, const Design &design, QObject *parent)
    : QObject(parent), m_design(design)
{
    setObjectName(name);
    report = new Report(this);
    report->setObjectName(u"Report1"_s);
    // The 10 mm side margins leave the 190 mm `Width` that the columns fill.
    report->setPage(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10));

    ReportBand &head = report->band(ReportBand::PageHeader).setHeight(HeaderHeight);
    QRLdw = &head.label(u"QRLdw"_s, {0, 0, Width, HeaderHeight}, {}, Qt::AlignCenter);
    QRLdw->setFont(Report::songti(14, true));

    ReportBand &cols = report->band(ReportBand::ColumnHeader).setHeight(ColumnsHeight);
    cols.setFont(Report::songti(10));
    ReportBand &detail = report->band(ReportBand::Detail).setHeight(DetailHeight);
    detail.setFont(Report::songti(10));
    cols.frame({0, 0, Width, ColumnsHeight});
    // The detail frame has no top line. The line above a row is the previous row's bottom or the
    // column header's frame.
    detail.frame({0, 0, Width, DetailHeight}, ReportItem::Bottom | ReportItem::Left | ReportItem::Right);
    // `lefts` keeps each column's left edge, so the totals can be placed under their columns.
    QList<qreal> lefts;
    qreal x = 0;
    for (int i = 0; i < design.columns.size(); ++i) {
        const Column &c = design.columns[i];
        lefts << x;
        // Separators go only between columns, because the frames already draw the outer edges.
        if (i > 0) {
            cols.vline(x, 0, ColumnsHeight);
            detail.vline(x, 0, DetailHeight);
        }
        // Titles and data are inset by `Pad` on both sides, so a 30 mm column holds 28 mm of text.
        cols.label(c.label, {x + Pad, 0, c.width - 2 * Pad, ColumnsHeight}, c.title, Qt::AlignCenter);
        detail.data(c.data, {x + Pad, 0, c.width - 2 * Pad, DetailHeight}, c.field, c.align);
        x += c.width;
    }

    ReportBand &foot = report->band(ReportBand::PageFooter).setHeight(FooterHeight);
    foot.setFont(Report::songti(9));
    foot.pageNumber(u"RpSysData1"_s, {Width - 40, 0, 40, FooterHeight}, u"（%1"_s);

    // The summary band exists only when there are totals. The first column's cell carries
    // `summaryText`, and each total is right-aligned under the column it names. For the stock
    // list, `{3, 5}` puts e1 under 库存数量 and e2 under 库存金额.
    if (!design.totals.isEmpty()) {
        ReportBand &sum = report->band(ReportBand::Summary).setHeight(SummaryHeight);
        sum.setFont(Report::songti(10));
        const Column &first = design.columns.first();
        sum.label(u"QRLzj"_s, {Pad, 0, first.width - 2 * Pad, SummaryHeight}, design.summaryText, Qt::AlignCenter);
        ReportItem **targets[] = {&e1, &e2, &e3};
        // At most three totals are placed. Further indexes in `totals` are ignored.
        for (int t = 0; t < design.totals.size() && t < 3; ++t) {
            int c = design.totals[t];
            *targets[t] = &sum.label(u"e%1"_s.arg(t + 1),
                                   {lefts[c] + Pad, 0, design.columns[c].width - 2 * Pad, SummaryHeight}, {},
                                   Qt::AlignRight);
        }
    }
    // `ownPreview` sends the preview to `PrintPreviewWindow::showReport`. Otherwise the report
    // engine's own preview is used.
    if (design.ownPreview)
        report->setPreviewHook(&PrintPreviewWindow::showReport);
}

// Leaving the registry here keeps `listLayouts()` from handing out a deleted layout.
ListLayout::~ListLayout() { registry().removeAll(this); }

ReportItem *ListLayout::element(const QString &name) const { return report->item(name); }

// Layouts are shared by several windows, so each print first undoes the last job's changes to
// titles, fields, colours, totals and the heading. The stock-lines layout, for example, prints
// both purchases and sales details.
void ListLayout::restoreDesign()
{
    for (const Column &c : m_design.columns) {
        if (ReportItem *l = element(c.label))
            l->setText(c.title);
        if (ReportItem *d = element(c.data))
            d->setField(c.field).setColor(Qt::black);
    }
    for (ReportItem *e : {e1, e2, e3})
        if (e)
            e->setText({});
    QRLdw->setText({});
    report->setDataset(nullptr);
}

// The heading is the shop's `mcdy` text followed by the job's title, or the design's title when
// the job gives none. Without `DM1` or its shop info, the heading is the title alone.
void fillList(ListLayout *layout, const ListPrint &job)
{
    layout->restoreDesign();
    QString shop;
    if (DM1 && DM1->shopInfo) {
        if (!DM1->shopInfo->isOpen())
            DM1->shopInfo->open();
        shop = DM1->shopInfo->text(u"mcdy"_s);
    }
    layout->QRLdw->setText(shop + (job.title.isEmpty() ? layout->design().title : job.title));
    layout->report->setDataset(job.dataset);
    // Keys are item names, such as `QRD3`, and the values are the fields those items print. Names
    // with no item are skipped, as they are for titles below.
    for (auto it = job.fields.begin(); it != job.fields.end(); ++it)
        if (ReportItem *d = layout->element(it.key()))
            d->setField(it.value());
    for (auto it = job.titles.begin(); it != job.titles.end(); ++it)
        if (ReportItem *l = layout->element(it.key()))
            l->setText(it.value());
    const QString grouping = layout->design().grouping;
    // Only the column whose data item matches `grouping` is affected. When shown, it may get a new
    // title. When hidden, its title is cleared and its data is printed white, but the column keeps
    // its width.
    if (!grouping.isEmpty()) {
        for (const auto &c : layout->design().columns) {
            if (c.data != grouping)
                continue;
            ReportItem *title = layout->element(c.label);
            ReportItem *text = layout->element(c.data);
            if (job.groupingShown) {
                if (!job.groupingTitle.isEmpty())
                    title->setText(job.groupingTitle);
            } else {
                title->setText({});
                text->setColor(Qt::white);   // prints nothing on the white paper
            }
        }
    }
    // The job's totals fill e1 to e3 in order. A total without an item is skipped.
    ReportItem *totals[] = {layout->e1, layout->e2, layout->e3};
    for (int i = 0; i < 3 && i < job.totals.size(); ++i)
        if (totals[i])
            totals[i]->setText(job.totals[i]);
    layout->report->setTitle(u"打印预览"_s);
}

// A closed, missing or empty dataset gets the job's warning and returns false, leaving the layout
// untouched.
bool printList(ListLayout *layout, const ListPrint &job)
{
    if (!job.dataset || !job.dataset->isOpen()) {
        Msg::warning(job.notOpenText);
        return false;
    }
    if (job.dataset->isEmpty()) {
        Msg::warning(job.emptyText);
        return false;
    }
    fillList(layout, job);
    layout->report->preview();
    return true;
}

// `QPointer` clears itself when its layout is deleted, which lets `createListLayouts` build that
// layout again.
QPointer<ListLayout> supplierListLayout, memberListLayout, giftListLayout, goodsListLayout, stockViewLayout, pointsExchangeLayout, stockLinesLayout, debtsLayout, repaymentsLayout, incomeExpenseLayout,
    salesBillListLayout, purchaseStatisticsLayout, salesStatisticsLayout, commissionLayout;

namespace {
// `global` points at the variable the new layout is stored in.
struct Layout {
    QPointer<ListLayout> *global;
    QString name;
    ListLayout::Design design;
};

// Each list layout: its title, its columns (190 mm in all), the columns under which the
// totals print and what the summary reads.
QList<Layout> layouts()
{
    // These short aliases keep the table below readable.
    constexpr auto Text = ListLayout::Text;
    constexpr auto Code = ListLayout::Code;
    constexpr auto Number = ListLayout::Number;
    constexpr auto col = &ListLayout::column;
    return {
        // The suppliers list.
        {&supplierListLayout, u"TFdyghs1"_s,
         {.title = u"厂商信息表"_s,
          .columns = {col(1, u"名称"_s, u"mc"_s, 55, Text),
                      col(2, u"联系人"_s, u"lxr"_s, 30, Text),
                      col(3, u"联系方式"_s, u"lxdh"_s, 40, Code),
                      col(4, u"联系地址"_s, u"lxdz"_s, 65, Text)}}},
        // The members list and the birthday reminders.
        {&memberListLayout, u"TFdykh1"_s,
         {.title = u"会员信息表"_s,
          .columns = {col(1, u"卡号"_s, u"bm"_s, 30, Code),
                      col(2, u"姓名"_s, u"mc"_s, 40, Text),
                      col(3, u"性别"_s, u"xb"_s, 18, Code),
                      col(4, u"等级"_s, u"dj"_s, 32, Text),
                      col(5, u"折扣"_s, u"zk"_s, 20, Number),
                      col(6, u"联系方式"_s, u"lxdh"_s, 50, Code)}}},
        // The gifts list; the current stock prints through it without stock prices (titles QRL2 "商品名称", QRL5 "销售单价", fields txm, ppgg, dw, kcsl, xj).
        {&giftListLayout, u"TFdyzp1"_s,
         {.title = u"赠品库存表"_s,
          .columns = {col(1, u"编码"_s, u"txm"_s, 38, Code),
                      col(2, u"赠品名称"_s, u"ppgg"_s, 70, Text),
                      col(3, u"单位"_s, u"dw"_s, 20, Code),
                      col(4, u"库存数量"_s, u"sl"_s, 30, Number),
                      col(5, u"所需积分"_s, u"jfjs"_s, 32, Number)},
          .totals = {3},
          .summaryText = u"总计"_s}},
        // The goods list.
        {&goodsListLayout, u"TFdysp1"_s,
         {.title = u"商品价格表"_s,
          .columns = {col(1, u"编码"_s, u"txm"_s, 38, Code),
                      col(2, u"类别"_s, u"lb"_s, 30, Text),
                      col(3, u"商品名称"_s, u"ppgg"_s, 72, Text),
                      col(4, u"单位"_s, u"dw"_s, 20, Code),
                      col(5, u"销售单价"_s, u"xj"_s, 30, Number)}}},
        // The current stock with stock prices.
        {&stockViewLayout, u"TFdykc1"_s,
         {.title = u"商品库存表"_s,
          .columns = {col(1, u"编码"_s, u"txm"_s, 36, Code),
                      col(2, u"商品名称"_s, u"ppgg"_s, 62, Text),
                      col(3, u"单位"_s, u"dw"_s, 16, Code),
                      col(4, u"库存数量"_s, u"kcsl"_s, 24, Number),
                      col(5, u"库存单价"_s, u"kcjg"_s, 24, Number),
                      col(6, u"库存金额"_s, u"kcje"_s, 28, Number)},
          .totals = {3, 5},
          .summaryText = u"总计"_s}},
        // The points exchanges.
        {&pointsExchangeLayout, u"TFdydui1"_s,
         {.title = u"兑换赠品明细表"_s,
          .columns = {col(1, u"日期"_s, u"rq"_s, 24, Code),
                      col(2, u"编码"_s, u"txm"_s, 32, Code),
                      col(3, u"赠品名称"_s, u"ppgg"_s, 46, Text),
                      col(4, u"单位"_s, u"dw"_s, 14, Code),
                      col(5, u"数量"_s, u"sl"_s, 18, Number),
                      col(6, u"会员卡号"_s, u"hybm"_s, 24, Code),
                      col(7, u"会员姓名"_s, u"hymc"_s, 32, Text)},
          .totals = {4},
          .summaryText = u"总计"_s}},
        // Purchases "采购明细表", other stock-in "其他入库明细表", other stock-out "其他出库明细表" and sales details "销售明细表".
        {&stockLinesLayout, u"TFdycgfx1"_s,
         {.title = u"采购明细表"_s,
          .columns = {col(1, u"日期"_s, u"rq"_s, 24, Code),
                      col(2, u"编码"_s, u"txm"_s, 34, Code),
                      col(3, u"商品名称"_s, u"ppgg"_s, 58, Text),
                      col(4, u"单位"_s, u"dw"_s, 14, Code),
                      col(5, u"数量"_s, u"sl"_s, 18, Number),
                      col(6, u"单价"_s, u"jg"_s, 20, Number),
                      col(7, u"金额"_s, u"je"_s, 22, Number)},
          .totals = {4, 6},
          .summaryText = u"总计"_s}},
        // Payables "采购应付明细表"; receivables "销售应收明细表" with QRL3 "顾客" ← hymc and QRL4 "应收款".
        {&debtsLayout, u"TFdyyffx1"_s,
         {.title = u"采购应付明细表"_s,
          .columns = {col(1, u"日期"_s, u"rq"_s, 26, Code),
                      col(2, u"单号"_s, u"dh"_s, 40, Code),
                      col(3, u"厂商"_s, u"ghs"_s, 54, Text),
                      col(4, u"经办人"_s, u"jsr"_s, 30, Text),
                      col(5, u"应付款"_s, u"qk"_s, 40, Number)},
          .totals = {4},
          .summaryText = u"总计"_s}},
        // The shop's repayments "采购付款明细表"; the customers' repayments "销售收款明细表" with QRL3 "顾客" ← hymc and QRL4 "收款".
        {&repaymentsLayout, u"TFdyfkfx1"_s,
         {.title = u"采购付款明细表"_s,
          .columns = {col(1, u"日期"_s, u"rq"_s, 26, Code),
                      col(2, u"单号"_s, u"dh"_s, 40, Code),
                      col(3, u"厂商"_s, u"ghs"_s, 54, Text),
                      col(4, u"经办人"_s, u"jsr"_s, 30, Text),
                      col(5, u"付款"_s, u"je"_s, 40, Number)},
          .totals = {4},
          .summaryText = u"总计"_s}},
        // Other income and expenses.
        {&incomeExpenseLayout, u"TFdyszfx1"_s,
         {.title = u"其他收支明细表"_s,
          .columns = {col(1, u"日期"_s, u"rq"_s, 26, Code),
                      col(2, u"类别"_s, u"lb"_s, 30, Text),
                      col(3, u"项目"_s, u"xm"_s, 44, Text),
                      col(4, u"收入额"_s, u"se"_s, 30, Number),
                      col(5, u"支出额"_s, u"ze"_s, 30, Number),
                      col(6, u"经办人"_s, u"jsr"_s, 30, Text)},
          .totals = {3, 4},
          .summaryText = u"总计"_s}},
        // The sales bills.
        {&salesBillListLayout, u"TFdyxsgl1"_s,
         {.title = u"销售单据明细表"_s,
          .columns = {col(1, u"日期"_s, u"rq"_s, 26, Code),
                      col(2, u"单号"_s, u"dh"_s, 40, Code),
                      col(3, u"会员卡号"_s, u"hybm"_s, 28, Code),
                      col(4, u"会员姓名"_s, u"hymc"_s, 36, Text),
                      col(5, u"合计数量"_s, u"hjsl"_s, 28, Number),
                      col(6, u"合计金额"_s, u"hjje"_s, 32, Number)},
          .totals = {4, 5},
          .summaryText = u"总计"_s}},
        // The purchase statistics; the grouping column QRL6/QRD6 prints only when the window's grid shows it.
        {&purchaseStatisticsLayout, u"TFdycgtj1"_s,
         {.title = u"采购统计表"_s,
          .columns = {col(1, u"商品名称"_s, u"ppgg"_s, 70, Text),
                      col(2, u"单位"_s, u"dw"_s, 20, Code),
                      col(3, u"采购数量"_s, u"zsl"_s, 30, Number),
                      col(4, u"采购金额"_s, u"zje"_s, 35, Number),
                      col(6, u"分组"_s, u"fenzu"_s, 35, Text)},
          .totals = {2, 3},
          .summaryText = u"总　　计"_s,
          .grouping = u"QRD6"_s}},
        // The sales statistics; the grouping column QRL6/QRD6 prints only when the window's grid shows it. Shown in the engine's plain preview.
        {&salesStatisticsLayout, u"TFdyxstj1"_s,
         {.title = u"销售统计表"_s,
          .columns = {col(1, u"商品名称"_s, u"ppgg"_s, 70, Text),
                      col(2, u"单位"_s, u"dw"_s, 20, Code),
                      col(3, u"销售数量"_s, u"zsl"_s, 30, Number),
                      col(4, u"销售金额"_s, u"zje"_s, 35, Number),
                      col(6, u"分组"_s, u"fenzu"_s, 35, Text)},
          .totals = {2, 3},
          .summaryText = u"总　　计"_s,
          .grouping = u"QRD6"_s,
          .ownPreview = false}},
        // The employee commission.
        {&commissionLayout, u"TFdyxstj2"_s,
         {.title = u"员工提成表"_s,
          .columns = {col(1, u"员工"_s, u"yuangong"_s, 55, Text),
                      col(2, u"销售提成额"_s, u"sltc"_s, 45, Number),
                      col(3, u"金额提成额"_s, u"jetc"_s, 45, Number),
                      col(4, u"总提成额"_s, u"ztc"_s, 45, Number)},
          .totals = {1, 2, 3},
          .summaryText = u"总计"_s}},
    };
}
} // namespace

void createListLayouts()
{
    // Layouts that already exist are skipped, so repeated calls add no duplicates to the registry.
    for (const Layout &l : layouts()) {
        if (*l.global)
            continue;
        *l.global = new ListLayout(l.name, l.design);
        registry() << *l.global;
    }
}

// Callers get a copy of the list, so changes to the registry do not alter a list already handed
// out.
QList<ListLayout *> listLayouts() { return registry(); }

void installListOutput()
{
    // From here on, `ListOutput` builds layouts, prints lists and exports grids through these
    // functions.
    ListOutput::install({.makeLayouts = createListLayouts, .print = printList, .exportGrid = exportList});
}
