#pragma once
#include "ui/DocumentList.h"

struct DebtView;

// The debts still open, all of them by default: what members owe the shop (ReceivablesWindow) or
// what the shop owes its suppliers (PayablesWindow). Rows below zero are debts the other way.
class DebtList : public DocumentList {
    Q_OBJECT
public:
    DebtList(const DebtView &view, QWidget *parent = nullptr);
    const DebtView &view() const { return m_view; }

protected:
    void addRow() override;
    void modifyRow() override;
    void openQuery() override;
    ListLayout *printLayout() const override;
    ListPrint printJob() const override;

private:
    const DebtView &m_view;
};
