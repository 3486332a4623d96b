#pragma once
#include "ui/Form.h"

class DbGrid;
class QPushButton;

// "收支项目设置": the income and expense items, kept here and chosen for an entry.
class IncomeExpenseItemsDialog : public Form {
    Q_OBJECT
public:
    explicit IncomeExpenseItemsDialog(QWidget *parent = nullptr);

    DbGrid *grid = nullptr;
    QPushButton *xin = nullptr;
    QPushButton *chu = nullptr;
    QPushButton *guan = nullptr;
    QPushButton *xuan = nullptr;

signals:
    void chosen(const QString &item);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void xinClick();
    void chuClick();
    void xuanClick();
};
