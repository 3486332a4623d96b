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

    CategoryTree *categoryTree = nullptr;
    QToolButton *pictureButton = nullptr;
    QToolButton *importButton = nullptr;
    QToolButton *addButton = nullptr;
    QToolButton *modifyButton = nullptr;
    QToolButton *deleteButton = nullptr;
    QToolButton *queryButton = nullptr;
    QToolButton *labelsButton = nullptr;   // 打印标签
    QToolButton *printButton = nullptr;
    QToolButton *exportButton = nullptr;
    QToolButton *closeButton = nullptr;
    QAction *deleteItem = nullptr;
    QAction *noDiscountItem = nullptr;
    QAction *discountItem = nullptr;

private:
    void FormShow() override;
    void showCategory(QTreeWidgetItem *node);
    void showPicture();
    void addNew();
    void modifySelected();
    void deleteSelected();
    void openQuery();
    void printRows();
    void exportRows();
    void markNoDiscount();
    void markDiscount();
};

extern QPointer<GoodsListWindow> goodsListWindow;
