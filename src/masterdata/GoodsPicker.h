#pragma once
#include "ui/SearchPicker.h"

class CategoryTree;
class QTreeWidgetItem;

// "选择商品资料": the modal goods picker of the purchase, stock-in, stock-out and unit
// conversion windows. The opener writes its selection tag into xzbj ("tjcg", "tjrk",
// "tjck", "xgkc2") and may hide grid columns by position; select copies the goods' code,
// name, unit and a price into the opener's edits. Closing it (however) puts the purchase
// and conversion windows back into scan mode.
class GoodsPicker : public SearchPicker {
    Q_OBJECT
public:
    explicit GoodsPicker(QWidget *parent = nullptr);

    CategoryTree *TreeView1 = nullptr;
    QLineEdit *Edit2 = nullptr;   // 按商品名称查询
    QLineEdit *Edit3 = nullptr;   // 按商品编码查询

    // Grid columns by position (0 编码 … 9 类别).
    void setColumnVisible(int position, bool visible);

protected:
    Query statement() const override;
    void select() override;
    void add() override;
    void closing() override;

private:
    void TreeView1Click(QTreeWidgetItem *node);
};
