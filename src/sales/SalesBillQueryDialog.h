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

    QCheckBox *dateCheck = nullptr;
    QDateEdit *fromDate = nullptr;
    QLabel *toLabel = nullptr;
    QDateEdit *toDate = nullptr;
    QLabel *auditLabel = nullptr;
    QComboBox *auditCombo = nullptr;
    QLineEdit *numberEdit = nullptr;
    QLineEdit *cardEdit = nullptr;
    QLineEdit *memberNameEdit = nullptr;
    QLineEdit *employeeEdit = nullptr;

    Query conditions() const;

protected:
    void query() override;
    void showEvent(QShowEvent *e) override;

private:
    SalesBillListWindow *m_list;
};
