/*
 * Declares a ListWindow subclass that holds a check box, two date edits, a text edit and four tool
 * buttons. It keeps FormShow and two click handlers private, and exposes Fxstj2 as the global
 * pointer to its instance.
 */
#pragma once
#include "ui/ListWindow.h"
#include <QPointer>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QToolButton;

// "员工提成表": the commission each handler earned from the goods' commission settings.
class TFxstj2 : public ListWindow {
    Q_OBJECT
public:
    explicit TFxstj2(QWidget *parent = nullptr);
    static void openWindow();

    QCheckBox *CheckBox1 = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QToolButton *BB1 = nullptr;
    QToolButton *BB2 = nullptr;
    QToolButton *BB3 = nullptr;
    QToolButton *BB4 = nullptr;

private:
    void FormShow() override;
    void BB1Click();
    void BB2Click();
};

extern QPointer<TFxstj2> Fxstj2;
