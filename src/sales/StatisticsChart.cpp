/*
 * Turns a statistics run into two charts: columns for the amount per period and horizontal bars
 * for the largest groups. StatisticsChartLink puts the chart button on the window's toolbar and
 * keeps the reader functions that attach() supplies. It creates the chart on the first press and
 * calls refresh() after each computed signal. refresh() runs the reader under a cancellable wait,
 * and draw() rebuilds both QCharts from figures it keeps for the hover text. picture(), the PNG
 * and the printout all render the on-screen widgets, so they match what is shown.
 */
#include "StatisticsChart.h"
#include "ui/Glyphs.h"
#include "data/DataModule.h"
#include "print/Report.h"
#include "print/PrintPreviewWindow.h"
#include "ui/DbGrid.h"
#include "ui/Fonts.h"
#include "ui/Form.h"
#include "ui/ListWindow.h"
#include "ui/LongWork.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include "ui/StatisticsWindow.h"
#include "util/AppPaths.h"
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QPainter>
#include <QPagedPaintDevice>
#include <QSet>
#include <QToolButton>
#include <QToolTip>
#include <QValueAxis>
#include <QImage>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// Shown when the chart button is pressed before any run has opened the window's dataset.
const QString NotComputed = u"数据表未打开，请先统计！"_s;

// Shared by the chart's own toolbar and the link's button on the statistics window. NoFocus keeps
// a click from taking keyboard focus away from the window's controls.
QToolButton *toolButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setIcon(Glyphs::forCaption(caption));
    b->setIconSize(QSize(22, 22));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumWidth(52);
    return b;
}

// The value axis from zero (or below it, for returns) to a round number above the largest,
// with room beyond it (headroom) for a value written at a bar's end.
QValueAxis *valueAxis(const QList<ChartFigures::Bar> &bars, double headroom = 1.08)
{
    // lo and hi start at zero, so the axis always includes zero. Amounts 50 and 200 give 0 to 216
    // before rounding; amounts -30 and 200 give -32.4 to 216.
    double lo = 0, hi = 0;
    for (const ChartFigures::Bar &b : bars) {
        lo = std::min(lo, b.amount.toDouble());
        hi = std::max(hi, b.amount.toDouble());
    }
    // With no bars, or only zeros, the range would be empty, so it becomes 0 to 1.08.
    if (lo == 0 && hi == 0)
        hi = 1;
    auto *axis = new QValueAxis;
    axis->setRange(lo < 0 ? lo * headroom : lo, hi * headroom);
    // applyNiceNumbers moves the ends outward to round tick values, so the headroom is a minimum,
    // not an exact margin.
    axis->applyNiceNumbers();
    axis->setLabelFormat(u"%.0f"_s);
    axis->setLabelsFont(Fonts::heiti(12));
    return axis;
}

// A category axis takes each text once: goods of the same name keep their code beside it.
QStringList categories(const QList<ChartFigures::Bar> &bars)
{
    QStringList out;
    QSet<QString> seen;
    for (const ChartFigures::Bar &b : bars) {
        // A second bar labelled X with detail D becomes "X（D）". An empty label shows as （空）.
        QString text = b.label.isEmpty() ? u"（空）"_s : b.label;
        if (seen.contains(text) && !b.detail.isEmpty())
            text += u"（"_s + b.detail + u"）"_s;
        // When the text is still taken (same detail, or no detail), trailing spaces are added
        // until it is unique. The axis needs distinct strings, and the spaces do not show.
        while (seen.contains(text))
            text += u' ';
        seen.insert(text);
        out << text;
    }
    return out;
}

QChart *newChart(const QString &title)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    chart->setTitleFont(Fonts::heiti(15, true));
    // Each chart has a single bar set, so a legend would only repeat the title. Without animation,
    // a picture or printout taken right after draw() shows the final bars.
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

void replaceChart(QChartView *view, QChart *chart)
{
    // setChart gives up ownership of the previous chart without deleting it, so it is deleted here
    // once the view has let go of it.
    QChart *old = view->chart();
    view->setChart(chart);
    delete old;
}
} // namespace

StatisticsChart::StatisticsChart(const QString &title, const QString &amountCaption, QWidget *parent)
    : ChildWindow(u"StatisticsChart"_s, title, parent), m_amountCaption(amountCaption)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto *panel = new QWidget(this);
    panel->setObjectName(u"Panel1"_s);
    auto *tools = new QHBoxLayout(panel);
    tools->setContentsMargins(4, 2, 4, 2);
    tools->setSpacing(2);
    printButton = toolButton(panel, u"SB88"_s, u"打印"_s);
    saveButton = toolButton(panel, u"SB99"_s, u"保存图片"_s);
    closeButton = toolButton(panel, u"SB100"_s, u"关闭"_s);
    for (QToolButton *b : {printButton, saveButton, closeButton})
        tools->addWidget(b);
    tools->addStretch(1);
    v->addWidget(panel);

    // What the picture and the PNG show: the title, the range, and the two charts.
    m_charts = new QWidget(this);
    m_charts->setObjectName(u"Charts"_s);
    m_charts->setAutoFillBackground(true);
    QPalette pal = m_charts->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_charts->setPalette(pal);
    auto *cv = new QVBoxLayout(m_charts);
    cv->setContentsMargins(6, 6, 6, 6);
    auto *heading = new QLabel(title, m_charts);
    heading->setObjectName(u"Title"_s);
    heading->setFont(Fonts::heiti(19, true));
    heading->setAlignment(Qt::AlignCenter);
    cv->addWidget(heading);
    subtitleLabel = new QLabel(m_charts);
    subtitleLabel->setObjectName(u"Label1"_s);
    subtitleLabel->setAlignment(Qt::AlignCenter);
    cv->addWidget(subtitleLabel);
    // The views start with empty charts so they always hold one. The first draw() replaces and
    // deletes them.
    ChartView1 = new QChartView(newChart(QString()), m_charts);
    ChartView1->setObjectName(u"ChartView1"_s);
    ChartView1->setRenderHint(QPainter::Antialiasing);
    ChartView2 = new QChartView(newChart(QString()), m_charts);
    ChartView2->setObjectName(u"ChartView2"_s);
    ChartView2->setRenderHint(QPainter::Antialiasing);
    // Side by side: the ten bars need the height (a name per bar), the columns the width.
    auto *row = new QHBoxLayout;
    ChartView1->setMinimumSize(420, 380);
    ChartView2->setMinimumSize(340, 380);
    // The stretch factors 3 and 2 split any extra width between the period chart and the group
    // chart.
    row->addWidget(ChartView1, 3);
    row->addWidget(ChartView2, 2);
    cv->addLayout(row, 1);
    v->addWidget(m_charts, 1);

    StatusText = new QLabel(this);
    StatusText->setObjectName(u"StatusText"_s);
    StatusText->setContentsMargins(6, 2, 6, 2);
    v->addWidget(StatusText);

    // Print and save run inside Form::guarded. Close goes straight to QWidget::close.
    connect(printButton, &QToolButton::clicked, this, [this] { Form::guarded([this] { printChart(); }); });
    connect(saveButton, &QToolButton::clicked, this, [this] { Form::guarded([this] { saveImage(); }); });
    connect(closeButton, &QToolButton::clicked, this, &QWidget::close);
    resize(1000, 600);
}

QToolButton *StatisticsChart::attach(StatisticsWindow *window, QAbstractButton *before)
{
    const LineSource &src = window->source();
    // Any table other than xsfx gets the purchase captions.
    const bool sales = src.table == u"xsfx"_s;
    auto *link = new StatisticsChartLink(window, before, sales ? u"销售统计图表"_s : u"采购统计图表"_s,
                                         sales ? u"销售金额"_s : u"采购金额"_s);
    // The lambda reads the window's last filter and grouping each time it is called, so every
    // refresh reflects the latest run. Party groups by the source's party column, Employee by jsr,
    // and None by nothing.
    link->source = [window] {
        const LineFilter &f = window->lastFilter();
        ChartFigures::Lines lines;
        lines.table = window->source().table;
        lines.group = window->grouping() == Grouping::Party      ? window->source().partyColumn
                      : window->grouping() == Grouping::Employee ? u"jsr"_s
                                                                 : QString();
        return ChartFigures::read(DM1->connection, lines, f.conditions(window->source()), f.dated, f.from, f.to);
    };
    link->rangeText = [window] {
        const LineFilter &f = window->lastFilter();
        return f.dated ? f.from.toString(u"yyyy-MM-dd"_s) + u" 至 "_s + f.to.toString(u"yyyy-MM-dd"_s) : u"全部日期"_s;
    };
    // Grouping::None falls out of the switch into the goods caption.
    link->groupCaption = [window] {
        switch (window->grouping()) {
        case Grouping::Party:
            return window->source().partyCaption;
        case Grouping::Employee:
            return u"经办人"_s;
        case Grouping::None:
            break;
        }
        return u"商品"_s;
    };
    // The link is a child of the window (see its constructor), so this connection and the link go
    // away with the window.
    connect(window, &StatisticsWindow::computed, link, &StatisticsChartLink::follow);
    return link->button();
}

bool StatisticsChart::refresh()
{
    // Without a reader nothing is drawn, and the caller sees false.
    if (!source)
        return false;
    ChartFigures::Figures f;
    // f is filled inside the wait and used only when the run finishes. On a cancel both charts and
    // m_figures keep the previous run.
    if (!LongWork::run(this, u"正在生成图表……"_s, LongWork::Cancellable, [&](LongWork &) { f = source(); })) {
        StatusText->setText(u"图表没有更新（已取消）"_s);
        return false;
    }
    // The template attach() sets no groupCaption, so those charts fall back to 员工. A missing
    // rangeText leaves the range blank.
    draw(f, rangeText ? rangeText() : QString(), groupCaption ? groupCaption() : u"员工"_s);
    return true;
}

void StatisticsChart::draw(const ChartFigures::Figures &f, const QString &range, const QString &groupCaption)
{
    // Stored before the bars are built, so hover indexes always refer to the figures now on
    // screen.
    m_figures = f;
    subtitleLabel->setText(range + u"　　按"_s + groupCaption + u"分组"_s);
    StatusText->clear();

    // The amount per day (month) as columns.
    {
        // Titles read 每月 or 每日 depending on f.monthly.
        const QString unit = f.monthly ? u"每月"_s : u"每日"_s;
        QChart *chart = newChart(unit + m_amountCaption + (f.periods.isEmpty() ? u"（没有数据）"_s : QString()));
        auto *set = new QBarSet(m_amountCaption);
        for (const ChartFigures::Bar &b : f.periods)
            *set << b.amount.toDouble();
        auto *series = new QBarSeries;
        series->setBarWidth(0.8);
        series->append(set);
        chart->addSeries(series);
        // Column i stands at i. Under a day's column "03-02", under a month's "2026-03"; of
        // many columns every few is named, so the names stay readable. The value under the
        // mouse names every one.
        auto *x = new QCategoryAxis;
        x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        x->setLabelsFont(Fonts::heiti(11));
        const qsizetype n = f.periods.size();
        // Column i is centred on i and the axis spans -0.5 to n-0.5. With no periods it still
        // spans -0.5 to 0.5.
        x->setStartValue(-0.5);
        x->setRange(-0.5, std::max<qsizetype>(n, 1) - 0.5);
        // About twelve names at most: n = 12 gives every = 1, n = 13 gives 2, and n = 30 gives 3
        // (names at 0, 3, ..., 27).
        const qsizetype every = std::max<qsizetype>(1, (n + 11) / 12);
        for (qsizetype i = 0; i < n; i += every)
            x->append(f.monthly ? f.periods[i].label : f.periods[i].label.mid(5), double(i));
        chart->addAxis(x, Qt::AlignBottom);
        series->attachAxis(x);
        QValueAxis *y = valueAxis(f.periods);
        chart->addAxis(y, Qt::AlignLeft);
        series->attachAxis(y);
        // The period series is not reordered, so the hovered index is the index into f.periods.
        connect(series, &QBarSeries::hovered, this, [this](bool on, int i, QBarSet *) { showHover(false, on, i); });
        replaceChart(ChartView1, chart);
    }

    // The largest groups as bars, the largest on top, each with its amount.
    {
        QChart *chart = newChart(u"%1最多的%2个%3"_s.arg(m_amountCaption).arg(ChartFigures::TopGroups).arg(groupCaption)
                                 + (f.groups.isEmpty() ? u"（没有数据）"_s : QString()));
        auto *set = new QBarSet(m_amountCaption);
        QList<ChartFigures::Bar> bars = f.groups;
        // QHorizontalBarSeries draws its first value at the bottom. Reversing puts the first entry
        // of f.groups at the top.
        std::reverse(bars.begin(), bars.end());
        for (const ChartFigures::Bar &b : bars)
            *set << b.amount.toDouble();
        auto *series = new QHorizontalBarSeries;
        series->setBarWidth(0.7);
        series->append(set);
        series->setLabelsVisible(true);
        series->setLabelsFormat(u"@value"_s);
        series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        set->setLabelColor(QColor(40, 40, 40));
        set->setLabelFont(Fonts::heiti(11, true));
        // A high precision keeps "@value" from shortening large amounts to a few significant
        // digits.
        series->setLabelsPrecision(12);
        chart->addSeries(series);
        auto *y = new QBarCategoryAxis;
        y->append(categories(bars));
        y->setLabelsFont(Fonts::heiti(11));
        chart->addAxis(y, Qt::AlignLeft);
        series->attachAxis(y);
        // The extra headroom (1.3) leaves room for the amount written past each bar's end.
        QValueAxis *x = valueAxis(f.groups, 1.3);
        x->setTickCount(3);   // large amounts in a narrow chart: few, readable marks
        chart->addAxis(x, Qt::AlignBottom);
        series->attachAxis(x);
        const int n = int(bars.size());
        // The hovered index counts the reversed list, so n-1-i maps it back to f.groups: with n =
        // 10, the bottom bar (i = 0) is group 9.
        connect(series, &QHorizontalBarSeries::hovered, this,
                [this, n](bool on, int i, QBarSet *) { showHover(true, on, n - 1 - i); });
        replaceChart(ChartView2, chart);
    }
}

QString StatisticsChart::hoverText(bool groups, int index) const
{
    const QList<ChartFigures::Bar> &bars = groups ? m_figures.groups : m_figures.periods;
    // An index outside the list gives empty text, which showHover treats like leaving the bar.
    if (index < 0 || index >= bars.size())
        return QString();
    const ChartFigures::Bar &b = bars[index];
    QString name = b.label.isEmpty() ? u"（空）"_s : b.label;
    // Unlike the axis names, the tooltip always adds the detail when there is one.
    if (!b.detail.isEmpty())
        name += u"（"_s + b.detail + u"）"_s;
    return name + u"："_s + b.amount.toString();
}

void StatisticsChart::showHover(bool groups, bool on, int index)
{
    // Leaving a bar clears the status line and hides the tooltip.
    const QString text = on ? hoverText(groups, index) : QString();
    StatusText->setText(text);
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(QCursor::pos(), text, groups ? ChartView2 : ChartView1);
}

QImage StatisticsChart::picture(qreal scale) const
{
    // The pixel size is the widget's size times scale, and the device pixel ratio keeps the
    // drawing at widget size. A 800×500 area at scale 2 gives a 1600×1000 image.
    QImage image((QSizeF(m_charts->size()) * scale).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    // RGB32 has no alpha channel, so the image is filled white before the widgets render onto it.
    image.fill(Qt::white);
    QPainter p(&image);
    m_charts->render(&p);
    p.end();
    return image;
}

// Saved at the default scale of 2.
bool StatisticsChart::savePng(const QString &path) const { return picture().save(path, "PNG"); }

void StatisticsChart::preparePrint(Report &report) const
{
    report.setTitle(windowTitle());
    report.setPage(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10));
    report.setPages([this](QPainter &p, QPagedPaintDevice &, qreal k) {
        // 277×190 is A4 landscape (297×210) less the 10 margins on each side, scaled by k.
        const QRectF page(10 * k, 10 * k, 277 * k, 190 * k);
        p.setFont(Report::heiti(14, true));
        // The title takes a 9-high strip and the range line a 6-high strip below it. The charts
        // start at 17, leaving a gap of 2.
        p.drawText(QRectF(page.left(), page.top(), page.width(), 9 * k), Qt::AlignCenter, windowTitle());
        p.setFont(Report::songti(10));
        p.drawText(QRectF(page.left(), page.top() + 9 * k, page.width(), 6 * k), Qt::AlignCenter, subtitleLabel->text());
        // The charts side by side as on screen, each in its share of the width.
        const QRectF area(page.left(), page.top() + 17 * k, page.width(), page.bottom() - page.top() - 17 * k);
        const qreal w1 = ChartView1->width(), w2 = ChartView2->width();
        // The first chart's share follows the on-screen widths: with widths 600 and 400, left =
        // (277k − 4k) × 0.6 = 163.8k. The max with 1 guards against both widths being zero.
        const qreal gap = 4 * k, left = (area.width() - gap) * w1 / std::max<qreal>(1, w1 + w2);
        ChartView1->render(&p, QRectF(area.left(), area.top(), left, area.height()), QRect(), Qt::KeepAspectRatio);
        ChartView2->render(&p, QRectF(area.left() + left + gap, area.top(), area.width() - left - gap, area.height()),
                           QRect(), Qt::KeepAspectRatio);
        return 1;
    });
}

void StatisticsChart::printChart()
{
    Report report;
    preparePrint(report);
    // The report goes to the common preview window instead of straight to a printer.
    report.setPreviewHook(&PrintPreviewWindow::showReport);
    report.preview();
}

void StatisticsChart::saveImage()
{
    QFileDialog dialog(this, u"保存图表图片"_s);
    dialog.setObjectName(u"SaveDialog1"_s);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(u"PNG图片 (*.png)"_s);
    dialog.setDefaultSuffix(u"png"_s);
    dialog.setDirectory(AppPaths::baseDir());
    // Proposed name: the window title plus today's date as yyyyMMdd, in the application's base
    // folder.
    dialog.selectFile(windowTitle() + QDate::currentDate().toString(u"yyyyMMdd"_s) + u".png"_s);
    if (Modal::run(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString path = dialog.selectedFiles().first();
    // The default suffix is added only when the typed name has none, so "chart.jpg" is turned into
    // "chart.jpg.png" here.
    if (!path.endsWith(u".png"_s, Qt::CaseInsensitive))
        path += u".png"_s;
    if (savePng(path))
        Msg::info(u"图片已保存：%1"_s.arg(QDir::toNativeSeparators(path)));
    else
        Msg::warning(u"图片保存失败：%1"_s.arg(QDir::toNativeSeparators(path)));
}

// ---------------------------------------------------------------- the link to the window

StatisticsChartLink::StatisticsChartLink(ListWindow *window, QAbstractButton *before, const QString &title,
                                         const QString &amountCaption)
    : QObject(window), m_window(window), m_title(title), m_amountCaption(amountCaption)
{
    // The button lives on the statistics window's toolbar, not on the chart.
    m_button = toolButton(window->toolPanel, u"SBchart"_s, u"图表"_s);
    auto *bar = qobject_cast<QBoxLayout *>(window->toolPanel->layout());
    const int at = before ? bar->indexOf(before) : -1;
    // With no `before`, or one not found in the bar, the button goes in front of the bar's last
    // item.
    bar->insertWidget(at >= 0 ? at : bar->count() - 1, m_button);
    connect(m_button, &QToolButton::clicked, this, [this] { Form::guarded([this] { open(); }); });
}

StatisticsChartLink::~StatisticsChartLink()
{
    // The chart has no parent, so it is closed here when the link, and with it the window, goes
    // away.
    if (m_chart)
        m_chart->close();
}

void StatisticsChartLink::open()
{
    // The chart needs a run first: an unopened dataset means nothing has been computed.
    if (!m_window->dataset()->isOpen()) {
        Msg::warning(NotComputed);
        return;
    }
    // A second press brings up the existing chart instead of making another.
    if (m_chart) {
        ShowIfOpen(m_chart);
        return;
    }
    // No parent, so the chart is a window of its own. m_chart becomes null once it is deleted.
    m_chart = new StatisticsChart(m_title, m_amountCaption);
    m_chart->source = source;
    m_chart->rangeText = rangeText;
    m_chart->groupCaption = groupCaption;
    // The chart is opened before its first refresh so the wait has a visible window. If the
    // operator cancels that first read, the empty chart is closed again.
    m_chart->open();
    if (!m_chart->refresh())
        m_chart->close();
}

void StatisticsChartLink::follow()
{
    // Runs only while a chart is open. Otherwise the next press reads the latest run anyway.
    if (m_chart)
        m_chart->refresh();
}
