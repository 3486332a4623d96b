#pragma once
#include "ui/EntryDialog.h"
#include "util/Decimal.h"

class GoodsPicture;
class QFileDialog;
class QToolButton;

// The goods entry dialog, for adding ("新增": stays open for the next goods) and for
// modifying the current goods row of goods ("修改"). The category and unit picked in their
// lists go into Edit1 and Edit4.
class GoodsDialog : public EntryDialog {
    Q_OBJECT
public:
    explicit GoodsDialog(QWidget *parent = nullptr);

    // The dialog as "新增" opens it: caption "新增商品资料", empty texts, code "无", numbers "0".
    static GoodsDialog *forAdd(QWidget *parent);

    QLineEdit *Edit1 = nullptr;    // lb
    QLineEdit *Edit2 = nullptr;    // ppgg
    QLineEdit *Edit3 = nullptr;    // txm
    QLineEdit *Edit4 = nullptr;    // dw
    QLineEdit *Edit5 = nullptr;    // jj
    QLineEdit *Edit6 = nullptr;    // xj
    QLineEdit *Edit7 = nullptr;    // slt
    QLineEdit *Edit8 = nullptr;    // jet
    QLineEdit *Edit9 = nullptr;    // kcsl
    QLineEdit *Edit10 = nullptr;   // kcjg
    QLineEdit *Edit11 = nullptr;   // jfjs
    QLineEdit *Edit12 = nullptr;   // ms
    QLineEdit *Edit13 = nullptr;   // bz: the picture file
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    GoodsPicture *Image1 = nullptr;

    QList<QLineEdit *> edits() const;

protected:
    void clearForNext() override;
    void showEvent(QShowEvent *e) override;

private:
    void pickCategory();
    void pickUnit();
    void pickPicture();
    bool stockValueFits();

    Decimal m_kcje;   // the opening stock's value, worked out by the checks
};
