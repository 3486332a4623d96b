#pragma once
#include "GoodsRows.h"
#include "data/Query.h"
#include "ui/QueryDialog.h"
#include <QPointer>

class ListWindow;
class QComboBox;

// "按条件查询" over the goods: filters the goods list (goods) or the stock view (stockView,
// with the totals of stock quantity and value on its status bar). The opener says which,
// and names the list window whose status bar gets the figures.
class GoodsQueryDialog : public QueryDialog {
    Q_OBJECT
public:
    explicit GoodsQueryDialog(GoodsRows rows, QWidget *parent = nullptr);

    QLineEdit *codeEdit = nullptr;     // txm
    QLineEdit *nameEdit = nullptr;     // ppgg
    QLineEdit *categoryEdit = nullptr;     // lb
    QComboBox *stockChoice = nullptr;

    // The window whose status bar shows the count (goods) or the totals (stock).
    void setList(ListWindow *list) { m_list = list; }
    // The conditions of the fields as they stand.
    Query conditions() const;

protected:
    void query() override;
    void showEvent(QShowEvent *e) override;

private:
    GoodsRows m_rows;
    QPointer<ListWindow> m_list;
};
