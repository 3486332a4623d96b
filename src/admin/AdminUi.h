#pragma once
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
} // namespace AdminUi
