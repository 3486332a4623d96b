#pragma once
#include "ui/ListWindow.h"
#include <QDate>
#include <QPointer>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QToolButton;

// "员工提成表": the commission each handler earned from the goods' commission settings.
class CommissionWindow : public ListWindow {
    Q_OBJECT
public:
    explicit CommissionWindow(QWidget *parent = nullptr);
    static void openWindow();

    QCheckBox *dateRangeCheck = nullptr;
    QDateEdit *fromDate = nullptr;
    QDateEdit *toDate = nullptr;
    QLineEdit *employeeEdit = nullptr;
    QToolButton *computeButton = nullptr;
    QToolButton *printButton = nullptr;
    QToolButton *exportButton = nullptr;
    QToolButton *closeButton = nullptr;
    QToolButton *BBchart = nullptr;   // 图表

    // What the last run counted: the employee text and the dates.
    struct Run {
        QString employee;
        bool dated = false;
        QDate from, to;
    };
    const Run &lastRun() const { return m_last; }

signals:
    // A run has been computed (a chart follows it).
    void computed();

private:
    void FormShow() override;
    void compute();
    void printRows();
    Run m_last;
};

extern QPointer<CommissionWindow> commissionWindow;
