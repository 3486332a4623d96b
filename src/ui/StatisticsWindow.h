#pragma once
#include "LineQuery.h"
#include "ListWindow.h"

class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class ListLayout;

// The statistics windows over detail rows (sales, purchases): totals per goods key,
// optionally per party or handler, computed through their statistics dialog, and the
// drill-down "明细" into the detail list with exactly the rows a statistics row counted.
//
//     SalesStatisticsWindow::SalesStatisticsWindow() : StatisticsWindow(u"TFxstj1"_s, u"销售统计表"_s, DM1->salesStatistics, DM1->salesStatisticsModel,
//                                            salesLines(), u"数量＜0：销售退货"_s) {}
//     void SalesStatisticsWindow::openDialog() { SalesStatisticsQueryDialog d(this); Modal::run(&d); }
//     void SalesStatisticsWindow::drill(const Query &c) { SalesDetailWindow::openWindow(); salesDetailWindow->query(c); }
class StatisticsWindow : public ListWindow {
    Q_OBJECT
public:
    StatisticsWindow(const QString &name, const QString &caption, Dataset *dataset, DatasetModel *source,
                     const LineSource &src, const QString &legend, QWidget *parent = nullptr);

    QToolButton *statisticsButton = nullptr;
    QToolButton *detailButton = nullptr;
    QToolButton *printButton = nullptr;
    QToolButton *exportButton = nullptr;
    QToolButton *closeButton = nullptr;
    QToolButton *chartButton = nullptr; // 图表, set by the window that draws one
    QFrame *legendShape = nullptr;
    QLabel *legendText = nullptr;
    QLineEdit *rq1 = nullptr;      // the date range of the last statistics, empty when none
    QLineEdit *rq2 = nullptr;

    const LineSource &source() const { return m_src; }
    Grouping grouping() const { return m_grouping; }

    // The dialog's grouping choice: the statistics close, the totals clear, and the
    // grouping column shows (with its title) or hides.
    void setGrouping(Grouping g);
    // The dialog's date box: the range into rq1 and rq2, or both emptied.
    void setDates(bool on, const QDate &from, const QDate &to);
    // Opens the statistics and sums the result's rows into the status bar. False when the
    // operator cancelled the run (the statistics are closed then).
    bool compute(const LineFilter &filter, Grouping g);
    // The filter of the last run (its dates included).
    const LineFilter &lastFilter() const { return m_filter; }
    // The totals panels back to their empty state.
    void clearTotals();

signals:
    // A run has been computed (a chart follows it).
    void computed();

protected:
    void FormShow() override;
    // The statistics dialog, run modally.
    virtual void openDialog() = 0;
    // Opens the detail list on the rows of the conditions.
    virtual void drill(const Query &conditions) = 0;
    virtual ListLayout *printLayout() const = 0;

private:
    void computeStatistics();
    void showDetail();
    void printStatistics();
    void costsForOperator();

    LineSource m_src;
    LineFilter m_filter;
    Grouping m_grouping = Grouping::None;
};

// The statistics dialog ("按条件统计"): the filters of the detail query and the grouping
// radio buttons ungroupedRadio, byPartyRadio and byHandlerRadio; queryButton "统计".
class StatisticsDialog : public LineQueryDialog {
    Q_OBJECT
public:
    StatisticsDialog(StatisticsWindow *window, const QString &name);

    QRadioButton *ungroupedRadio = nullptr;
    QRadioButton *byPartyRadio = nullptr;
    QRadioButton *byHandlerRadio = nullptr;

    Grouping grouping() const;

protected:
    void showEvent(QShowEvent *e) override;
    void query() override;

private:
    void datesChanged();
    StatisticsWindow *m_window;
};
