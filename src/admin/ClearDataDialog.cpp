/*
 * Dialog for clearing groups of tables. Each ticked box clears its group in DM1 through
 * Maintenance::clearGroup, all under a busy indicator, and then the dialog reports and closes.
 */
#include "ClearDataDialog.h"
#include "AdminUi.h"
#include "admin/logic/Maintenance.h"
#include "data/DataModule.h"
#include "ui/Msg.h"
#include "ui/LongWork.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ClearDataDialog::ClearDataDialog(QWidget *parent) : Form(parent, u"Fqingkong1"_s)
{
    setWindowTitle(u"数据清空（请先关闭其他窗口）"_s);
    groupsBox = new QGroupBox(this);
    groupsBox->setObjectName(u"GroupBox1"_s);
    auto *boxes = new QVBoxLayout(groupsBox);
    // Makes each box a child of the group box and stacks it in the order of the calls below.
    auto box = [this, boxes](const QString &name, const QString &caption) {
        auto *cb = new QCheckBox(caption, groupsBox);
        cb->setObjectName(name);
        boxes->addWidget(cb);
        return cb;
    };
    basicDataCheck = box(u"CB1"_s, u"清除所有基本数据（厂商、商品、员工）"_s);
    membersCheck = box(u"CB0"_s, u"清除所有会员数据（会员、赠品、兑换）"_s);
    purchasesCheck = box(u"CB2"_s, u"清除所有采购数据（采购、退货、统计）"_s);
    salesCheck = box(u"CB3"_s, u"清除所有销售数据（销售、退货、统计）"_s);
    stockCheck = box(u"CB4"_s, u"清除所有库存数据（入库、出库、查询）"_s);
    financeCheck = box(u"CB5"_s, u"清除所有财务数据（欠款、还款、收支）"_s);

    clearButton = AdminUi::button(this, u"BitBtn1"_s, u"清除"_s);
    cancelButton = AdminUi::button(this, u"BitBtn2"_s, u"取消"_s);
    auto *v = new QVBoxLayout(this);
    v->addWidget(groupsBox, 1);
    auto *buttons = AdminUi::buttonRow({clearButton, cancelButton});
    v->addLayout(buttons);
    resize(442, 223);

    connect(clearButton, &QPushButton::clicked, this, [this] { guarded([this] { clearChosen(); }); });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    setEscapeButton(cancelButton);
}

void ClearDataDialog::clearChosen()
{
    // Groups are cleared in this list's order, from basic data first to finance last, and only
    // those whose box is ticked.
    const QList<QPair<QCheckBox *, Maintenance::Group>> groups = {
        {basicDataCheck, Maintenance::BasicData}, {membersCheck, Maintenance::Members}, {purchasesCheck, Maintenance::Purchases},
        {salesCheck, Maintenance::Sales},     {stockCheck, Maintenance::Stock},   {financeCheck, Maintenance::Finance}};
    // Each group goes whole or not at all; once begun, the run is not stopped between them.
    LongWork::run(this, u"正在清除数据……"_s, LongWork::Busy, [&](LongWork &) {
        for (const auto &[cb, group] : groups)
            if (cb->isChecked())
                Maintenance::clearGroup(*DM1, group);
    });
    // Shown even when no box was ticked, in which case nothing has been cleared.
    Msg::info(u"数据清除完毕！"_s);
    accept();
}
