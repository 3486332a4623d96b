#pragma once
#include "ui/Form.h"

struct DebtView;
class DbGrid;
class QLineEdit;
class QPushButton;

// Choosing the debt a repayment settles (TFxzys1 for members, TFxzyf1 for suppliers):
// the debts found by party and number; the choice goes into the repayment dialog.
class DebtPicker : public Form {
    Q_OBJECT
public:
    DebtPicker(const DebtView &view, QWidget *parent = nullptr);

    DbGrid *grid = nullptr;
    QList<QLineEdit *> searches;   // Edit1, Edit2 (, Edit3)
    QPushButton *cha = nullptr;
    QPushButton *xuan = nullptr;
    QPushButton *guan = nullptr;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void chaClick();
    void xuanClick();
    const DebtView &m_view;
};
