#include "ShopInfoDialog.h"
#include "AdminUi.h"
#include "data/dataset/Dataset.h"
#include "data/DataModule.h"
#include "ui/Msg.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ShopInfoDialog::ShopInfoDialog(QWidget *parent) : Form(parent, u"Fdanwei1"_s)
{
    setWindowTitle(u"填写店铺信息"_s);
    auto *v = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    v->addLayout(grid);
    Edit1 = Build::labelledEdit(grid, 0, 0, u"店铺名称"_s, u"Edit1"_s);
    Edit2 = Build::labelledEdit(grid, 0, 2, u"打印抬头"_s, u"Edit2"_s);
    Edit3 = Build::labelledEdit(grid, 1, 0, u"负责人"_s, u"Edit3"_s);
    Edit4 = Build::labelledEdit(grid, 1, 2, u"电话"_s, u"Edit4"_s);
    Edit5 = Build::labelledEdit(grid, 2, 0, u"传真"_s, u"Edit5"_s);
    Edit6 = Build::labelledEdit(grid, 2, 2, u"地址"_s, u"Edit6"_s);
    Edit7 = Build::labelledEdit(grid, 3, 0, u"备注1"_s, u"Edit7"_s);
    Edit8 = Build::labelledEdit(grid, 3, 2, u"备注2"_s, u"Edit8"_s);
    grid->addWidget(Build::label(this, u"Label2"_s, u"销售单据脚注（上下2行）"_s), 4, 0, 1, 2);
    grid->addWidget(Build::label(this, u"Label3"_s, u"销售小票脚注（上下2行）"_s), 4, 2, 1, 2);
    Edit9 = Build::edit(this, u"Edit9"_s);
    Edit10 = Build::edit(this, u"Edit10"_s);
    Edit11 = Build::edit(this, u"Edit11"_s);
    Edit12 = Build::edit(this, u"Edit12"_s);
    grid->addWidget(Edit9, 5, 0, 1, 2);
    grid->addWidget(Edit11, 5, 2, 1, 2);
    grid->addWidget(Edit10, 6, 0, 1, 2);
    grid->addWidget(Edit12, 6, 2, 1, 2);

    GroupBox1 = new QGroupBox(u"打印机设置"_s, this);
    GroupBox1->setObjectName(u"GroupBox1"_s);
    auto *radios = new QVBoxLayout(GroupBox1);
    auto radio = [this, radios](const QString &name, const QString &caption) {
        auto *rb = new QRadioButton(caption, GroupBox1);
        rb->setObjectName(name);
        radios->addWidget(rb);
        return rb;
    };
    RB1 = radio(u"RB1"_s, u"并口打印小票（不需安装打印驱动）"_s);
    RB4 = radio(u"RB4"_s, u"USB口打印小票1（需要安装打印驱动）"_s);
    RB5 = radio(u"RB5"_s, u"USB口打印小票2（需要安装打印驱动）"_s);
    RB2 = radio(u"RB2"_s, u"打印销售单据（普通针式打印机）"_s);
    RB3 = radio(u"RB3"_s, u"暂时不打印（电脑上没有打印机）"_s);
    Label1 = Build::label(this, u"Label1"_s, u"（串口小票打印机，选择USB口打印小票）"_s);
    // The receipt printer's cutter and the drawer on it.
    auto check = [this, radios](const QString &name, const QString &caption) {
        auto *cb = new QCheckBox(caption, GroupBox1);
        cb->setObjectName(name);
        radios->addWidget(cb);
        return cb;
    };
    CheckBox1 = check(u"CheckBox1"_s, u"打印后切纸"_s);
    CheckBox2 = check(u"CheckBox2"_s, u"现金收款后开钱箱"_s);

    BitBtn1 = AdminUi::button(this, u"BitBtn1"_s, u"保存"_s);
    BitBtn2 = AdminUi::button(this, u"BitBtn2"_s, u"关闭"_s);
    auto *printRow = new QHBoxLayout;
    printRow->addWidget(GroupBox1, 1);
    printRow->addWidget(Label1, 0, Qt::AlignBottom);
    auto *buttons = AdminUi::buttonRow({BitBtn1, BitBtn2});
    v->addLayout(printRow);
    v->addLayout(buttons);
    resize(552, 473);

    // Enter moves through the boxes in this order (each footer's first line, then its second).
    QWidget *order[] = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit11, Edit10, Edit12,
                        RB1, CheckBox1, CheckBox2, BitBtn1, BitBtn2};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    setEscapeButton(BitBtn2);

    const QList<QPair<QLineEdit *, QString>> boxes = {
        {Edit1, u"mczc"_s}, {Edit2, u"mcdy"_s}, {Edit3, u"lxr"_s},    {Edit4, u"dh"_s},
        {Edit5, u"cz"_s},   {Edit6, u"dz"_s},   {Edit7, u"bz1"_s},    {Edit8, u"bz2"_s},
        {Edit9, u"dybz1"_s}, {Edit10, u"dybz2"_s}, {Edit11, u"dybz3"_s}, {Edit12, u"dybz4"_s}};
    for (const auto &[box, column] : boxes)
        m_map.text(column, box, FieldMap::AsTyped);
    for (QCheckBox *cb : {CheckBox1, CheckBox2})
        m_map.custom(
            cb == CheckBox1 ? u"qiezhi"_s : u"qianxiang"_s,
            [cb](const QString &v) { cb->setChecked(v == u"1"_s); },
            [cb]() -> std::optional<QVariant> { return qint64(cb->isChecked() ? 1 : 0); });
    // The print mode: an unknown value shows "不打印"; nothing checked saves it too.
    m_map.custom(
        u"dy"_s,
        [this](const QString &dy) {
            RB3->setChecked(true);
            for (const auto &[rb, value] : modes())
                if (value == dy)
                    rb->setChecked(true);
        },
        [this]() -> std::optional<QVariant> {
            QString dy = u"不打印"_s;
            for (const auto &[rb, value] : modes())
                if (rb->isChecked())
                    dy = value;
            return dy;
        });
}

QList<QPair<QRadioButton *, QString>> ShopInfoDialog::modes() const
{
    return {{RB1, u"并口小票"_s}, {RB4, u"USB口小票1"_s}, {RB5, u"USB口小票2"_s},
            {RB2, u"普通单据"_s}, {RB3, u"不打印"_s}};
}

void ShopInfoDialog::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    guarded([this] { FormShow(); });
}

void ShopInfoDialog::FormShow()
{
    Dataset *d = DM1->shopInfo;
    if (d->isOpen())
        d->refresh();   // what is stored now, not what was read at start
    else
        d->open();
    d->first();
    m_map.fill(*d);
    Edit1->setFocus();
}

void ShopInfoDialog::BitBtn1Click()
{
    if (Edit1->text().trimmed().isEmpty()) {
        Msg::info(u"店铺名称不可为空！"_s);
        Edit1->setFocus();
        return;
    }
    if (Edit2->text().trimmed().isEmpty()) {
        Msg::info(u"打印抬头不可为空！"_s);
        Edit2->setFocus();
        return;
    }
    Dataset *d = DM1->shopInfo;
    if (!d->isOpen())
        d->open();
    d->edit();
    m_map.write(*d);
    d->post();
    accept();
}

void ShopInfoDialog::done(int r)
{
    Form::done(r);
    emit closed();
}
