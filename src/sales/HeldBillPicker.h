#pragma once
#include "ui/Form.h"

class DbGrid;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class CounterWindow;

// The held-bill picker (选择挂单): the unaudited sales bills, narrowed by member and date;
// the chosen one goes back into the entry window in modify mode.
class HeldBillPicker : public Form {
    Q_OBJECT
public:
    explicit HeldBillPicker(CounterWindow *entry);

    DbGrid *DBGrid1 = nullptr;
    QLabel *StaticText2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QPushButton *cha = nullptr;
    QPushButton *xuan = nullptr;
    QPushButton *guan = nullptr;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void chaClick();
    void xuanClick();
    CounterWindow *m_entry;
};
