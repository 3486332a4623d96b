#include "ListLayout.h"
#include "Report.h"
#include "UPreview1.h"
#include "Udycgfx1.h"
#include "Udycgtj1.h"
#include "Udydui1.h"
#include "Udyfkfx1.h"
#include "Udyghs1.h"
#include "Udykc1.h"
#include "Udykh1.h"
#include "Udysp1.h"
#include "Udyszfx1.h"
#include "Udyxsgl1.h"
#include "Udyxstj1.h"
#include "Udyxstj2.h"
#include "Udyyffx1.h"
#include "Udyzp1.h"
#include "data/Dataset.h"
#include "data/TDM1.h"
#include "ui/Msg.h"

using namespace Qt::StringLiterals;

namespace {
constexpr qreal Width = 190;       // A4 less two 10 mm margins
constexpr qreal HeaderHeight = 9.3;
constexpr qreal ColumnsHeight = 7.9;
constexpr qreal DetailHeight = 6.1;
constexpr qreal FooterHeight = 5.3;
constexpr qreal SummaryHeight = 6.6;
constexpr qreal Pad = 1.0;          // text kept off the separators

QList<TFdyList *> &registry()
{
    static QList<TFdyList *> all;
    return all;
}
} // namespace

TFdyList::Column TFdyList::column(int n, const QString &title, const QString &field, qreal width, Qt::Alignment align)
{
    return {u"QRL%1"_s.arg(n), u"QRD%1"_s.arg(n), title, field, width, align};
}

TFdyList::TFdyList(const QString &name, const Design &design, QObject *parent)
    : QObject(parent), m_design(design)
{
    setObjectName(name);
    Report1 = new Report(this);
    Report1->setObjectName(u"Report1"_s);
    Report1->setPage(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10));

    ReportBand &head = Report1->band(ReportBand::PageHeader).setHeight(HeaderHeight);
    QRLdw = &head.label(u"QRLdw"_s, {0, 0, Width, HeaderHeight}, {}, Qt::AlignCenter);
    QRLdw->setFont(Report::songti(14, true));

    ReportBand &cols = Report1->band(ReportBand::ColumnHeader).setHeight(ColumnsHeight);
    cols.setFont(Report::songti(10));
    ReportBand &detail = Report1->band(ReportBand::Detail).setHeight(DetailHeight);
    detail.setFont(Report::songti(10));
    cols.frame({0, 0, Width, ColumnsHeight});
    detail.frame({0, 0, Width, DetailHeight}, ReportItem::Bottom | ReportItem::Left | ReportItem::Right);
    QList<qreal> lefts;
    qreal x = 0;
    for (int i = 0; i < design.columns.size(); ++i) {
        const Column &c = design.columns[i];
        lefts << x;
        if (i > 0) {
            cols.vline(x, 0, ColumnsHeight);
            detail.vline(x, 0, DetailHeight);
        }
        cols.label(c.label, {x + Pad, 0, c.width - 2 * Pad, ColumnsHeight}, c.title, Qt::AlignCenter);
        detail.data(c.data, {x + Pad, 0, c.width - 2 * Pad, DetailHeight}, c.field, c.align);
        x += c.width;
    }

    ReportBand &foot = Report1->band(ReportBand::PageFooter).setHeight(FooterHeight);
    foot.setFont(Report::songti(9));
    foot.pageNumber(u"RpSysData1"_s, {Width - 40, 0, 40, FooterHeight}, u"（%1"_s);

    if (!design.totals.isEmpty()) {
        ReportBand &sum = Report1->band(ReportBand::Summary).setHeight(SummaryHeight);
        sum.setFont(Report::songti(10));
        const Column &first = design.columns.first();
        sum.label(u"QRLzj"_s, {Pad, 0, first.width - 2 * Pad, SummaryHeight}, design.summaryText, Qt::AlignCenter);
        ReportItem **targets[] = {&e1, &e2, &e3};
        for (int t = 0; t < design.totals.size() && t < 3; ++t) {
            int c = design.totals[t];
            *targets[t] = &sum.label(u"e%1"_s.arg(t + 1),
                                   {lefts[c] + Pad, 0, design.columns[c].width - 2 * Pad, SummaryHeight}, {},
                                   Qt::AlignRight);
        }
    }
    if (design.ownPreview)
        Report1->setPreviewHook(&TFdyPreview1::showReport);
}

TFdyList::~TFdyList() { registry().removeAll(this); }

ReportItem *TFdyList::element(const QString &name) const { return Report1->item(name); }

void TFdyList::restoreDesign()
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
    Report1->setDataset(nullptr);
}

void fillList(TFdyList *layout, const ListPrint &job)
{
    layout->restoreDesign();
    QString shop;
    if (DM1 && DM1->ATdanwei1) {
        if (!DM1->ATdanwei1->isOpen())
            DM1->ATdanwei1->open();
        shop = DM1->ATdanwei1->text(u"mcdy"_s);
    }
    layout->QRLdw->setText(shop + (job.title.isEmpty() ? layout->design().title : job.title));
    layout->Report1->setDataset(job.dataset);
    for (auto it = job.fields.begin(); it != job.fields.end(); ++it)
        if (ReportItem *d = layout->element(it.key()))
            d->setField(it.value());
    for (auto it = job.titles.begin(); it != job.titles.end(); ++it)
        if (ReportItem *l = layout->element(it.key()))
            l->setText(it.value());
    const QString grouping = layout->design().grouping;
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
    ReportItem *totals[] = {layout->e1, layout->e2, layout->e3};
    for (int i = 0; i < 3 && i < job.totals.size(); ++i)
        if (totals[i])
            totals[i]->setText(job.totals[i]);
    layout->Report1->setTitle(u"打印预览"_s);
}

bool printList(TFdyList *layout, const ListPrint &job)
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
    layout->Report1->preview();
    return true;
}

template <class T>
static void make(QPointer<T> &global)
{
    if (!global) {
        global = new T;
        registry() << global;
    }
}

void createListLayouts()
{
    make(Fdyghs1);
    make(Fdykh1);
    make(Fdyzp1);
    make(Fdysp1);
    make(Fdykc1);
    make(Fdydui1);
    make(Fdycgfx1);
    make(Fdyyffx1);
    make(Fdyfkfx1);
    make(Fdyszfx1);
    make(Fdyxsgl1);
    make(Fdycgtj1);
    make(Fdyxstj1);
    make(Fdyxstj2);
}

QList<TFdyList *> listLayouts() { return registry(); }
