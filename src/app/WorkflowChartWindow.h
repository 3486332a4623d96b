#pragma once
#include "ui/ChildWindow.h"
#include <QLabel>
#include <QPointer>

class QAction;

// A caption on the chart that opens something: hand cursor, green while the mouse is over it.
class ChartLink : public QLabel {
    Q_OBJECT
public:
    ChartLink(const QString &name, const QString &text, QWidget *parent);
signals:
    void clicked();
protected:
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
};

// A drawing on the chart that opens the same as its caption (no hover effect).
class ChartArea : public QWidget {
    Q_OBJECT
public:
    ChartArea(const QString &name, QWidget *parent);
signals:
    void clicked();
protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
};

// "业务导航图": the shop's work flow (purchasing, stock, sales, members, points) drawn by
// the program, on which each caption and drawing performs a main menu command, so it
// opens exactly what the menu opens and nothing the operator may not use. Created at
// start inside the main window; the menu item "显示业务导航图" is ticked while it is open.
class WorkflowChartWindow : public ChildWindow {
    Q_OBJECT
public:
    explicit WorkflowChartWindow(QWidget *parent = nullptr);
    ~WorkflowChartWindow() override;
    // The menu item's action: the chart brought forward, or a new one.
    static void openWindow();

    QLabel *bannerPicture = nullptr;
    QLabel *chartPicture = nullptr;
    ChartLink *cg = nullptr;
    ChartLink *xs = nullptr;
    ChartLink *kc = nullptr;
    ChartLink *hy = nullptr;
    ChartLink *dui = nullptr;
    ChartLink *ghs = nullptr;
    ChartLink *sp = nullptr;
    ChartLink *zp = nullptr;
    ChartLink *help = nullptr;
    ChartLink *wd = nullptr;
    ChartLink *wz = nullptr;
    ChartArea *cg2 = nullptr;
    ChartArea *xs2 = nullptr;
    ChartArea *kc2 = nullptr;
    ChartArea *hy2 = nullptr;
    ChartArea *dui2 = nullptr;
    QLabel *buildLabel = nullptr;

    // The pictures as drawn (710 × 70 and 710 × 398).
    static QPixmap banner();
    static QPixmap chart();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
};

extern QPointer<WorkflowChartWindow> workflowChartWindow;
