#pragma once
#include "ui/SearchPicker.h"

class CategoryTree;
class QTreeWidgetItem;

// The goods row a pick hands to its opener, as the grid shows it.
struct PickedGoods {
    QString code, name, unit;
    QString price;   // the purchase price (jj)
    QString cost;    // the stock unit cost (kcjg)
};

// "选择商品资料": the modal goods picker of the purchase, stock-in, stock-out and unit
// conversion windows. The opener may hide grid columns by position and takes the goods
// from picked(), which comes before the picker closes.
class GoodsPicker : public SearchPicker {
    Q_OBJECT
public:
    explicit GoodsPicker(QWidget *parent = nullptr);

    CategoryTree *categoryTree = nullptr;
    QLineEdit *nameSearch = nullptr;   // 按商品名称查询
    QLineEdit *codeSearch = nullptr;   // 按商品编码查询

    // Grid columns by position (0 编码 … 9 类别).
    void setColumnVisible(int position, bool visible);

signals:
    void picked(const PickedGoods &goods);

protected:
    Query statement() const override;
    void select() override;
    void add() override;

private:
    void showCategory(QTreeWidgetItem *node);
};
