#include "ComboEnter.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

bool ComboEnter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    auto *combo = qobject_cast<QComboBox *>(watched);
    if (!combo)
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            combo = qobject_cast<QComboBox *>(edit->parentWidget());
    if (!combo || !combo->isEditable() || !combo->lineEdit())
        return false;
    if (combo->view() && combo->view()->isVisible())
        return false;   // Enter in the open list chooses an item
    // The selected text is taken as it stands; the key then goes on as in a plain edit.
    combo->lineEdit()->deselect();
    return false;
}
