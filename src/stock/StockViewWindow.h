#pragma once
#include "ui/ListWindow.h"
#include <QPointer>

class CategoryTree;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QToolButton;
class QTreeWidgetItem;

// "库存明细表": the goods with their stock, by category or by the goods query, with the
// total quantity and value. From here goods are restocked, converted between units and,
// with the right to, set to zero; stock prices show only to operators who may see them.
class StockViewWindow : public ListWindow {
    Q_OBJECT
public:
    explicit StockViewWindow(QWidget *parent = nullptr);
    // The main menu's "商品当前库存" and the toolbar's "库存".
    static void openWindow();

    CategoryTree *categoryTree = nullptr;
    QToolButton *SBpic = nullptr;
    QToolButton *restockButton = nullptr;
    QToolButton *zeroButton = nullptr;
    QToolButton *convertButton = nullptr;
    QToolButton *queryButton = nullptr;
    QToolButton *printButton = nullptr;
    QToolButton *exportButton = nullptr;
    QToolButton *closeButton = nullptr;
    QFrame *legendShape = nullptr;
    QLabel *legendText = nullptr;
    QAction *convertItem = nullptr;
    QAction *restockItem = nullptr;
    QMenu *printMenu = nullptr;
    QAction *printWithoutCostItem = nullptr;
    QAction *printWithCostItem = nullptr;

    // The totals into panels 2 and 4; the value stays empty for an operator who may not
    // see stock prices.
    void showTotals(const QString &quantity, const QString &value);
    // The totals of the rows the dataset holds now (after a conversion).
    void sumRows();

private:
    void FormShow() override;
    void applyPriceVisibility();
    void showCategory(QTreeWidgetItem *node);
    void SBpicClick();
    void restock();
    void zeroSelected();
    void convertUnits();
    void openQuery();
    void printWithoutCost();
    void printWithCost();
};

extern QPointer<StockViewWindow> stockViewWindow;
