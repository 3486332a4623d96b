#pragma once
#include "ui/Form.h"

class DbGrid;
class QPushButton;

// The operator list: add operators, change their passwords, delete them, and open the
// permission dialog.
class OperatorListDialog : public Form {
    Q_OBJECT
public:
    explicit OperatorListDialog(QWidget *parent = nullptr);

    DbGrid *operatorsGrid;
    QPushButton *addButton;
    QPushButton *deleteButton;
    QPushButton *modifyButton;
    QPushButton *rightsButton;
    QPushButton *closeButton;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void FormShow();
    void addOperator();
    void changePassword();
    void deleteOperator();
    void editRights();
};
