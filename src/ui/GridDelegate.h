#pragma once
#include <QStyledItemDelegate>

// Paints a grid cell as the style's item view would (selection or background, the text in
// its colour and alignment on one line, the focus frame), but lays the text out once: the
// style's own path lays each cell's text out three times, most of a large grid's paint.
class GridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
