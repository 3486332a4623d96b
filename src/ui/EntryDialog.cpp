/*
 * Lays out the common add-or-modify dialog: a field grid in a content row, above a centred pair of
 * save and close buttons. Number edits are recorded as they are added, so that save() can check
 * and round them before the EntrySave steps write through the field map. A successful save either
 * clears the fields for the next add or accepts the dialog when modifying; any refusal leaves the
 * dialog open as it was.
 */
#include "EntryDialog.h"
#include "Fonts.h"
#include "Msg.h"
#include "NumberEdit.h"
#include "util/Decimal.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

EntryDialog::EntryDialog(QWidget *parent, const QString &name) : Form(parent, name)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint);
    auto *v = new QVBoxLayout(this);
    m_content = new QHBoxLayout;
    m_fields = new QGridLayout;
    m_fields->setHorizontalSpacing(6);
    // Stretch 1 gives the field grid the spare width; a side panel added to m_content later takes
    // only its own width.
    m_content->addLayout(m_fields, 1);
    v->addLayout(m_content, 1);

    m_buttons = new QHBoxLayout;
    m_buttons->addStretch(1);
    saveButton = new QPushButton(u"保存"_s, this);
    saveButton->setObjectName(u"BitBtn1"_s);
    // Auto-default is off on both buttons, so Enter pressed in an edit does not click either of
    // them.
    saveButton->setAutoDefault(false);
    closeButton = new QPushButton(u"关闭"_s, this);
    closeButton->setObjectName(u"BitBtn2"_s);
    closeButton->setAutoDefault(false);
    m_buttons->addWidget(saveButton);
    m_buttons->addWidget(closeButton);
    m_buttons->addStretch(1);
    v->addLayout(m_buttons);

    setEscapeButton(closeButton);
    // Save runs inside guarded(); close only rejects, with no save.
    connect(saveButton, &QPushButton::clicked, this, [this] { guarded([this] { save(); }); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

void EntryDialog::save()
{
    // The numbers are checked before any EntrySave check, so a bad number is reported even when a
    // required field is also empty.
    if (!checkNumbers())
        return;
    // Rounding rewrites the edits before the write, so the field map stores the rounded text.
    roundNumbers();
    // False means a check or the duplicate test refused and has already told the user why; the
    // dialog stays as it is.
    if (!m_save.run(isAdd(), m_map))
        return;
    if (isAdd())
        clearForNext();
    else
        accept();
}

QLineEdit *EntryDialog::addEdit(const QString &caption, const QString &name, int row, int col)
{
    // QGridLayout::rowCount() is 1 even for an empty grid, so without this test the first field
    // would land on row 1; after fields on rows 0 and 1, rowCount() gives 2.
    if (row < 0)   // the next free row (an empty grid still counts one row)
        row = m_fields->count() == 0 ? 0 : m_fields->rowCount();
    return Build::labelledEdit(m_fields, row, col, caption, name);
}

QLineEdit *EntryDialog::addNumber(const QString &caption, const QString &name, bool allowMinus, int row, int col)
{
    QLineEdit *e = addEdit(caption, name, row, col);
    registerNumber(e, caption, allowMinus);
    return e;
}

void EntryDialog::registerNumber(QLineEdit *edit, const QString &caption, bool allowMinus)
{
    NumberEdit::attach(edit, allowMinus);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The caption is stored with the edit so that checkNumbers can name the field in its warning.
    m_numbers << NumberField{edit, caption, allowMinus};
}

QLabel *EntryDialog::labelOf(QWidget *field) const
{
    // Matches by buddy, so it finds only labels whose buddy was set to this field.
    for (QLabel *l : findChildren<QLabel *>())
        if (l->buddy() == field)
            return l;
    return nullptr;
}

void EntryDialog::makeReadOnly(QLineEdit *edit)
{
    edit->setReadOnly(true);
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, Fonts::cream());
    edit->setPalette(p);
}

bool EntryDialog::checkNumbers()
{
    for (const NumberField &f : std::as_const(m_numbers)) {
        // A blank edit is read as zero and rewritten to show 0.
        if (f.edit->text().trimmed().isEmpty())
            f.edit->setText(u"0"_s);
        bool ok = false;
        Decimal d = Decimal::parse(f.edit->text(), &ok);
        QString why;
        // Out of range is told apart from not-a-number only when the parse failed; a negative that
        // parses is refused only where allowMinus is false.
        if (!ok && Decimal::isOutOfRange(f.edit->text()))
            why = u"“%1”超出允许的范围，请重新输入！"_s.arg(f.caption);
        else if (!ok)
            why = u"“%1”不是有效的数字，请重新输入！"_s.arg(f.caption);
        else if (d.isNegative() && !f.allowMinus)
            why = u"“%1”不可为负数，请重新输入！"_s.arg(f.caption);
        // Stops at the first bad field, which gets the focus with its text selected for retyping.
        if (!why.isEmpty()) {
            Msg::warning(why);
            f.edit->setFocus();
            f.edit->selectAll();
            return false;
        }
    }
    return true;
}

void EntryDialog::roundNumbers()
{
    for (const NumberField &f : std::as_const(m_numbers)) {
        const QString t = f.edit->text();
        const qsizetype dot = t.indexOf(u'.');
        // Counts the characters after the first dot: 1.234 has three and becomes 1.23, while 1.2
        // and 12 stay as typed.
        if (dot >= 0 && t.size() - dot - 1 > 2)
            f.edit->setText(Decimal::fromString(t).format2());
    }
}
