#pragma once
#include "ui/DocumentList.h"
#include <QPointer>

// "其他收支": income and expenses besides sales and purchases, today's by default, with
// the income, expense and difference totals. Expense rows are red.
class IncomeExpenseWindow : public DocumentList {
    Q_OBJECT
public:
    explicit IncomeExpenseWindow(QWidget *parent = nullptr);
    static void openWindow();

protected:
    void addRow() override;
    void modifyRow() override;
    void openQuery() override;
    ListLayout *printLayout() const override;
    ListPrint printJob() const override;
    QList<Decimal> rowTotals() const override;
};

extern QPointer<IncomeExpenseWindow> incomeExpenseWindow;
