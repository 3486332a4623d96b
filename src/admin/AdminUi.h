#pragma once
#include <QHBoxLayout>
#include "ui/Glyphs.h"
#include <QPushButton>

// The push buttons of the administration dialogs: the designer name, the caption and the
// caption's glyph.
namespace AdminUi {
inline QPushButton *button(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = new QPushButton(Glyphs::forCaption(text), text, parent);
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
