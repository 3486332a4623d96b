/*
 * Builds the label printing dialog. It takes the label size, the paper layout and which rows to
 * print, then previews a report of those labels. Rows comes from forGoods or forPurchases and
 * brings the shown and selected row counts and two callbacks: one counts the labels for "all
 * shown" or "selected", and one builds them. On showing, the dialog loads the stored LabelSheet
 * settings from DM1. Preview checks the settings and the label count, saves the settings, prepares
 * and previews the report, and then closes the dialog.
 */
#include "LabelSetup.h"
#include "ui/Glyphs.h"
#include "Report.h"
#include "PrintPreviewWindow.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "ui/DbGrid.h"
#include "ui/ListWindow.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {
QDoubleSpinBox *millimetres(QWidget *parent, const QString &name, double from, double to)
{
    // Spin box in millimetres with one decimal; the caller gives the range.
    auto *e = new QDoubleSpinBox(parent);
    e->setObjectName(name);
    e->setRange(from, to);
    e->setDecimals(1);
    e->setSuffix(u" 毫米"_s);
    return e;
}

QSpinBox *count(QWidget *parent, const QString &name, int to)
{
    // Spin box for a count from 1 up to `to`.
    auto *e = new QSpinBox(parent);
    e->setObjectName(name);
    e->setRange(1, to);
    return e;
}

// The dataset rows of the grid's selection, in order.
QList<int> selectedRows(DbGrid *grid)
{
    // The selection model gives rows in the order they were picked; sorting them makes the labels
    // follow the grid's order.
    QList<int> rows;
    for (const QModelIndex &ix : grid->selectionModel()->selectedRows())
        rows << ix.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<int> allRows(Dataset *ds)
{
    // Rows 0 to recordCount-1, so 3 records give 0, 1, 2.
    QList<int> rows(ds->recordCount());
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

// Both row sources need an open dataset with at least one record; each case gets its own warning.
bool guardRows(DbGrid *grid)
{
    Dataset *ds = grid->dataset();
    if (!ds || !ds->isOpen()) {
        Msg::warning(u"数据表未打开，请先查询！"_s);
        return false;
    }
    if (ds->isEmpty()) {
        Msg::warning(u"没有数据可打印标签，请先查询！"_s);
        return false;
    }
    return true;
}
} // namespace

LabelSetup::LabelSetup(QWidget *parent, Rows rows) : Form(parent, u"LabelSetup"_s), m_rows(std::move(rows))
{
    setWindowTitle(u"打印标签"_s);
    auto *v = new QVBoxLayout(this);

    auto *size = new QGroupBox(u"标签"_s, this);
    auto *g = new QGridLayout(size);
    // Width and height range from 10 to 200 mm and the gap from 0 to 50 mm.
    widthSpin = millimetres(size, u"Edit1"_s, 10, 200);
    heightSpin = millimetres(size, u"Edit2"_s, 10, 200);
    gapSpin = millimetres(size, u"Edit3"_s, 0, 50);
    g->addWidget(new QLabel(u"宽度"_s, size), 0, 0, Qt::AlignRight);
    g->addWidget(widthSpin, 0, 1);
    g->addWidget(new QLabel(u"高度"_s, size), 0, 2, Qt::AlignRight);
    g->addWidget(heightSpin, 0, 3);
    g->addWidget(new QLabel(u"间距"_s, size), 1, 0, Qt::AlignRight);
    g->addWidget(gapSpin, 1, 1);
    v->addWidget(size);

    auto *sheet = new QGroupBox(u"纸张"_s, this);
    auto *sg = new QGridLayout(sheet);
    a4Radio = new QRadioButton(u"A4纸，每页"_s, sheet);
    a4Radio->setObjectName(u"RB1"_s);
    // An A4 page holds up to 40 rows and 20 columns of labels.
    rowsSpin = count(sheet, u"Edit5"_s, 40);
    columnsSpin = count(sheet, u"Edit4"_s, 20);
    rowsSpin->setSuffix(u" 行"_s);
    columnsSpin->setSuffix(u" 列"_s);
    labelPrinterRadio = new QRadioButton(u"标签打印机，每页一张"_s, sheet);
    labelPrinterRadio->setObjectName(u"RB2"_s);
    sg->addWidget(a4Radio, 0, 0);
    sg->addWidget(rowsSpin, 0, 1);
    sg->addWidget(columnsSpin, 0, 2);
    sg->addWidget(labelPrinterRadio, 1, 0, 1, 3);
    v->addWidget(sheet);

    auto *which = new QGroupBox(u"打印哪些行"_s, this);
    auto *wv = new QVBoxLayout(which);
    shownRowsRadio = new QRadioButton(u"显示的全部 %1 行"_s.arg(m_rows.shown), which);
    shownRowsRadio->setObjectName(u"RB3"_s);
    selectedRowsRadio = new QRadioButton(u"选中的 %1 行"_s.arg(m_rows.selected), which);
    selectedRowsRadio->setObjectName(u"RB4"_s);
    // The selected option is disabled when nothing is selected. It starts checked only for two or
    // more selected rows, so a single selected row defaults to all shown rows.
    selectedRowsRadio->setEnabled(m_rows.selected > 0);
    (m_rows.selected > 1 ? selectedRowsRadio : shownRowsRadio)->setChecked(true);
    wv->addWidget(shownRowsRadio);
    wv->addWidget(selectedRowsRadio);
    labelCountLabel = new QLabel(which);
    labelCountLabel->setObjectName(u"Label1"_s);
    wv->addWidget(labelCountLabel);
    v->addWidget(which);

    previewButton = new QPushButton(Glyphs::forCaption(u"预览"_s), u"预览"_s, this);
    previewButton->setObjectName(u"BitBtn1"_s);
    closeButton = new QPushButton(Glyphs::forCaption(u"关闭"_s), u"关闭"_s, this);
    closeButton->setObjectName(u"BitBtn2"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(previewButton);
    buttons->addWidget(closeButton);
    v->addLayout(buttons);

    // Only the A4 layout uses rows and columns. setSettings also sets these enabled states
    // directly, because checking the label printer radio while neither radio is checked does not
    // toggle the A4 radio.
    connect(a4Radio, &QRadioButton::toggled, this, [this](bool a4) {
        columnsSpin->setEnabled(a4);
        rowsSpin->setEnabled(a4);
    });
    connect(shownRowsRadio, &QRadioButton::toggled, this, [this] { refreshCount(); });
    connect(selectedRowsRadio, &QRadioButton::toggled, this, [this] { refreshCount(); });
    // guarded wraps the preview, including the checks and the report it builds.
    connect(previewButton, &QPushButton::clicked, this, [this] { guarded([this] { preview(); }); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    setEscapeButton(closeButton);
    // Enter in any size or count box moves the focus to the next field.
    for (QWidget *w : std::initializer_list<QWidget *>{widthSpin, heightSpin, gapSpin, rowsSpin, columnsSpin})
        onEnter(w, [this] { focusNextChild(); });
}

void LabelSetup::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    // A spontaneous show (the window restored by the system) skips reloading, so edits made since
    // the last load are kept.
    if (e->spontaneous())
        return;
    guarded([this] {
        setSettings(LabelSheet::load(*DM1));
        refreshCount();
    });
    widthSpin->setFocus();
}

LabelSheet::Settings LabelSetup::settings() const
{
    LabelSheet::Settings s;
    s.width = widthSpin->value();
    s.height = heightSpin->value();
    s.gap = gapSpin->value();
    s.columns = columnsSpin->value();
    s.rows = rowsSpin->value();
    s.onePerPage = labelPrinterRadio->isChecked();
    return s;
}

void LabelSetup::setSettings(const LabelSheet::Settings &s)
{
    widthSpin->setValue(s.width);
    heightSpin->setValue(s.height);
    gapSpin->setValue(s.gap);
    columnsSpin->setValue(s.columns);
    rowsSpin->setValue(s.rows);
    (s.onePerPage ? labelPrinterRadio : a4Radio)->setChecked(true);
    columnsSpin->setEnabled(!s.onePerPage);
    rowsSpin->setEnabled(!s.onePerPage);
}

void LabelSetup::refreshCount()
{
    // The label text is set only when a count callback was given.
    if (m_rows.count)
        labelCountLabel->setText(u"共 %1 张标签"_s.arg(m_rows.count(selectedRowsRadio->isChecked())));
}

void LabelSetup::preview()
{
    const LabelSheet::Settings s = settings();
    // A non-empty misfit is the reason these settings cannot be laid out; it is shown and nothing
    // is previewed.
    const QString misfit = s.misfit();
    if (!misfit.isEmpty()) {
        Msg::warning(misfit);
        return;
    }
    const bool selected = selectedRowsRadio->isChecked();
    // The count asks the callback again, so it reflects the selection at the moment Preview is
    // pressed.
    const qint64 n = m_rows.count(selected);
    if (n == 0) {
        Msg::warning(u"没有可打印的标签（数量须大于0）！"_s);
        return;
    }
    // More than MostLabels labels is refused before anything is saved or built.
    if (n > MostLabels) {
        Msg::warning(u"标签太多（%1张），一次最多打印%2张，请先查询或选中要打印的行！"_s.arg(n).arg(MostLabels));
        return;
    }
    // Settings are saved only after every check passes, and the dialog is accepted only after the
    // preview has run.
    LabelSheet::save(*DM1, s);
    Report report;
    LabelSheet::prepare(report, s, m_rows.labels(selected));
    report.setPreviewHook(&PrintPreviewWindow::showReport);
    report.preview();
    accept();
}

void LabelSetup::forGoods(QWidget *parent, DbGrid *grid)
{
    if (!guardRows(grid))
        return;
    Dataset *ds = grid->dataset();
    Rows rows;
    // For goods there is one label per row: the shown count comes from ListWindow::countOf, and a
    // selection counts its selected rows.
    rows.shown = ListWindow::countOf(ds);
    rows.selected = int(grid->selectionModel()->selectedRows().size());
    // The callbacks keep raw pointers to the dataset and the grid and are used only while the
    // modal dialog runs.
    rows.count = [ds, grid](bool selected) -> qint64 {
        return selected ? grid->selectionModel()->selectedRows().size() : ListWindow::countOf(ds);
    };
    rows.labels = [ds, grid](bool selected) {
        return LabelSheet::goodsLabels(*ds, selected ? selectedRows(grid) : allRows(ds));
    };
    LabelSetup dlg(parent, rows);
    Modal::run(&dlg);
}

void LabelSetup::forPurchases(QWidget *parent, DbGrid *grid)
{
    if (!guardRows(grid))
        return;
    Dataset *ds = grid->dataset();
    Rows rows;
    rows.shown = ds->recordCount();
    rows.selected = int(grid->selectionModel()->selectedRows().size());
    // For purchases the label count is computed by purchaseLabelCount over the chosen rows, while
    // the shown-rows radio still names recordCount rows.
    rows.count = [ds, grid](bool selected) {
        return LabelSheet::purchaseLabelCount(*ds, selected ? selectedRows(grid) : allRows(ds));
    };
    rows.labels = [ds, grid](bool selected) {
        return LabelSheet::purchaseLabels(*DM1, *ds, selected ? selectedRows(grid) : allRows(ds));
    };
    LabelSetup dlg(parent, rows);
    Modal::run(&dlg);
}
