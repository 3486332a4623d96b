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

    QToolButton *importButton = nullptr;
    QToolButton *addButton = nullptr;
    QToolButton *modifyButton = nullptr;
    QToolButton *deleteButton = nullptr;
    QToolButton *queryButton = nullptr;
    QToolButton *printButton = nullptr;
    QToolButton *exportButton = nullptr;
    QToolButton *closeButton = nullptr;
    QAction *deleteItem = nullptr;

private:
    void FormShow() override;
    void modifySelected();
    void deleteSelected();
};

extern QPointer<SupplierListWindow> supplierListWindow;
