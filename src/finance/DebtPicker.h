#pragma once
#include "ui/Form.h"
#include <QStringList>

struct DebtView;
class DbGrid;
class QLineEdit;
class QPushButton;

// The debt a pick hands to the repayment dialog: its party (the values of the side's
// party columns, in order) and its number.
struct PickedDebt {
    QStringList party;
    QString number;
};

// Choosing the debt a repayment settles (TFxzys1 for members, TFxzyf1 for suppliers):
// the debts found by party and number.
class DebtPicker : public Form {
    Q_OBJECT
public:
    DebtPicker(const DebtView &view, QWidget *parent = nullptr);

    DbGrid *grid = nullptr;
    QList<QLineEdit *> searches;   // Edit1, Edit2 (, Edit3)
    QPushButton *cha = nullptr;
    QPushButton *xuan = nullptr;
    QPushButton *guan = nullptr;

signals:
    void picked(const PickedDebt &debt);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void chaClick();
    void xuanClick();
    const DebtView &m_view;
};
