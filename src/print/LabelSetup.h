#pragma once
#include "LabelSheet.h"
#include "ui/Form.h"
#include <functional>

class DbGrid;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

// "打印标签": the label size, the gap, the sheet (A4 in rows and columns, or one label per
// page for a label printer) kept in the shop's settings, and which rows to print (those
// shown, or the selected ones); 预览 saves the settings and shows the labels in the print
// preview.
class LabelSetup : public Form {
    Q_OBJECT
public:
    // How many labels the rows make, and the labels themselves (selected: only the
    // selected rows).
    struct Rows {
        int shown = 0;
        int selected = 0;
        std::function<qint64(bool selected)> count;
        std::function<QList<LabelSheet::Label>(bool selected)> labels;
    };
    LabelSetup(QWidget *parent, Rows rows);

    // The goods list: one label per row. The purchase list: each line as many times as its
    // quantity. Both offer the selected rows when more than one is selected.
    static void forGoods(QWidget *parent, DbGrid *grid);
    static void forPurchases(QWidget *parent, DbGrid *grid);
    // More labels than this are refused (query or select fewer rows first).
    static constexpr qint64 MostLabels = 5000;

    LabelSheet::Settings settings() const;
    void setSettings(const LabelSheet::Settings &s);

    QDoubleSpinBox *widthSpin = nullptr;   // width, mm
    QDoubleSpinBox *heightSpin = nullptr;   // height, mm
    QDoubleSpinBox *gapSpin = nullptr;   // gap, mm
    QSpinBox *columnsSpin = nullptr;         // columns on A4
    QSpinBox *rowsSpin = nullptr;         // rows on A4
    QRadioButton *a4Radio = nullptr;       // A4
    QRadioButton *labelPrinterRadio = nullptr;       // one label per page
    QRadioButton *shownRowsRadio = nullptr;
    QRadioButton *selectedRowsRadio = nullptr;
    QLabel *labelCountLabel = nullptr;          // "共 n 张标签"
    QPushButton *previewButton = nullptr;
    QPushButton *closeButton = nullptr;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void preview();
    void refreshCount();
    Rows m_rows;
};
