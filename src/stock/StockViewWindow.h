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

    CategoryTree *TreeView1 = nullptr;
    QToolButton *SBpic = nullptr;
    QToolButton *SB44 = nullptr;
    QToolButton *SB55 = nullptr;
    QToolButton *SB66 = nullptr;
    QToolButton *SB77 = nullptr;
    QToolButton *SB88 = nullptr;
    QToolButton *SB99 = nullptr;
    QToolButton *SB100 = nullptr;
    QFrame *Shape1 = nullptr;
    QLabel *StaticText1 = nullptr;
    QAction *N1 = nullptr;   // 单位换算
    QAction *N2 = nullptr;   // 补货
    QMenu *PopupMenu2 = nullptr;
    QAction *N11 = nullptr;  // 1、不带库存价打印
    QAction *N22 = nullptr;  // 2、带库存价打印

    // The totals into panels 2 and 4; the value stays empty for an operator who may not
    // see stock prices.
    void showTotals(const QString &quantity, const QString &value);
    // The totals of the rows the dataset holds now (after a conversion).
    void sumRows();

private:
    void FormShow() override;
    void applyPriceVisibility();
    void TreeView1Click(QTreeWidgetItem *node);
    void SBpicClick();
    void SB44Click();
    void SB55Click();
    void SB66Click();
    void SB77Click();
    void N11Click();
    void N22Click();
};

extern QPointer<StockViewWindow> stockViewWindow;
