/*
 * Helpers for a code edit that falls back to "无" when it is emptied, and for a small "…" picker
 * button.
 */
#include "CodeField.h"
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace CodeField {
void keepNone(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString &t) {
        // Text of only spaces counts as empty. Setting "无" fires textChanged again, but that text
        // is not empty, so the handler stops there.
        if (t.trimmed().isEmpty()) {
            edit->setText(None);
            edit->selectAll();
        }
    });
}

QToolButton *pickButton(QWidget *parent, const QString &name, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(u"…"_s);
    b->setToolTip(hint);
    // With no focus, tabbing through the fields skips the button.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
} // namespace CodeField
