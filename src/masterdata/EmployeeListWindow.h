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

    QToolButton *addButton = nullptr;
    QToolButton *modifyButton = nullptr;
    QToolButton *deleteButton = nullptr;
    QToolButton *exportButton = nullptr;
    QToolButton *closeButton = nullptr;
    QAction *deleteItem = nullptr;

private:
    void FormShow() override;
    void modifySelected();
    void deleteSelected();
};

extern QPointer<EmployeeListWindow> employeeListWindow;
