#pragma once
#include "data/Query.h"
#include "ui/QueryDialog.h"
#include <QPointer>

class ListWindow;
class QComboBox;

// "按条件查询" over the goods: mode "sp" filters the goods list (goods), mode "kc" the
// stock view (stockView, with the totals of stock quantity and value on its status bar).
// The opener sets ST1 and names the list window whose status bar gets the figures.
class GoodsQueryDialog : public QueryDialog {
    Q_OBJECT
public:
    explicit GoodsQueryDialog(QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr;     // txm
    QLineEdit *Edit2 = nullptr;     // ppgg
    QLineEdit *Edit3 = nullptr;     // lb
    QComboBox *ComboBox1 = nullptr;

    // The window whose status bar shows the count (mode "sp") or the totals (mode "kc").
    void setList(ListWindow *list) { m_list = list; }
    // The conditions of the fields as they stand.
    Query conditions() const;

protected:
    void query() override;
    void showEvent(QShowEvent *e) override;

private:
    QPointer<ListWindow> m_list;
};
