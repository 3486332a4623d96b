#pragma once
#include "ui/QueryDialog.h"

class QComboBox;
class TFzp1;

// "按条件查询" over the gifts: code, name and stock; the gift list shows the result with
// its totals.
class TFcxzp1 : public QueryDialog {
    Q_OBJECT
public:
    explicit TFcxzp1(TFzp1 *list);

    QLineEdit *Edit1 = nullptr;     // txm
    QLineEdit *Edit2 = nullptr;     // ppgg
    QComboBox *ComboBox1 = nullptr;

protected:
    void query() override;
    void showEvent(QShowEvent *e) override;

private:
    TFzp1 *m_list;
};
