#pragma once
#include "ui/DocumentList.h"

struct DebtView;

// The repayments of debts, today's by default: members' to the shop (CustomerRepaymentsWindow) or the
// shop's to its suppliers (ShopRepaymentsWindow). Each is posted against its debt when saved.
class RepaymentList : public DocumentList {
    Q_OBJECT
public:
    RepaymentList(const DebtView &view, QWidget *parent = nullptr);
    const DebtView &view() const { return m_view; }

protected:
    void addRow() override;
    void modifyRow() override;
    void unauditRow() override;
    void openQuery() override;
    ListLayout *printLayout() const override;
    ListPrint printJob() const override;

private:
    const DebtView &m_view;
};
