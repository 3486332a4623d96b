#pragma once
#include "ui/ListWindow.h"
#include <QPointer>

class CategoryTree;
class QAction;
class QMenu;
class QToolButton;
class QTreeWidgetItem;

// "商品资料": the goods catalogue with its category tree. Rows flagged "不打折" are red.
class GoodsListWindow : public ListWindow {
    Q_OBJECT
public:
    explicit GoodsListWindow(QWidget *parent = nullptr);
    // Menu item N201: the open window brought forward, or a new one.
    static void openWindow();

    CategoryTree *TreeView1 = nullptr;
    QToolButton *SBpic = nullptr;
    QToolButton *SB33 = nullptr;
    QToolButton *SB44 = nullptr;
    QToolButton *SB55 = nullptr;
    QToolButton *SB66 = nullptr;
    QToolButton *SB77 = nullptr;
    QToolButton *SBbq = nullptr;   // 打印标签
    QToolButton *SB88 = nullptr;
    QToolButton *SB99 = nullptr;
    QToolButton *SB100 = nullptr;
    QAction *N2 = nullptr;
    QAction *N3 = nullptr;
    QAction *N4 = nullptr;

private:
    void FormShow() override;
    void TreeView1Click(QTreeWidgetItem *node);
    void SBpicClick();
    void SB44Click();
    void SB55Click();
    void SB66Click();
    void SB77Click();
    void SB88Click();
    void SB99Click();
    void N3Click();
    void N4Click();
};

extern QPointer<GoodsListWindow> goodsListWindow;
