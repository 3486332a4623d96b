/*
 * Paints an item-view cell in three steps from the index's roles and the view's style. First comes
 * a fill: the palette's highlight when selected, otherwise the BackgroundRole brush. Next the
 * DisplayRole text is drawn once as a single line. Last, the style's focus frame is drawn when the
 * cell has focus.
 */
#include "GridDelegate.h"
#include <QApplication>
#include <QPainter>
#include <QStyle>

void GridDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QWidget *view = option.widget;
    QStyle *style = view ? view->style() : QApplication::style();
    const bool selected = option.state & QStyle::State_Selected;
    // Disabled takes precedence; otherwise a cell in an active window uses the Normal group and
    // one in an inactive window uses Inactive.
    const QPalette::ColorGroup cg = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                    : (option.state & QStyle::State_Active) ? QPalette::Normal
                                                                             : QPalette::Inactive;
    if (selected) {
        p->fillRect(option.rect, option.palette.brush(cg, QPalette::Highlight));
    } else if (const QVariant bg = index.data(Qt::BackgroundRole); bg.isValid()) {
        const QBrush brush = bg.value<QBrush>();
        if (brush.style() != Qt::NoBrush) {
            const QPointF origin = p->brushOrigin();
            // The brush origin moves to the cell's corner so that a patterned or gradient brush
            // starts at each cell. It is put back afterwards so later cells are not shifted.
            p->setBrushOrigin(option.rect.topLeft());
            p->fillRect(option.rect, brush);
            p->setBrushOrigin(origin);
        }
    }

    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
        QColor colour;
        if (selected) {
            colour = option.palette.color(cg, QPalette::HighlightedText);
        } else if (const QVariant fg = index.data(Qt::ForegroundRole); fg.isValid()) {
            // ForegroundRole may hold a brush or a bare colour; only the brush's colour is used
            // for the pen.
            colour = fg.canConvert<QBrush>() ? fg.value<QBrush>().color() : fg.value<QColor>();
        } else {
            colour = option.palette.color(cg, QPalette::Text);
        }
        Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
        // The alignment may come as a Qt::Alignment or as a plain int, and both are read.
        if (const QVariant a = index.data(Qt::TextAlignmentRole); a.isValid())
            align = a.metaType() == QMetaType::fromType<Qt::Alignment>() ? a.value<Qt::Alignment>()
                                                                         : Qt::Alignment(a.toInt());
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        p->save();
        p->setFont(option.font);
        p->setPen(colour);
        QString line = text;
        // Newlines become line separators, which TextSingleLine draws as spaces, so a multi-line
        // value stays on one row.
        line.replace(u'\n', QChar::LineSeparator);
        p->drawText(option.rect.adjusted(margin, 0, -margin, 0), int(align) | Qt::TextSingleLine, line);
        p->restore();
    }

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect o;
        // Only the QStyleOption part of option is copied into the focus option; its rect then
        // comes from the style.
        o.QStyleOption::operator=(option);
        o.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &option, view);
        o.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        const QPalette::ColorGroup fg = (option.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        o.backgroundColor = option.palette.color(fg, selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &o, p, view);
    }
}
