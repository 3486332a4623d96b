#pragma once
#include "ui/QueryDialog.h"
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;

// "按条件查询" of the repayment lists: dates, audit state, counterparty and employee. The
// counterparty is the member's card or name (target "skfx") or the supplier ("fkfx").
class TFcxfkfx1 : public QueryDialog {
    Q_OBJECT
public:
    using Run = std::function<void(const QStringList &conditions)>;
    TFcxfkfx1(QWidget *parent, const QString &target, Run run);

    QCheckBox *CheckBox1 = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLabel *st1 = nullptr;   // the target

    QStringList conditions() const;

protected:
    void query() override;
    void showEvent(QShowEvent *e) override;

private:
    Run m_run;
};
