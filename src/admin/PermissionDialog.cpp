/*
 * Lets the user pick an operator from a combo filled by Operators::names and shows that operator's
 * rights as check boxes. The boxes are made from Session::allRights in the same order, so CB[i]
 * and rights[i] stand for the same right in showRights and grant. Choosing an operator ticks the
 * boxes from Operators::holds, and grant passes the ticked rights to Operators::grant. Each show
 * refills the combo with no operator chosen and every box cleared.
 */
#include "PermissionDialog.h"
#include "AdminUi.h"
#include "data/Dataset.h"
#include "admin/logic/Operators.h"
#include "data/DataModule.h"
#include "ui/Msg.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PermissionDialog::PermissionDialog(QWidget *parent) : Form(parent, u"Fquanxian1"_s)
{
    setWindowTitle(u"权限设置"_s);
    operatorLabel = Build::label(this, u"Label1"_s, u"选择操作员"_s);
    operatorCombo = new QComboBox(this);
    operatorCombo->setObjectName(u"ComboBox1"_s);
    operatorCombo->setEditable(false);
    operatorCombo->setMinimumWidth(200);
    auto *top = new QHBoxLayout;
    top->addWidget(operatorLabel);
    top->addWidget(operatorCombo, 1);

    rightsBox = new QGroupBox(u"选择权限"_s, this);
    rightsBox->setObjectName(u"GroupBox1"_s);
    auto *grid = new QGridLayout(rightsBox);
    // One check box per right, in the order allRights returns them.
    const QList<Session::Right> rights = Session::allRights();
    for (int i = 0; i < rights.size(); ++i) {
        auto *cb = new QCheckBox(Session::rightName(rights[i]), rightsBox);
        cb->setObjectName(u"CB%1"_s.arg(i + 1));
        if (i >= 7)   // the two rights of the stock window
            cb->setStyleSheet(u"color: red"_s);
        // Three boxes per row: index 7 goes to row 2, column 1, and index 8 to row 2, column 2.
        grid->addWidget(cb, i / 3, i % 3);
        CB << cb;
    }

    grantButton = AdminUi::button(this, u"BitBtn1"_s, u"授权"_s);
    selectAllButton = AdminUi::button(this, u"BitBtn2"_s, u"全选"_s);
    selectNoneButton = AdminUi::button(this, u"BitBtn3"_s, u"全否"_s);
    closeButton = AdminUi::button(this, u"BitBtn4"_s, u"关闭"_s);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {grantButton, selectAllButton, selectNoneButton, closeButton})
        buttons->addWidget(b);
    auto *v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(rightsBox, 1);
    v->addLayout(buttons);
    resize(442, 273);

    // Any change of the chosen operator reloads the boxes; FormShow blocks this signal while it
    // refills the combo.
    connect(operatorCombo, &QComboBox::currentIndexChanged, this, [this] { guarded([this] { showRights(); }); });
    connect(grantButton, &QPushButton::clicked, this, [this] { guarded([this] { grant(); }); });
    connect(selectAllButton, &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(selectNoneButton, &QPushButton::clicked, this, [this] { tickAll(false); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    setEscapeButton(closeButton);
}

void PermissionDialog::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    guarded([this] { FormShow(); });
}

void PermissionDialog::FormShow()
{
    const QStringList names = Operators::names(DM1->connection);
    // Blocked so that clearing and refilling the combo does not run showRights for each passing
    // index.
    const QSignalBlocker block(operatorCombo);
    operatorCombo->clear();
    operatorCombo->addItems(names);
    // Index -1 leaves no operator chosen, so grant refuses until one is picked.
    operatorCombo->setCurrentIndex(-1);
    tickAll(false);
}

void PermissionDialog::showRights()
{
    // With no operator chosen every box is shown cleared.
    if (operatorCombo->currentIndex() < 0) {
        tickAll(false);
        return;
    }
    const QString op = operatorCombo->currentText();
    const QList<Session::Right> rights = Session::allRights();
    for (int i = 0; i < CB.size(); ++i)
        CB[i]->setChecked(Operators::holds(*DM1, op, rights[i]));
}

void PermissionDialog::tickAll(bool on)
{
    for (QCheckBox *cb : std::as_const(CB))
        cb->setChecked(on);
}

void PermissionDialog::grant()
{
    // The name exactly as listed: the main window looks rights up by the stored name.
    const QString op = operatorCombo->currentText();
    // Also catches index -1, where currentText is empty.
    if (op.trimmed().isEmpty()) {
        Msg::info(u"操作员不可为空！"_s);
        operatorCombo->setFocus();
        return;
    }
    if (op.trimmed() == Session::administratorName()) {
        Msg::warning(u"不可更改系统管理员权限！"_s);
        operatorCombo->setFocus();
        return;
    }
    QList<Session::Right> ticked;
    const QList<Session::Right> rights = Session::allRights();
    // The list follows the order of allRights and leaves out unticked boxes; an empty list is
    // passed on as well.
    for (int i = 0; i < CB.size(); ++i)
        if (CB[i]->isChecked())
            ticked << rights[i];
    Operators::grant(*DM1, op, ticked);
    Msg::info(u"权限设置成功！"_s);
}
