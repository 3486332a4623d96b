#pragma once
#include "ui/ListWindow.h"
#include <QPointer>

class QAction;
class QFrame;
class QLabel;
class QToolButton;

// "会员资料": the member list with its flag commands and the batch lunar-birthday update.
class MemberListWindow : public ListWindow {
    Q_OBJECT
public:
    explicit MemberListWindow(QWidget *parent = nullptr);
    // The main menu's "会员资料": the open list brought forward, or a new one.
    static void openWindow();

    QToolButton *importButton = nullptr;
    QToolButton *addButton = nullptr;
    QToolButton *modifyButton = nullptr;
    QToolButton *deleteButton = nullptr;
    QToolButton *queryButton = nullptr;
    QToolButton *printButton = nullptr;
    QToolButton *exportButton = nullptr;
    QToolButton *closeButton = nullptr;
    QFrame *legendShape = nullptr;
    QAction *lunarBirthdaysItem = nullptr;
    QAction *deleteItem = nullptr;
    QAction *unusableItem = nullptr;
    QAction *usableItem = nullptr;

private:
    void FormShow() override;
    void addNew();
    void modifySelected();
    void deleteSelected();
    void openQuery();
    void printRows();
    void exportRows();
    void convertToLunarBirthdays();
    void setFlag(const QString &flag);
};

extern QPointer<MemberListWindow> memberListWindow;
