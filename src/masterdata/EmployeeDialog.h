#pragma once
#include "ui/EntryDialog.h"

class QComboBox;
class QLineEdit;

// Adds employees (staying open for the next one) or modifies the employee list's current row.
class EmployeeDialog : public EntryDialog {
    Q_OBJECT
public:
    explicit EmployeeDialog(QWidget *parent = nullptr);
    // The add dialog as the employee list's "新增" opens it (the employee picker's too).
    static void addEmployees(QWidget *parent);

    QLineEdit *nameEdit = nullptr;       // 姓名 xm
    QComboBox *sexCombo = nullptr;   // 性别 xb
    QLineEdit *positionEdit = nullptr;       // 职务 zw
    QLineEdit *departmentEdit = nullptr;       // 部门 bm
    QLineEdit *phoneEdit = nullptr;       // 电话 dh
    QLineEdit *addressEdit = nullptr;       // 住址 dz
    QLineEdit *salaryEdit = nullptr;       // 基本工资 jbgz, number edit
    QLineEdit *idCardEdit = nullptr;       // 身份证号 sfz, digits only
    QLineEdit *remarkEdit = nullptr;       // 备注说明 bz

protected:
    void clearForNext() override;
    void showEvent(QShowEvent *e) override;
};
