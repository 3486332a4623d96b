#pragma once
#include "ui/ListWindow.h"
#include <QPointer>

class QAction;
class QFrame;
class QToolButton;

// "赠品资料": the gifts members can take for their points, with the stock totals on the
// status bar (quantity on panel 2, value on panel 4). Gifts at or below 0 are red.
class GiftListWindow : public ListWindow {
    Q_OBJECT
public:
    explicit GiftListWindow(QWidget *parent = nullptr);
    // Menu item N206: the open window brought forward, or a new one.
    static void openWindow();

    // Reopens the list on the conditions (none: every gift) with its totals.
    void queryGifts(const Query &where = {});
    // The totals of the rows the list holds, into panels 2 and 4.
    void showTotals();

    QToolButton *importButton = nullptr;
    QToolButton *addButton = nullptr;
    QToolButton *modifyButton = nullptr;
    QToolButton *deleteButton = nullptr;
    QToolButton *queryButton = nullptr;
    QToolButton *printButton = nullptr;
    QToolButton *exportButton = nullptr;
    QToolButton *closeButton = nullptr;
    QFrame *legendShape = nullptr;
    QAction *deleteItem = nullptr;

private:
    void FormShow() override;
    void modifySelected();
    void deleteSelected();
    void printRows();
};

extern QPointer<GiftListWindow> giftListWindow;
