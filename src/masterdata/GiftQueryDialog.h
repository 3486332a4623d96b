#pragma once
#include "ui/QueryDialog.h"

class QComboBox;
class GiftListWindow;

// "按条件查询" over the gifts: code, name and stock; the gift list shows the result with
// its totals.
class GiftQueryDialog : public QueryDialog {
    Q_OBJECT
public:
    explicit GiftQueryDialog(GiftListWindow *list);

    QLineEdit *codeEdit = nullptr;     // txm
    QLineEdit *nameEdit = nullptr;     // ppgg
    QComboBox *stockChoice = nullptr;

protected:
    void query() override;
    void showEvent(QShowEvent *e) override;

private:
    GiftListWindow *m_list;
};
