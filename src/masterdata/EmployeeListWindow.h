#pragma once
#include "ui/ListWindow.h"
#include <QPointer>

class QAction;
class QToolButton;

// "员工资料": the employee list.
class EmployeeListWindow : public ListWindow {
    Q_OBJECT
public:
    explicit EmployeeListWindow(QWidget *parent = nullptr);
    // The main menu's "员工资料": the open list brought forward, or a new one.
    static void openWindow();

    QToolButton *SB66 = nullptr;
    QToolButton *SB77 = nullptr;
    QToolButton *SB88 = nullptr;
    QToolButton *SB99 = nullptr;
    QToolButton *SB100 = nullptr;
    QAction *N2 = nullptr;

private:
    void FormShow() override;
    void SB77Click();
    void SB88Click();
};

extern QPointer<EmployeeListWindow> employeeListWindow;
