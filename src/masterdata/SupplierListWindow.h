#pragma once
#include "ui/ListWindow.h"
#include <QPointer>

class QAction;
class QToolButton;

// "厂商资料": the supplier list.
class SupplierListWindow : public ListWindow {
    Q_OBJECT
public:
    explicit SupplierListWindow(QWidget *parent = nullptr);
    // The main menu's "厂商资料": the open list brought forward, or a new one.
    static void openWindow();

    QToolButton *SB33 = nullptr;
    QToolButton *SB44 = nullptr;
    QToolButton *SB55 = nullptr;
    QToolButton *SB66 = nullptr;
    QToolButton *SB77 = nullptr;
    QToolButton *SB88 = nullptr;
    QToolButton *SB99 = nullptr;
    QToolButton *SB100 = nullptr;
    QAction *N2 = nullptr;

private:
    void FormShow() override;
    void SB55Click();
    void SB66Click();
};

extern QPointer<SupplierListWindow> supplierListWindow;
