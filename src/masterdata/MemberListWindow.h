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

    QToolButton *SB33 = nullptr;
    QToolButton *SB44 = nullptr;
    QToolButton *SB55 = nullptr;
    QToolButton *SB66 = nullptr;
    QToolButton *SB77 = nullptr;
    QToolButton *SB88 = nullptr;
    QToolButton *SB99 = nullptr;
    QToolButton *SB100 = nullptr;
    QFrame *Shape1 = nullptr;
    QAction *N1 = nullptr;
    QAction *N2 = nullptr;
    QAction *N3 = nullptr;
    QAction *N4 = nullptr;

private:
    void FormShow() override;
    void SB44Click();
    void SB55Click();
    void SB66Click();
    void SB77Click();
    void SB88Click();
    void SB99Click();
    void N1Click();
    void setFlag(const QString &flag);
};

extern QPointer<MemberListWindow> memberListWindow;
