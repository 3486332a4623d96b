#pragma once
#include "ui/ChildWindow.h"
#include <QPointer>

class QLineEdit;
class QPushButton;

// "人民币大小写转换": the operator types an amount and sees it in capitals as it is typed.
class CapitalsConverterWindow : public ChildWindow {
    Q_OBJECT
public:
    explicit CapitalsConverterWindow(QWidget *parent = nullptr);

    QLineEdit *amountEdit = nullptr;
    QLineEdit *capitalsEdit = nullptr;   // 金额大写, read-only
    QPushButton *convertButton = nullptr;
    QPushButton *cancelButton = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow() override;
    // The convert button; typing runs it too, and then text that is not (yet) a number
    // just leaves the capitals empty instead of raising a message at every key.
    void convert(bool typing = false);
    void normaliseAmount();
};

extern QPointer<CapitalsConverterWindow> capitalsConverterWindow;
