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
    amountEdit = Build::labelledEdit(grid, 0, 0, u"金额小写"_s, u"Edit1"_s);
    capitalsEdit = Build::labelledEdit(grid, 1, 0, u"金额大写"_s, u"Edit2"_s);
    capitalsEdit->setReadOnly(true);
    v->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    convertButton = new QPushButton(u"转换"_s, this);
    convertButton->setObjectName(u"BitBtn1"_s);
    cancelButton = new QPushButton(u"取消"_s, this);
    cancelButton->setObjectName(u"BitBtn2"_s);
    buttons->addStretch(1);
    buttons->addWidget(convertButton);
    buttons->addWidget(cancelButton);
    v->addLayout(buttons);

    // Digits, one decimal point and backspace; a negative amount can only be pasted. The
    // box may be emptied (the conversion says it is empty); leaving it puts "0.00" back.
    NumberEdit::attach(amountEdit, false, QString());
    amountEdit->installEventFilter(this);
    connect(amountEdit, &QLineEdit::returnPressed, this, [this] { Form::guarded([this] { convert(); }); });
    connect(amountEdit, &QLineEdit::textChanged, this, [this] { Form::guarded([this] { convert(true); }); });
    connect(convertButton, &QPushButton::clicked, this, [this] { Form::guarded([this] { convert(); }); });
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
}


void CapitalsConverterWindow::FormShow()
{
    amountEdit->setText(u"0.00"_s);
    capitalsEdit->setText(u"零"_s);
    amountEdit->setFocus();
    amountEdit->selectAll();   // the first key typed replaces the zero
}

void CapitalsConverterWindow::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        cancelButton->click();
        return;
    }
    ChildWindow::keyPressEvent(e);
}

bool CapitalsConverterWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the box for another control of this window (not for a message box).
    if (watched == amountEdit && event->type() == QEvent::FocusOut) {
        auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Form::guarded([this] { normaliseAmount(); });
    }
    return ChildWindow::eventFilter(watched, event);
}

void CapitalsConverterWindow::normaliseAmount()
{
    if (amountEdit->text().trimmed().isEmpty())
        amountEdit->setText(u"0.00"_s);
    bool ok = false;
    Decimal v = Decimal::parse(amountEdit->text(), &ok);
    if (ok)
        amountEdit->setText(v.format2());
}

void CapitalsConverterWindow::convert(bool typing)
{
    const QString text = amountEdit->text().trimmed();
    if (text.isEmpty()) {
        Msg::info(u"小写金额不可为空！"_s);
        amountEdit->setFocus();
        return;
    }
    bool ok = false;
    Decimal v = Decimal::parse(text, &ok);
    if (!ok) {
        capitalsEdit->clear();
        if (!typing)
            Decimal::fromString(text);   // says what is wrong with it
        return;
    }
    // Negative amounts are written with "负" before the capitals of their absolute value.
    capitalsEdit->setText(Capitals::amount(v));
}
