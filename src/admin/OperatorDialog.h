#pragma once
#include "ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The operator dialog in its three modes: add an operator, change an operator's
// password (from the operator list), change my own password (from the main menu).
// The mode's caption is shown in the hidden modeLabel and as the window title.
class OperatorDialog : public Form {
    Q_OBJECT
public:
    enum class Mode { Add, Modify, MyPassword };
    static inline const QString AddMode = QStringLiteral("新增操作员");
    static inline const QString ModifyMode = QStringLiteral("修改操作员");
    static inline const QString MyPasswordMode = QStringLiteral("更改我的密码");

    explicit OperatorDialog(QWidget *parent = nullptr);
    // What the opener does before showing: caption and modeLabel, the two password labels,
    // the name box (editable and empty when adding, otherwise holding name, read-only)
    // and both password boxes emptied.
    void prepare(Mode mode, const QString &name = QString());
    Mode mode() const { return m_mode; }

    QLabel *modeLabel;
    QLabel *nameLabel;
    QLabel *passwordLabel;
    QLabel *confirmLabel;
    QLineEdit *nameEdit;
    QLineEdit *passwordEdit;
    QLineEdit *confirmEdit;
    QPushButton *saveButton;
    QPushButton *closeButton;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void save();
    void saveNew();
    void saveModified();
    void saveMine();
    void changePassword(const QString &doneText);

    Mode m_mode = Mode::Add;
};
