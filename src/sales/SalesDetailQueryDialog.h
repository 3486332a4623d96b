#pragma once
#include "ui/LineQuery.h"

class SalesDetailWindow;

// "按条件查询" of the sales details: member, code, goods name, salesperson, type, dates.
class SalesDetailQueryDialog : public LineQueryDialog {
    Q_OBJECT
public:
    explicit SalesDetailQueryDialog(SalesDetailWindow *list);

protected:
    void query() override;

private:
    SalesDetailWindow *m_list;
};
