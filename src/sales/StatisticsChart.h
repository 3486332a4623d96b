#pragma once
#include "sales/logic/ChartFigures.h"
#include "ui/ChildWindow.h"
#include <QPointer>
#include <QToolButton>
#include <functional>

class QLabel;
class Report;
class StatisticsWindow;
class ListWindow;
class QChartView;
class QImage;

// The chart beside a statistics window ("图表"): the amount per day (per month past 62 days)
// over the run's dates as columns, and the ten largest groups of its grouping as bars, each
// with its value on hover. It shows the window's last run and follows every later one;
// prints through the common preview and saves as a PNG picture.
//
// How a statistics window gets one (the button goes before `before` on its toolbar):
//     StatisticsChart::attach(this, printButton);                       // a StatisticsWindow
//     BBchart = StatisticsChart::attach(this, BB2, u"员工提成图表"_s, u"提成额"_s,
//                                       [this] { return ChartFigures::commission(…last run…); },
//                                       [this] { return …the last run's dates…; });
class StatisticsChart : public ChildWindow {
    Q_OBJECT
public:
    // Reads the figures of the owner's last run (a statement; may be cancelled).
    using Source = std::function<ChartFigures::Figures()>;

    StatisticsChart(const QString &title, const QString &amountCaption, QWidget *parent = nullptr);

    // The button on a statistics window. The chart opens on the last run ("数据表未打开，请先
    // 统计！" before the first), follows the window's `computed` signal and closes with it.
    // rangeText: the run's dates as the second title line; the groups are handlers.
    template <class Window>
    static QToolButton *attach(Window *window, QAbstractButton *before, const QString &title,
                               const QString &amountCaption, Source source, std::function<QString()> rangeText);
    // The sales and purchase statistics: their amounts by their grouping (goods, party, handler).
    static QToolButton *attach(StatisticsWindow *window, QAbstractButton *before);

    // Reads the figures again and draws them; false when the operator cancelled (the chart
    // keeps what it showed).
    bool refresh();
    // Draws figures already read (the range text under the title).
    void draw(const ChartFigures::Figures &figures, const QString &range, const QString &groupCaption);

    const ChartFigures::Figures &figures() const { return m_figures; }
    // What hovering over a bar shows ("2026-03-02：1234.5"), also in the status line.
    QString hoverText(bool groups, int index) const;
    // The two charts as one picture.
    QImage picture(qreal scale = 2) const;
    bool savePng(const QString &path) const;
    // The printout: the title, the range and both charts on an A4 landscape page.
    void preparePrint(Report &report) const;

    QToolButton *printButton = nullptr;    // 打印
    QToolButton *saveButton = nullptr;    // 保存图片
    QToolButton *closeButton = nullptr;   // 关闭
    QLabel *subtitleLabel = nullptr;       // the title's second line: the dates and the grouping
    QLabel *StatusText = nullptr;   // the value under the mouse
    QChartView *ChartView1 = nullptr;   // per day / month
    QChartView *ChartView2 = nullptr;   // the largest groups

    // Set by the owner: how to read its last run, its dates and its grouping's caption.
    Source source;
    std::function<QString()> rangeText;
    std::function<QString()> groupCaption;

private:
    void printChart();
    void saveImage();
    void showHover(bool groups, bool on, int index);

    QString m_amountCaption;
    ChartFigures::Figures m_figures;
    QWidget *m_charts = nullptr;
};

// Keeps a statistics window's chart: opens it from the button, redraws it after each run.
class StatisticsChartLink : public QObject {
    Q_OBJECT
public:
    StatisticsChartLink(ListWindow *window, QAbstractButton *before, const QString &title,
                        const QString &amountCaption);
    ~StatisticsChartLink() override;
    QToolButton *button() const { return m_button; }
    StatisticsChart *chart() const { return m_chart; }
    StatisticsChart::Source source;
    std::function<QString()> rangeText;
    std::function<QString()> groupCaption;

    void open();
    void follow();

private:
    ListWindow *m_window;
    QString m_title, m_amountCaption;
    QToolButton *m_button = nullptr;
    QPointer<StatisticsChart> m_chart;
};

template <class Window>
QToolButton *StatisticsChart::attach(Window *window, QAbstractButton *before, const QString &title,
                                     const QString &amountCaption, Source source, std::function<QString()> rangeText)
{
    auto *link = new StatisticsChartLink(window, before, title, amountCaption);
    link->source = std::move(source);
    link->rangeText = std::move(rangeText);
    QObject::connect(window, &Window::computed, link, &StatisticsChartLink::follow);
    return link->button();
}
