/*
 * Keeps a registry from tag to window and writes a picker's values into the named children of the
 * window registered for a tag. The map holds QPointers, so a destroyed window reads back as null
 * and write returns false for its tag. Registering a tag again replaces the earlier window.
 */
#include "Selection.h"
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>
#include <stdexcept>

namespace Selection {
namespace {
QHash<QString, QPointer<QWidget>> &receivers()
{
    // A function-local static, built on first use and shared by every call.
    static QHash<QString, QPointer<QWidget>> map;
    return map;
}
} // namespace

void setReceiver(const QString &tag, QWidget *window) { receivers().insert(tag, window); }

QWidget *receiver(const QString &tag)
{
    auto it = receivers().constFind(tag);
    return it == receivers().constEnd() ? nullptr : it->data();
}

namespace {
// The field of that name inside the window itself, not inside dialogs it owns (a picker
// shown with the receiver as its parent has edits of the same names).
QWidget *fieldOf(QWidget *w, const QString &name)
{
    // Depth-first over the children in order, so the first widget found with the name wins.
    for (QObject *o : w->children()) {
        auto *c = qobject_cast<QWidget *>(o);
        // Top-level children, such as dialogs parented to the receiver, are skipped together with
        // everything inside them.
        if (!c || c->isWindow())
            continue;
        if (c->objectName() == name)
            return c;
        if (QWidget *f = fieldOf(c, name))
            return f;
    }
    return nullptr;
}
} // namespace

bool write(const QString &tag, const Fields &fields)
{
    QWidget *w = receiver(tag);
    if (!w)
        return false;
    for (const auto &[name, text] : fields) {
        // A name that is not found gives null, every cast fails and the throw is reached; fields
        // written before it stay written.
        QWidget *f = fieldOf(w, name);
        if (auto *e = qobject_cast<QLineEdit *>(f))
            e->setText(text);
        else if (auto *l = qobject_cast<QLabel *>(f))
            l->setText(text);
        else if (auto *c = qobject_cast<QComboBox *>(f))
            c->setCurrentText(text);
        else if (auto *p = qobject_cast<QPlainTextEdit *>(f))
            p->setPlainText(text);
        else
            throw std::logic_error(QStringLiteral("%1 has no field %2 for the selection tag %3")
                                       .arg(w->objectName(), name, tag).toStdString());
    }
    // An empty fields list also returns true once a receiver exists.
    return true;
}
} // namespace Selection
