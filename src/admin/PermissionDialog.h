#pragma once
#include "ui/Form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The permission dialog: choose an operator, tick the rights, grant. A grant replaces
// the operator's whole set of rights.
class PermissionDialog : public Form {
    Q_OBJECT
public:
    explicit PermissionDialog(QWidget *parent = nullptr);

    QLabel *operatorLabel;
    QComboBox *operatorCombo;
    QGroupBox *rightsBox;
    QList<QCheckBox *> CB;   // CB1 … CB9, in the order the rights are written
    QPushButton *grantButton;
    QPushButton *selectAllButton;
    QPushButton *selectNoneButton;
    QPushButton *closeButton;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void FormShow();
    void showRights();
    void grant();
    void tickAll(bool on);
};
