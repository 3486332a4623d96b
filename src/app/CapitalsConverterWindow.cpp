#include "CapitalsConverterWindow.h"
#include "ui/Form.h"
#include "ui/Msg.h"
#include "ui/NumberEdit.h"
#include "util/Capitals.h"
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

QPointer<CapitalsConverterWindow> capitalsConverterWindow;

CapitalsConverterWindow::CapitalsConverterWindow(QWidget *parent) : ChildWindow(u"Fntoc1"_s, u"人民币大小写转换"_s, parent)
{
    resize(442, 163);
    auto *v = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    Edit1 = Build::labelledEdit(grid, 0, 0, u"金额小写"_s, u"Edit1"_s);
    Edit2 = Build::labelledEdit(grid, 1, 0, u"金额大写"_s, u"Edit2"_s);
    Edit2->setReadOnly(true);
    v->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(u"转换"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn2 = new QPushButton(u"取消"_s, this);
    BitBtn2->setObjectName(u"BitBtn2"_s);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    v->addLayout(buttons);

    // Digits, one decimal point and backspace; a negative amount can only be pasted. The
    // box may be emptied (the conversion says it is empty); leaving it puts "0.00" back.
    NumberEdit::attach(Edit1, false, QString());
    Edit1->installEventFilter(this);
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { Form::guarded([this] { BitBtn1Click(); }); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Form::guarded([this] { BitBtn1Click(true); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Form::guarded([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QWidget::close);
}


void CapitalsConverterWindow::FormShow()
{
    Edit1->setText(u"0.00"_s);
    Edit2->setText(u"零"_s);
    Edit1->setFocus();
    Edit1->selectAll();   // the first key typed replaces the zero
}

void CapitalsConverterWindow::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        BitBtn2->click();
        return;
    }
    ChildWindow::keyPressEvent(e);
}

bool CapitalsConverterWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the box for another control of this window (not for a message box).
    if (watched == Edit1 && event->type() == QEvent::FocusOut) {
        auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Form::guarded([this] { Edit1Exit(); });
    }
    return ChildWindow::eventFilter(watched, event);
}

void CapitalsConverterWindow::Edit1Exit()
{
    if (Edit1->text().trimmed().isEmpty())
        Edit1->setText(u"0.00"_s);
    bool ok = false;
    Decimal v = Decimal::parse(Edit1->text(), &ok);
    if (ok)
        Edit1->setText(v.format2());
}

void CapitalsConverterWindow::BitBtn1Click(bool typing)
{
    const QString text = Edit1->text().trimmed();
    if (text.isEmpty()) {
        Msg::info(u"小写金额不可为空！"_s);
        Edit1->setFocus();
        return;
    }
    bool ok = false;
    Decimal v = Decimal::parse(text, &ok);
    if (!ok) {
        Edit2->clear();
        if (!typing)
            Decimal::fromString(text);   // says what is wrong with it
        return;
    }
    // Negative amounts are written with "负" before the capitals of their absolute value.
    Edit2->setText(Capitals::amount(v));
}
