#pragma once
#include "ui/Form.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

// Login window: an operator chooses a name and types the password.
class LoginWindow : public Form {
    Q_OBJECT
public:
    explicit LoginWindow(QWidget *parent = nullptr);
    // True when the login was cancelled (or the list could not be read): the program ends.
    bool endProgram() const { return m_end; }

    QGroupBox *loginBox;
    QLabel *operatorLabel;
    QComboBox *operatorCombo;
    QLabel *passwordLabel;
    QLineEdit *passwordEdit;
    QToolButton *okButton;
    QToolButton *cancelButton;
    QLabel *hintLabel;
    QLabel *keyImage;
    // The status line: which database this copy opened (the file or a server).
    QLabel *LabelDb;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void FormShow();
    void logIn();
    void cancel();
    // The server's login: opens the data module as the operator's role.
    bool openAs(const QString &name, const QString &password);
    static QString newPassword(QWidget *parent);
    bool m_server = false;
    bool m_end = false;
    bool m_closing = false;
};
