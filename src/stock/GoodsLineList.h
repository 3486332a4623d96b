#pragma once
#include "ui/DocumentList.h"
#include <QPointer>

class QFrame;
class QLabel;

// The document lists of goods lines, one line a row, audited as saved: purchases, other
// stock-in and stock-out, points exchanged for gifts. They differ only in what the
// Design states: the dataset, the legend, the columns and the print; the rows' own
// actions (add, modify, un-audit, query) are the list's.
class GoodsLineList : public DocumentList {
    Q_OBJECT
public:
    struct Column {
        QString field, title;
        int width;
        Qt::Alignment align;
    };
    struct Design {
        QString name, caption;
        Dataset *dataset = nullptr;
        DatasetModel *source = nullptr;
        DocumentTraits traits;
        // The legend before the toolbar: a coloured shape and its text.
        QColor legendColour;
        QString legendShape, legendText;
        QList<Column> columns;
        bool returnsInRed = false;    // rows whose quantity is not above 0 in red
        QString shownText;            // the last status panel: which rows opening shows
        bool wide = false;            // opens 1000 × 560
        QPointer<ListLayout> *layout = nullptr;
        QString printTitle;
        QList<int> printedPanels;     // the totals printed; none stated: every total
    };

    QFrame *legendShape = nullptr;   // object name as designed ("Shape1", "Shape2")
    QLabel *legendText = nullptr;

protected:
    GoodsLineList(const Design &design, QWidget *parent);

    ListLayout *printLayout() const override;
    ListPrint printJob() const override;

private:
    QPointer<ListLayout> *m_layout;
    QString m_printTitle;
    QList<int> m_printedPanels;
};
