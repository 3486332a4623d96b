#include "GoodsPictureViewer.h"
#include "GoodsPicture.h"
#include "data/dataset/Dataset.h"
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

GoodsPictureViewer::GoodsPictureViewer(QWidget *parent) : Form(parent, u"TFtjsp2"_s)
{
    setWindowTitle(u"查看商品图片"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    auto *v = new QVBoxLayout(this);
    auto *g = new QGridLayout;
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
    dw = Build::edit(this, u"dw"_s, 50);
    dw->setReadOnly(true);
    dw->setPalette(kcsl->palette());
    g->addWidget(dw, 1, 4);
    xj = field(u"销价"_s, u"xj"_s, 2, 0);
    bz = field(u"图片"_s, u"bz"_s, 2, 2);
    v->addLayout(g);

    Image1 = new GoodsPicture(this, QSize(480, 360));
    v->addWidget(Image1, 1);

    ST1 = new QLabel(this);
    ST1->setObjectName(u"ST1"_s);
    ST1->hide();

    auto *b = new QHBoxLayout;
    auto button = [this, b](const QString &name, const QString &caption) {
        auto *p = new QPushButton(caption, this);
        p->setObjectName(name);
        p->setAutoDefault(false);
        b->addWidget(p);
        return p;
    };
    b->addStretch(1);
    BB1 = button(u"BB1"_s, u"第一张"_s);
    BB2 = button(u"BB2"_s, u"前一张"_s);
    BB3 = button(u"BB3"_s, u"后一张"_s);
    BB4 = button(u"BB4"_s, u"尾一张"_s);
    BB5 = button(u"BB5"_s, u"关闭"_s);
    b->addStretch(1);
    v->addLayout(b);

    m_map.text(u"lb"_s, lb)
        .text(u"ppgg"_s, ppgg)
        .text(u"txm"_s, txm)
        .text(u"dw"_s, dw)
        .number(u"xj"_s, xj)
        .number(u"kcsl"_s, kcsl)
        .text(u"bz"_s, bz);

    connect(bz, &QLineEdit::textChanged, Image1, &GoodsPicture::load);
    connect(BB1, &QPushButton::clicked, this, [this] { guarded([this] { BB1Click(); }); });
    connect(BB2, &QPushButton::clicked, this, [this] { guarded([this] { BB2Click(); }); });
    connect(BB3, &QPushButton::clicked, this, [this] { guarded([this] { BB3Click(); }); });
    connect(BB4, &QPushButton::clicked, this, [this] { guarded([this] { BB4Click(); }); });
    connect(BB5, &QPushButton::clicked, this, &QDialog::reject);
}

// The viewer has no keys of its own.
void GoodsPictureViewer::keyPressEvent(QKeyEvent *e) { QDialog::keyPressEvent(e); }

Dataset *GoodsPictureViewer::dataset() const { return ST1->text() == u"kc"_s ? DM1->stockView : DM1->goods; }

void GoodsPictureViewer::showRowOf(const QString &mode)
{
    ST1->setText(mode);
    showRow();
}

void GoodsPictureViewer::showRow()
{
    m_map.fill(*dataset());
}

void GoodsPictureViewer::BB1Click()
{
    Dataset *ds = dataset();
    ds->first();
    showRow();
    BB3->setEnabled(true);
    BB4->setEnabled(true);
    if (ds->bof()) {
        BB1->setEnabled(false);
        BB2->setEnabled(false);
    }
}

void GoodsPictureViewer::BB2Click()
{
    Dataset *ds = dataset();
    BB3->setEnabled(true);
    BB4->setEnabled(true);
    ds->prior();
    showRow();
    if (ds->bof()) {
        BB1->setEnabled(false);
        BB2->setEnabled(false);
    }
}

void GoodsPictureViewer::BB3Click()
{
    Dataset *ds = dataset();
    BB1->setEnabled(true);
    BB2->setEnabled(true);
    ds->next();
    showRow();
    if (ds->eof()) {
        BB3->setEnabled(false);
        BB4->setEnabled(false);
    }
}

void GoodsPictureViewer::BB4Click()
{
    Dataset *ds = dataset();
    ds->last();
    showRow();
    BB1->setEnabled(true);
    BB2->setEnabled(true);
    BB3->setEnabled(false);
    BB4->setEnabled(false);
}
