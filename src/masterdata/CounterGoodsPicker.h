#pragma once
#include "ui/ChildWindow.h"
#include "ui/KeyMap.h"
#include <QPointer>

class CategoryTree;
class DbGrid;
class PickerPanel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;

// "选择商品资料" beside the sales bill entry: a child window that stays open; every select
// adds a line of quantity 1 to the bill being entered (billLines) and refreshes its totals.
class CounterGoodsPicker : public ChildWindow {
    Q_OBJECT
public:
    explicit CounterGoodsPicker(QWidget *parent = nullptr);
    // The sales entry's goods button: the open picker brought forward, or a new one.
    static void openWindow();

    CategoryTree *categoryTree = nullptr;
    DbGrid *grid = nullptr;
    PickerPanel *panel = nullptr;
    QLineEdit *nameSearch = nullptr;
    QLineEdit *codeSearch = nullptr;
    QPushButton *cha = nullptr;
    QPushButton *xuan = nullptr;
    QPushButton *xin = nullptr;
    QPushButton *guan = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void FormShow() override;
    void showCategory(QTreeWidgetItem *node);
    void xuanClick();
    void xinClick();
    KeyMap m_keys;
};

extern QPointer<CounterGoodsPicker> counterGoodsPicker;
