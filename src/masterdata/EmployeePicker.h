#pragma once
#include "ui/SearchPicker.h"

// "选择员工资料": picks the handler of a document for every entry window that names one,
// narrowing by name and department as typed; picked() gives the employee's name.
class EmployeePicker : public SearchPicker {
    Q_OBJECT
public:
    explicit EmployeePicker(QWidget *parent = nullptr);
    QLineEdit *nameSearch = nullptr;   // name
    QLineEdit *departmentSearch = nullptr;   // department

signals:
    void picked(const QString &name);

protected:
    Query statement() const override;
    void select() override;
    void add() override;
};
