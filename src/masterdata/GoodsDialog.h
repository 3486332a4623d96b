#pragma once
#include "ui/EntryDialog.h"
#include "util/Decimal.h"

class GoodsPicture;
class QFileDialog;
class QToolButton;

// The goods entry dialog, for adding ("新增": stays open for the next goods) and for
// modifying the current goods row of goods ("修改"). The category and unit picked in their
// lists go into categoryEdit and unitEdit.
class GoodsDialog : public EntryDialog {
    Q_OBJECT
public:
    explicit GoodsDialog(QWidget *parent = nullptr);

    // The dialog as "新增" opens it: caption "新增商品资料", empty texts, code "无", numbers "0".
    static GoodsDialog *forAdd(QWidget *parent);

    QLineEdit *categoryEdit = nullptr;    // lb
    QLineEdit *nameEdit = nullptr;    // ppgg
    QLineEdit *codeEdit = nullptr;    // txm
    QLineEdit *unitEdit = nullptr;    // dw
    QLineEdit *purchasePriceEdit = nullptr;    // jj
    QLineEdit *salePriceEdit = nullptr;    // xj
    QLineEdit *quantityCommissionEdit = nullptr;    // slt
    QLineEdit *amountCommissionEdit = nullptr;    // jet
    QLineEdit *stockEdit = nullptr;    // kcsl
    QLineEdit *unitCostEdit = nullptr;   // kcjg
    QLineEdit *pointsBaseEdit = nullptr;   // jfjs
    QLineEdit *descriptionEdit = nullptr;   // ms
    QLineEdit *pictureEdit = nullptr;   // bz: the picture file
    QToolButton *pickCategoryButton = nullptr;
    QToolButton *pickUnitButton = nullptr;
    QToolButton *pickPictureButton = nullptr;
    GoodsPicture *picture = nullptr;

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
