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

    QToolButton *SB33 = nullptr;
    QToolButton *SB44 = nullptr;
    QToolButton *SB55 = nullptr;
    QToolButton *SB66 = nullptr;
    QToolButton *SB77 = nullptr;
    QToolButton *SB88 = nullptr;
    QToolButton *SB99 = nullptr;
    QToolButton *SB100 = nullptr;
    QFrame *Shape1 = nullptr;
    QAction *N2 = nullptr;

private:
    void FormShow() override;
    void SB55Click();
    void SB66Click();
    void SB88Click();
};

extern QPointer<GiftListWindow> giftListWindow;
