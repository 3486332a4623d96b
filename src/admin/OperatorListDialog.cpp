#include "OperatorListDialog.h"
#include "AdminUi.h"
#include "PermissionDialog.h"
#include "OperatorDialog.h"
#include "data/dataset/Dataset.h"
#include "admin/logic/Operators.h"
#include "data/DataModule.h"
#include "ui/DbGrid.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

OperatorListDialog::OperatorListDialog(QWidget *parent) : Form(parent, u"Fyhsz1"_s)
{
    setWindowTitle(u"操作员设置"_s);
    DBGrid1 = new DbGrid(this, u"DBGrid1"_s);
    DBGrid1->addColumn(u"yhmc"_s, u"用户名称"_s, 150);
    DBGrid1->addColumn(u"yhmm"_s, u"用户密码"_s, 108);
    DBGrid1->setColumnMasked(u"yhmm"_s, true);
    DBGrid1->setDataSource(DM1->operatorsModel);

    BitBtn1 = AdminUi::button(this, u"BitBtn1"_s, u"新增"_s);
    BitBtn3 = AdminUi::button(this, u"BitBtn3"_s, u"删除"_s);
    BitBtn2 = AdminUi::button(this, u"BitBtn2"_s, u"修改"_s);
    BitBtn4 = AdminUi::button(this, u"BitBtn4"_s, u"权限"_s);
    BitBtn5 = AdminUi::button(this, u"BitBtn5"_s, u"关闭"_s);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BitBtn1, BitBtn3, BitBtn2, BitBtn4, BitBtn5}) {
        b->setMinimumWidth(50);
        buttons->addWidget(b);
    }
    auto *v = new QVBoxLayout(this);
    v->addWidget(DBGrid1, 1);
    v->addLayout(buttons);
    resize(292, 453);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn2Click(); }); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn3Click(); }); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn4Click(); }); });
    connect(BitBtn5, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &DbGrid::rowDoubleClicked, BitBtn2, &QPushButton::click);
    setEscapeButton(BitBtn5);
}

void OperatorListDialog::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    guarded([this] { FormShow(); });
}

void OperatorListDialog::FormShow() { DM1->operators->reopen(u"SELECT * FROM yhsz"_s); }

void OperatorListDialog::BitBtn1Click()
{
    OperatorDialog dlg(this);
    dlg.prepare(OperatorDialog::Mode::Add);
    Modal::run(&dlg);
}

void OperatorListDialog::BitBtn2Click()
{
    Dataset *q = DM1->operators;
    if (!q->isOpen() || q->recordCount() < 1) {
        Msg::warning(u"没有操作员可修改！"_s);
        return;
    }
    OperatorDialog dlg(this);
    dlg.prepare(OperatorDialog::Mode::Modify, q->text(u"yhmc"_s));
    Modal::run(&dlg);
}

void OperatorListDialog::BitBtn3Click()
{
    Dataset *q = DM1->operators;
    if (!q->isOpen() || q->recordCount() < 1) {
        Msg::warning(u"没有操作员可删除！"_s);
        return;
    }
    const QString name = q->text(u"yhmc"_s);
    if (name == Session::administratorName()) {
        Msg::warning(u"不可删除“系统管理员”！"_s);
        return;
    }
    if (!Msg::confirm(u"确实要删除此操作员吗？"_s))
        return;
    Operators::removeCurrent(*DM1);
}

void OperatorListDialog::BitBtn4Click()
{
    PermissionDialog dlg(this);
    Modal::run(&dlg);
}
