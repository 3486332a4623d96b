/*
 * Builds the member entry dialog field by field, binds each field to its kh column through the
 * field map, and declares how a save is checked and written. Fill splits the stored csrq text into
 * year, month and day edits. Saving requires the key fields, checks the birthday and refuses a
 * card number already in kh. Its extra step then writes csrq, the birthday key in bz, today's kkrq
 * and, for a new card, ztbj. The level and discount edits are read-only and are filled only by
 * picking a row in MemberLevelList.
 */
#include "MemberDialog.h"
#include "MemberLevelList.h"
#include "logic/Birthday.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "ui/DoubleClick.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include "ui/NumberEdit.h"
#include "util/TransDate.h"
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// The combo is editable, but typed text is never added as an item, so the list keeps only the
// given choices.
QComboBox *typedCombo(QWidget *parent, const QString &name, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    return c;
}
} // namespace

MemberDialog::MemberDialog(QWidget *parent) : EntryDialog(parent, u"TFtjkh1"_s)
{
    TransDate1 = new TransDate(this);
    TransDate1->setObjectName(u"TransDate1"_s);
    QGridLayout *g = fields();
    auto row = [this, g](const QString &caption, QWidget *w) {
        // Each call appends one labelled row below the rows already in the fields grid, including
        // those that addEdit made.
        int r = g->rowCount();
        auto *l = new QLabel(caption, this);
        l->setBuddy(w);
        g->addWidget(l, r, 0, Qt::AlignRight);
        g->addWidget(w, r, 1);
    };
    bm = addEdit(u"会员卡号"_s, u"bm"_s);
    mc = addEdit(u"会员姓名"_s, u"mc"_s);
    xb = typedCombo(this, u"xb"_s, {u"男"_s, u"女"_s});
    row(u"会员性别"_s, xb);
    yb = typedCombo(this, u"yb"_s, {Birthday::Unknown, Birthday::Lunar, Birthday::Solar});
    row(u"生日类型"_s, yb);

    auto *birth = new QWidget(this);
    auto *h = new QHBoxLayout(birth);
    h->setContentsMargins(0, 0, 0, 0);
    auto part = [this, birth, h](const QString &name, int length, const QString &unit) {
        auto *e = new QLineEdit(birth);
        e->setObjectName(name);
        e->setMaxLength(length);
        // The four-digit year edit is wider than the two-digit month and day edits.
        e->setFixedWidth(length == 4 ? 48 : 30);
        NumberEdit::attach(e, false, QString());   // digits and "." only, nothing filled in
        h->addWidget(e);
        h->addWidget(new QLabel(unit, birth));
        return e;
    };
    csrq1 = part(u"csrq1"_s, 4, u"年"_s);
    csrq2 = part(u"csrq2"_s, 2, u"月"_s);
    csrq3 = part(u"csrq3"_s, 2, u"日"_s);
    h->addStretch(1);
    row(u"生日日期"_s, birth);

    zj = addEdit(u"证件编码"_s, u"zj"_s);
    lxdh = addEdit(u"联系方式"_s, u"lxdh"_s);
    lxdz = addEdit(u"联系地址"_s, u"lxdz"_s);

    auto *level = new QWidget(this);
    auto *lh = new QHBoxLayout(level);
    lh->setContentsMargins(0, 0, 0, 0);
    dj = new QLineEdit(level);
    dj->setObjectName(u"dj"_s);
    // Level and discount are read-only. pickLevel writes both at once, so they always come from
    // the same level row.
    makeReadOnly(dj);
    pickLevelButton = new QToolButton(level);
    pickLevelButton->setObjectName(u"SpeedButton1"_s);
    pickLevelButton->setText(u"…"_s);
    pickLevelButton->setToolTip(u"选择等级"_s);
    // The picker button takes no focus, so the mouse or Enter on an empty dj opens the level list.
    pickLevelButton->setFocusPolicy(Qt::NoFocus);
    zk = new QLineEdit(level);
    zk->setObjectName(u"zk"_s);
    zk->setToolTip(u"会员折扣"_s);
    zk->setFixedWidth(50);
    makeReadOnly(zk);
    lh->addWidget(dj, 1);
    lh->addWidget(pickLevelButton);
    lh->addWidget(zk);
    row(u"会员等级"_s, level);

    zjf = addNumber(u"总积分"_s, u"zjf"_s);
    zxf = addNumber(u"总消费"_s, u"zxf"_s);

    // Tab follows the visual order: through the three birthday parts, then the read-only level
    // pair, then the totals.
    setTabOrder(bm, mc);
    setTabOrder(mc, xb);
    setTabOrder(xb, yb);
    setTabOrder(yb, csrq1);
    setTabOrder(csrq1, csrq2);
    setTabOrder(csrq2, csrq3);
    setTabOrder(csrq3, zj);
    setTabOrder(zj, lxdh);
    setTabOrder(lxdh, lxdz);
    setTabOrder(lxdz, dj);
    setTabOrder(dj, zk);
    setTabOrder(zk, zjf);
    setTabOrder(zjf, zxf);

    // Enter on an empty level opens the picker; when a level is already set, Enter moves on to
    // zjf.
    onEnter(dj, [this] {
        if (dj->text().isEmpty())
            pickLevel();
        else
            zjf->setFocus();
    });
    onDoubleClick(dj, [this] { pickLevel(); });
    connect(pickLevelButton, &QToolButton::clicked, this, [this] { guarded([this] { pickLevel(); }); });

    // The birthday is shown in three edits; it is saved with its lunar key (writeRow).
    fieldMap()
        .text(u"bm"_s, bm)
        .text(u"mc"_s, mc)
        .combo(u"xb"_s, xb)
        .custom(u"csrq"_s,
                [this](const QString &csrq) {
                    // Fill cuts csrq at fixed positions: "1990-05-17" gives "1990", "05" and "17".
                    // A shorter text leaves the later edits empty.
                    csrq1->setText(csrq.mid(0, 4));
                    csrq2->setText(csrq.mid(5, 2));
                    csrq3->setText(csrq.mid(8, 2));
                })
        .text(u"zj"_s, zj)
        .combo(u"yb"_s, yb)
        .text(u"lxdh"_s, lxdh)
        .text(u"lxdz"_s, lxdz)
        .text(u"dj"_s, dj)
        .number(u"zk"_s, zk)
        .number(u"zjf"_s, zjf)
        .number(u"zxf"_s, zxf);

    // The save goes into members. Required fields and the birthday check are listed in the order
    // the form shows them, and the card number must not already appear in kh.bm.
    saving()
        .into(DM1->members)
        .require(bm, u"会员卡号不可为空！"_s)
        .require(mc, u"会员姓名不可为空！"_s)
        .require(xb, u"会员性别不可为空！"_s)
        .require(yb, u"生日类型不可为空！"_s)
        .check([this] { return birthdayFits(); })
        .require(dj, u"会员等级不可为空！"_s)
        .unique(u"kh"_s, {{u"bm"_s, bm}}, u"会员卡号不可重复！"_s, mc)
        .extra([this](Dataset &row, bool adding) { writeBirthday(row, adding); });
}

void MemberDialog::addMembers(QWidget *parent)
{
    MemberDialog dlg(parent);
    dlg.setWindowTitle(u"新增会员资料"_s);
    dlg.setMode(EntryDialog::Mode::Add);
    // A new member starts with the second sex item, the first birthday type, discount "1" (full
    // price) and zero points and spending.
    dlg.xb->setCurrentIndex(1);
    dlg.yb->setCurrentIndex(0);
    dlg.zk->setText(u"1"_s);
    dlg.zjf->setText(u"0"_s);
    dlg.zxf->setText(u"0"_s);
    Modal::run(&dlg);
}

void MemberDialog::showEvent(QShowEvent *e)
{
    EntryDialog::showEvent(e);
    if (!e->spontaneous())
        bm->setFocus();
}

void MemberDialog::pickLevel()
{
    // The level list is local and modal. Its choose runs before accept, so levelPicked has filled
    // dj and zk before Modal::run returns.
    MemberLevelList list(this);
    connect(&list, &MemberLevelList::levelPicked, this, [this](const PickedLevel &picked) {
        dj->setText(picked.level);
        zk->setText(picked.rate);
    });
    Modal::run(&list);
}

bool MemberDialog::birthdayFits()
{
    if (auto r = Birthday::check(yb->currentText(), csrq1->text(), csrq2->text(), csrq3->text())) {
        // Birthday::check returns a result only when there is a problem. Its part picks the edit
        // that gets focus, and any part other than year or month goes to the day edit.
        QLineEdit *at = r->focus == Birthday::Part::Year ? csrq1 : r->focus == Birthday::Part::Month ? csrq2 : csrq3;
        Msg::info(r->text);
        at->setFocus();
        return false;
    }
    return true;
}

void MemberDialog::clearForNext()
{
    // After an add, the member's own fields are emptied, while sex, birthday type, level and
    // discount stay for the next card; the totals go back to 0.
    for (QLineEdit *e : {bm, mc, csrq1, csrq2, csrq3, zj, lxdh, lxdz})
        e->clear();
    zjf->setText(u"0"_s);
    zxf->setText(u"0"_s);
    bm->setFocus();
}

// The birthday as typed in kh.csrq with its lunar key in kh.bz, the card's date, and a new
// card usable.
void MemberDialog::writeBirthday(Dataset &row, bool adding)
{
    // Only a lunar or solar type writes csrq and bz. With any other type, both columns are left as
    // the row holds them.
    const QString kind = yb->currentText().trimmed();
    if (kind == Birthday::Lunar || kind == Birthday::Solar) {
        QString bz;
        if (kind == Birthday::Solar) {
            // A solar birthday needs all three parts: the date is converted through TransDate, and
            // the lunar date's key is stored.
            TransDate1->setDate(QDate(csrq1->text().trimmed().toInt(), csrq2->text().toInt(), csrq3->text().toInt()));
            bz = TransDate1->LunarDate()->key();
        } else {
            // A lunar birthday's key is built from month and day alone, with a null date.
            bz = Birthday::key(kind, csrq2->text(), csrq3->text(), QDate());
        }
        row.setField(u"csrq"_s, Birthday::text(csrq1->text(), csrq2->text(), csrq3->text()));
        row.setField(u"bz"_s, bz);
    }
    // kkrq gets today's date as yyyy-MM-dd on every save, modify included. ztbj is set only when
    // adding, so a modify keeps a card marked unusable.
    row.setField(u"kkrq"_s, QDate::currentDate().toString(u"yyyy-MM-dd"_s));
    if (adding)
        row.setField(u"ztbj"_s, u"可用"_s);
}
