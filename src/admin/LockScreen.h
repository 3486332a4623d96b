#pragma once
#include "ui/Form.h"
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// The lock screen: only the logged-in operator's password opens it again; "取消" ends
// the program. It has no title-bar buttons and ignores Esc and the close request.
class LockScreen : public Form {
    Q_OBJECT
public:
    explicit LockScreen(QWidget *parent = nullptr);

    // What "取消" runs after the lock screen has closed: leaves the event loop, so the
    // program ends without the exit questions. Tests put their own in (empty: the default).
    static void setEndProgram(std::function<void()> f);

    QLabel *operatorLabel;
    QLabel *passwordLabel;
    QLineEdit *operatorEdit;
    QLineEdit *passwordEdit;
    QPushButton *unlockButton;
    QPushButton *cancelButton;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void unlock();
    void cancel();
    bool m_closing = false;
};
