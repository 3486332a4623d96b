#pragma once
#include "ui/LineQuery.h"

class TFxsfx1;

// "按条件查询" of the sales details: member, code, goods name, salesperson, type, dates.
class TFcxxs1 : public LineQueryDialog {
    Q_OBJECT
public:
    explicit TFcxxs1(TFxsfx1 *list);

protected:
    void query() override;

private:
    TFxsfx1 *m_list;
};
