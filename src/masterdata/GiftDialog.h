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

    QLineEdit *nameEdit = nullptr;   // 赠品名称 ppgg
    QLineEdit *codeEdit = nullptr;   // 赠品编码 txm
    QLineEdit *unitEdit = nullptr;   // 计量单位 dw, from the unit list
    QLineEdit *stockEdit = nullptr;   // 库存数量 sl
    QLineEdit *unitCostEdit = nullptr;   // 库存单价 jg
    QLineEdit *pointsEdit = nullptr;   // 所需积分 jfjs
    QToolButton *pickUnitButton = nullptr;

protected:
    void clearForNext() override;
    void showEvent(QShowEvent *e) override;

private:
    void pickUnit();
};
