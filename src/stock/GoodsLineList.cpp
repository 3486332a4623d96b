/*
 * Builds a goods-line document list from a Design: legend, grid columns with tinted sums, red rows
 * and totals bar. Printing takes its layout, title and chosen totals from the same Design.
 */
#include "GoodsLineList.h"
#include "print/ListLayout.h"
#include "ui/DbGrid.h"

using namespace Qt::StringLiterals;

GoodsLineList::GoodsLineList(const Design &d, QWidget *parent)
    : DocumentList(d.name, d.caption, d.dataset, d.source, d.traits, parent), m_layout(d.layout),
      m_printTitle(d.printTitle), m_printedPanels(d.printedPanels)
{
    legendText = addLegend(d.legendColour, d.legendShape, d.legendText, u"StaticText1"_s, &legendShape);
    for (const Column &c : d.columns)
        grid->addColumn(c.field, c.title, c.width, c.align);
    grid->tintColumns(d.traits.sums);
    // Rows with quantity 0 are red too, since only a quantity above 0 escapes.
    if (d.returnsInRed)
        redWhen(u"sl"_s, [](const Decimal &sl) { return !(sl > Decimal()); });
    setTotalsBar({u"总计"_s, QString(), u"0"_s, QString(), u"0"_s, QString(), d.shownText},
                 {63, 474, 71, 71, 91, 50, 0});
    if (d.wide)
        resize(1000, 560);
}

// Null when the Design gave no layout or the layout it named has been destroyed.
ListLayout *GoodsLineList::printLayout() const { return m_layout ? m_layout->data() : nullptr; }

ListPrint GoodsLineList::printJob() const
{
    ListPrint job = DocumentList::printJob();
    job.title = m_printTitle;
    // The stated panels replace the inherited totals, in the order given.
    if (!m_printedPanels.isEmpty()) {
        job.totals.clear();
        for (int p : m_printedPanels)
            job.totals << panelText(p);
    }
    return job;
}
