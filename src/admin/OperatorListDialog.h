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

    DbGrid *DBGrid1;
    QPushButton *BitBtn1;
    QPushButton *BitBtn3;
    QPushButton *BitBtn2;
    QPushButton *BitBtn4;
    QPushButton *BitBtn5;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
};
