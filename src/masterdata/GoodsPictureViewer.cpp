/*
 * Shows one goods row read-only with its picture, and steps through the dataset with four buttons.
 * The rows come from DM1->stockView or DM1->goods, as chosen at construction. Each move changes
 * that dataset's cursor and refills the fields through m_map. Because bz is one of the mapped
 * fields, its textChanged loads the picture. The first, previous, next and last buttons are
 * enabled or disabled from bof() and eof() after each move.
 */
#include "GoodsPictureViewer.h"
#include "GoodsPicture.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "ui/Fonts.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

GoodsPictureViewer::GoodsPictureViewer(GoodsRows rows, QWidget *parent) : Form(parent, u"TFtjsp2"_s), m_rows(rows)
{
    setWindowTitle(u"查看商品图片"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    auto *v = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    // Every field is a labelled, read-only edit on a cream background.
    auto field = [this, g](const QString &caption, const QString &name, int row, int col) {
        QLineEdit *e = Build::labelledEdit(g, row, col, caption, name);
        e->setReadOnly(true);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, Fonts::cream());
        e->setPalette(p);
        return e;
    };
    lb = field(u"类别"_s, u"lb"_s, 0, 0);
    txm = field(u"编码"_s, u"txm"_s, 0, 2);
    ppgg = field(u"品名"_s, u"ppgg"_s, 1, 0);
    kcsl = field(u"库存"_s, u"kcsl"_s, 1, 2);
    // The unit has no caption; it sits beside the stock field in column 4 and copies its palette.
    dw = Build::edit(this, u"dw"_s, 50);
    dw->setReadOnly(true);
    dw->setPalette(kcsl->palette());
    g->addWidget(dw, 1, 4);
    xj = field(u"销价"_s, u"xj"_s, 2, 0);
    bz = field(u"图片"_s, u"bz"_s, 2, 2);
    v->addLayout(g);

    picture = new GoodsPicture(this, QSize(480, 360));
    v->addWidget(picture, 1);

    auto *b = new QHBoxLayout;
    auto button = [this, b](const QString &name, const QString &caption) {
        auto *p = new QPushButton(caption, this);
        p->setObjectName(name);
        // autoDefault is off, so Enter does not press a navigation button.
        p->setAutoDefault(false);
        b->addWidget(p);
        return p;
    };
    b->addStretch(1);
    firstButton = button(u"BB1"_s, u"第一张"_s);
    previousButton = button(u"BB2"_s, u"前一张"_s);
    nextButton = button(u"BB3"_s, u"后一张"_s);
    lastButton = button(u"BB4"_s, u"尾一张"_s);
    closeButton = button(u"BB5"_s, u"关闭"_s);
    b->addStretch(1);
    v->addLayout(b);

    // xj and kcsl go through number and the rest through text, the same split as in GoodsDialog.
    m_map.text(u"lb"_s, lb)
        .text(u"ppgg"_s, ppgg)
        .text(u"txm"_s, txm)
        .text(u"dw"_s, dw)
        .number(u"xj"_s, xj)
        .number(u"kcsl"_s, kcsl)
        .text(u"bz"_s, bz);

    connect(bz, &QLineEdit::textChanged, picture, &GoodsPicture::load);
    connect(firstButton, &QPushButton::clicked, this, [this] { guarded([this] { showFirst(); }); });
    connect(previousButton, &QPushButton::clicked, this, [this] { guarded([this] { showPrevious(); }); });
    connect(nextButton, &QPushButton::clicked, this, [this] { guarded([this] { showNext(); }); });
    connect(lastButton, &QPushButton::clicked, this, [this] { guarded([this] { showLast(); }); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // Shows the current row; all four buttons start enabled.
    showRow();
}

// The viewer has no keys of its own.
void GoodsPictureViewer::keyPressEvent(QKeyEvent *e) { QDialog::keyPressEvent(e); }

// Only GoodsRows::Stock selects stockView; any other value uses the goods dataset.
Dataset *GoodsPictureViewer::dataset() const { return m_rows == GoodsRows::Stock ? DM1->stockView : DM1->goods; }

void GoodsPictureViewer::showRow()
{
    m_map.fill(*dataset());
}

void GoodsPictureViewer::showFirst()
{
    Dataset *ds = dataset();
    ds->first();
    showRow();
    // Next and last are always enabled again, while first and previous are disabled only when
    // bof() reports the start.
    nextButton->setEnabled(true);
    lastButton->setEnabled(true);
    if (ds->bof()) {
        firstButton->setEnabled(false);
        previousButton->setEnabled(false);
    }
}

void GoodsPictureViewer::showPrevious()
{
    Dataset *ds = dataset();
    // Moving back makes next and last usable again before the move itself.
    nextButton->setEnabled(true);
    lastButton->setEnabled(true);
    ds->prior();
    showRow();
    if (ds->bof()) {
        firstButton->setEnabled(false);
        previousButton->setEnabled(false);
    }
}

void GoodsPictureViewer::showNext()
{
    Dataset *ds = dataset();
    // Moving forward makes first and previous usable, and next and last turn off once eof()
    // reports the end.
    firstButton->setEnabled(true);
    previousButton->setEnabled(true);
    ds->next();
    showRow();
    if (ds->eof()) {
        nextButton->setEnabled(false);
        lastButton->setEnabled(false);
    }
}

void GoodsPictureViewer::showLast()
{
    Dataset *ds = dataset();
    ds->last();
    showRow();
    // After last, next and last are disabled without checking eof().
    firstButton->setEnabled(true);
    previousButton->setEnabled(true);
    nextButton->setEnabled(false);
    lastButton->setEnabled(false);
}
