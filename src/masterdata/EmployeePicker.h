#pragma once
#include "ui/SearchPicker.h"

// "选择员工资料": picks the handler of a document for every entry window that names one
// (the selection tags "tjxs", "tjcg", "tjrk", "tjck", "tjdui", "tjysfx", "tjskfx",
// "tjyffx", "tjfkfx", "tjszfx"), narrowing by name and department as typed.
class EmployeePicker : public SearchPicker {
    Q_OBJECT
public:
    explicit EmployeePicker(QWidget *parent = nullptr);
    QLineEdit *Edit1 = nullptr;   // name
    QLineEdit *Edit2 = nullptr;   // department

    static QString receivingEdit(const QString &tag);

protected:
    Query statement() const override;
    void select() override;
    void add() override;
};
