#pragma once
#include "ui/QueryDialog.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class SalesBillListWindow;

// "按条件查询" of the sales bill list: number, member card and name, salesperson, audit
// state and an optional sales date range.
class SalesBillQueryDialog : public QueryDialog {
    Q_OBJECT
public:
    explicit SalesBillQueryDialog(SalesBillListWindow *list);

    QCheckBox *CheckBox1 = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;
    QLabel *StaticText5 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QLabel *StaticText2 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLineEdit *Edit4 = nullptr;

    Query conditions() const;

protected:
    void query() override;
    void showEvent(QShowEvent *e) override;

private:
    SalesBillListWindow *m_list;
};
