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

    DbGrid *billsGrid = nullptr;
    QLabel *memberLabel = nullptr;
    QLineEdit *cardEdit = nullptr;
    QLineEdit *memberNameEdit = nullptr;
    QCheckBox *dateCheck = nullptr;
    QDateEdit *fromDateEdit = nullptr;
    QDateEdit *toDateEdit = nullptr;
    QPushButton *searchButton = nullptr;
    QPushButton *chooseButton = nullptr;
    QPushButton *closeButton = nullptr;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void search();
    void choose();
    CounterWindow *m_entry;
};
