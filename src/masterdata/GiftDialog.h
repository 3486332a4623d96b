#pragma once
#include "ui/EntryDialog.h"

class QLineEdit;
class QToolButton;

// Adds gifts (staying open for the next one) or modifies the gift list's current row.
class GiftDialog : public EntryDialog {
    Q_OBJECT
public:
    explicit GiftDialog(QWidget *parent = nullptr);
    // The add dialog as the gift list's "新增" and the gift picker's "新增" open it.
    static void addGifts(QWidget *parent);

    QLineEdit *Edit1 = nullptr;   // 赠品名称 ppgg
    QLineEdit *Edit2 = nullptr;   // 赠品编码 txm
    QLineEdit *Edit3 = nullptr;   // 计量单位 dw, from the unit list
    QLineEdit *Edit4 = nullptr;   // 库存数量 sl
    QLineEdit *Edit5 = nullptr;   // 库存单价 jg
    QLineEdit *Edit6 = nullptr;   // 所需积分 jfjs
    QToolButton *SpeedButton1 = nullptr;

protected:
    void clearForNext() override;
    void showEvent(QShowEvent *e) override;

private:
    void pickUnit();
};
