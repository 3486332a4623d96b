#pragma once
#include "ui/EntryDialog.h"

class Dataset;
class QComboBox;
class QLineEdit;
class QToolButton;
class TransDate;

// Adds members (staying open for the next card) or modifies the member list's current
// row. Its level edits are filled by the level list MemberLevelList.
class MemberDialog : public EntryDialog {
    Q_OBJECT
public:
    explicit MemberDialog(QWidget *parent = nullptr);

    // The add dialog as the member list's "新增" opens it (the member picker's "新增" too).
    static void addMembers(QWidget *parent);

    QLineEdit *bm = nullptr;
    QLineEdit *mc = nullptr;
    QComboBox *xb = nullptr;
    QComboBox *yb = nullptr;
    QLineEdit *csrq1 = nullptr;   // year
    QLineEdit *csrq2 = nullptr;   // month
    QLineEdit *csrq3 = nullptr;   // day
    QLineEdit *zj = nullptr;
    QLineEdit *lxdh = nullptr;
    QLineEdit *lxdz = nullptr;
    QLineEdit *dj = nullptr;
    QLineEdit *zk = nullptr;
    QToolButton *pickLevelButton = nullptr;
    QLineEdit *zjf = nullptr;
    QLineEdit *zxf = nullptr;
    TransDate *TransDate1 = nullptr;

protected:
    void clearForNext() override;
    void showEvent(QShowEvent *e) override;

private:
    void pickLevel();
    bool birthdayFits();
    void writeBirthday(Dataset &row, bool adding);
};
