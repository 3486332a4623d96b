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

    QLineEdit *Edit1 = nullptr;       // 姓名 xm
    QComboBox *ComboBox1 = nullptr;   // 性别 xb
    QLineEdit *Edit2 = nullptr;       // 职务 zw
    QLineEdit *Edit3 = nullptr;       // 部门 bm
    QLineEdit *Edit4 = nullptr;       // 电话 dh
    QLineEdit *Edit5 = nullptr;       // 住址 dz
    QLineEdit *Edit6 = nullptr;       // 基本工资 jbgz, number edit
    QLineEdit *Edit7 = nullptr;       // 身份证号 sfz, digits only
    QLineEdit *Edit8 = nullptr;       // 备注说明 bz

protected:
    void clearForNext() override;
    void showEvent(QShowEvent *e) override;
};
