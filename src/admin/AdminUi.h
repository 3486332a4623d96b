#pragma once
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>

// The push buttons of the administration dialogs: the designer name, the caption and a
// standard icon.
namespace AdminUi {
inline QPushButton *button(QWidget *parent, const QString &name, const QString &text,
                           QStyle::StandardPixmap icon)
{
    auto *b = new QPushButton(parent->style()->standardIcon(icon), text, parent);
    b->setObjectName(name);
    b->setMinimumWidth(80);
    return b;
}

// The dialog's buttons, side by side at the right.
inline QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton *b : buttons)
        row->addWidget(b);
    return row;
}
} // namespace AdminUi
