#include "LabelSetup.h"
#include "ui/Glyphs.h"
#include "Report.h"
#include "PrintPreviewWindow.h"
#include "data/dataset/Dataset.h"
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
    auto *e = new QDoubleSpinBox(parent);
    e->setObjectName(name);
    e->setRange(from, to);
    e->setDecimals(1);
    e->setSuffix(u" 毫米"_s);
    return e;
}

QSpinBox *count(QWidget *parent, const QString &name, int to)
{
    auto *e = new QSpinBox(parent);
    e->setObjectName(name);
    e->setRange(1, to);
    return e;
}

// The dataset rows of the grid's selection, in order.
QList<int> selectedRows(DbGrid *grid)
{
    QList<int> rows;
    for (const QModelIndex &ix : grid->selectionModel()->selectedRows())
        rows << ix.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<int> allRows(Dataset *ds)
{
    QList<int> rows(ds->recordCount());
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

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
    Edit1 = millimetres(size, u"Edit1"_s, 10, 200);
    Edit2 = millimetres(size, u"Edit2"_s, 10, 200);
    Edit3 = millimetres(size, u"Edit3"_s, 0, 50);
    g->addWidget(new QLabel(u"宽度"_s, size), 0, 0, Qt::AlignRight);
    g->addWidget(Edit1, 0, 1);
    g->addWidget(new QLabel(u"高度"_s, size), 0, 2, Qt::AlignRight);
    g->addWidget(Edit2, 0, 3);
    g->addWidget(new QLabel(u"间距"_s, size), 1, 0, Qt::AlignRight);
    g->addWidget(Edit3, 1, 1);
    v->addWidget(size);

    auto *sheet = new QGroupBox(u"纸张"_s, this);
    auto *sg = new QGridLayout(sheet);
    RB1 = new QRadioButton(u"A4纸，每页"_s, sheet);
    RB1->setObjectName(u"RB1"_s);
    Edit5 = count(sheet, u"Edit5"_s, 40);
    Edit4 = count(sheet, u"Edit4"_s, 20);
    Edit5->setSuffix(u" 行"_s);
    Edit4->setSuffix(u" 列"_s);
    RB2 = new QRadioButton(u"标签打印机，每页一张"_s, sheet);
    RB2->setObjectName(u"RB2"_s);
    sg->addWidget(RB1, 0, 0);
    sg->addWidget(Edit5, 0, 1);
    sg->addWidget(Edit4, 0, 2);
    sg->addWidget(RB2, 1, 0, 1, 3);
    v->addWidget(sheet);

    auto *which = new QGroupBox(u"打印哪些行"_s, this);
    auto *wv = new QVBoxLayout(which);
    RB3 = new QRadioButton(u"显示的全部 %1 行"_s.arg(m_rows.shown), which);
    RB3->setObjectName(u"RB3"_s);
    RB4 = new QRadioButton(u"选中的 %1 行"_s.arg(m_rows.selected), which);
    RB4->setObjectName(u"RB4"_s);
    RB4->setEnabled(m_rows.selected > 0);
    (m_rows.selected > 1 ? RB4 : RB3)->setChecked(true);
    wv->addWidget(RB3);
    wv->addWidget(RB4);
    Label1 = new QLabel(which);
    Label1->setObjectName(u"Label1"_s);
    wv->addWidget(Label1);
    v->addWidget(which);

    BitBtn1 = new QPushButton(Glyphs::forCaption(u"预览"_s), u"预览"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn2 = new QPushButton(Glyphs::forCaption(u"关闭"_s), u"关闭"_s, this);
    BitBtn2->setObjectName(u"BitBtn2"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    v->addLayout(buttons);

    connect(RB1, &QRadioButton::toggled, this, [this](bool a4) {
        Edit4->setEnabled(a4);
        Edit5->setEnabled(a4);
    });
    connect(RB3, &QRadioButton::toggled, this, [this] { refreshCount(); });
    connect(RB4, &QRadioButton::toggled, this, [this] { refreshCount(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    setEscapeButton(BitBtn2);
    for (QWidget *w : std::initializer_list<QWidget *>{Edit1, Edit2, Edit3, Edit5, Edit4})
        onEnter(w, [this] { focusNextChild(); });
}

void LabelSetup::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    if (e->spontaneous())
        return;
    guarded([this] {
        setSettings(LabelSheet::load(*DM1));
        refreshCount();
    });
    Edit1->setFocus();
}

LabelSheet::Settings LabelSetup::settings() const
{
    LabelSheet::Settings s;
    s.width = Edit1->value();
    s.height = Edit2->value();
    s.gap = Edit3->value();
    s.columns = Edit4->value();
    s.rows = Edit5->value();
    s.onePerPage = RB2->isChecked();
    return s;
}

void LabelSetup::setSettings(const LabelSheet::Settings &s)
{
    Edit1->setValue(s.width);
    Edit2->setValue(s.height);
    Edit3->setValue(s.gap);
    Edit4->setValue(s.columns);
    Edit5->setValue(s.rows);
    (s.onePerPage ? RB2 : RB1)->setChecked(true);
    Edit4->setEnabled(!s.onePerPage);
    Edit5->setEnabled(!s.onePerPage);
}

void LabelSetup::refreshCount()
{
    if (m_rows.count)
        Label1->setText(u"共 %1 张标签"_s.arg(m_rows.count(RB4->isChecked())));
}

void LabelSetup::BitBtn1Click()
{
    const LabelSheet::Settings s = settings();
    const QString misfit = s.misfit();
    if (!misfit.isEmpty()) {
        Msg::warning(misfit);
        return;
    }
    const bool selected = RB4->isChecked();
    const qint64 n = m_rows.count(selected);
    if (n == 0) {
        Msg::warning(u"没有可打印的标签（数量须大于0）！"_s);
        return;
    }
    if (n > MostLabels) {
        Msg::warning(u"标签太多（%1张），一次最多打印%2张，请先查询或选中要打印的行！"_s.arg(n).arg(MostLabels));
        return;
    }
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
    rows.shown = ListWindow::countOf(ds);
    rows.selected = int(grid->selectionModel()->selectedRows().size());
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
    rows.count = [ds, grid](bool selected) {
        return LabelSheet::purchaseLabelCount(*ds, selected ? selectedRows(grid) : allRows(ds));
    };
    rows.labels = [ds, grid](bool selected) {
        return LabelSheet::purchaseLabels(*DM1, *ds, selected ? selectedRows(grid) : allRows(ds));
    };
    LabelSetup dlg(parent, rows);
    Modal::run(&dlg);
}
