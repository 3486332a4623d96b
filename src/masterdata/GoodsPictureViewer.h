#pragma once
#include "GoodsRows.h"
#include "ui/FieldMap.h"
#include "ui/Form.h"

class Dataset;
class GoodsPicture;
class QLabel;
class QLineEdit;
class QPushButton;

// "查看商品图片": the current goods row with its picture, stepping through the rows of the
// goods list (goods) or of the stock view (stockView), as the opener says. Stepping moves
// the shared dataset, so the opener's grid follows.
class GoodsPictureViewer : public Form {
    Q_OBJECT
public:
    // Shows the current row at once.
    explicit GoodsPictureViewer(GoodsRows rows, QWidget *parent = nullptr);

    QLineEdit *lb = nullptr;
    QLineEdit *txm = nullptr;
    QLineEdit *ppgg = nullptr;
    QLineEdit *kcsl = nullptr;
    QLineEdit *dw = nullptr;
    QLineEdit *xj = nullptr;
    QLineEdit *bz = nullptr;
    GoodsPicture *picture = nullptr;
    QPushButton *firstButton = nullptr;   // 第一张
    QPushButton *previousButton = nullptr;   // 前一张
    QPushButton *nextButton = nullptr;   // 后一张
    QPushButton *lastButton = nullptr;   // 尾一张
    QPushButton *closeButton = nullptr;   // 关闭

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    Dataset *dataset() const;
    void showRow();
    void showFirst();
    void showPrevious();
    void showNext();
    void showLast();
    GoodsRows m_rows;
    FieldMap m_map;   // read-only: filled from the row, never written
};
