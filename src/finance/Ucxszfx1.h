#pragma once
#include "ui/QueryDialog.h"
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;

// "按条件查询" of the other income and expenses: item, employee, category and dates.
class TFcxszfx1 : public QueryDialog {
    Q_OBJECT
public:
    using Run = std::function<void(const QStringList &conditions)>;
    TFcxszfx1(QWidget *parent, Run run);

    QCheckBox *CheckBox1 = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QLineEdit *Edit1 = nullptr;   // item
    QLineEdit *Edit2 = nullptr;   // employee

    QStringList conditions() const;

protected:
    void query() override;
    void showEvent(QShowEvent *e) override;

private:
    Run m_run;
};
