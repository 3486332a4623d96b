#include "NumberEdit.h"
#include <QKeyEvent>
#include <QLineEdit>

NumberEdit::NumberEdit(QLineEdit *edit, bool allowMinus, const QString &emptyText)
    : QObject(edit), m_edit(edit), m_minus(allowMinus), m_empty(emptyText)
{
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (t.isEmpty() && !m_empty.isEmpty() && !m_edit->hasFocus())
            m_edit->setText(m_empty);
    });
}

NumberEdit *NumberEdit::attach(QLineEdit *edit, bool allowMinus, const QString &emptyText)
{
    return new NumberEdit(edit, allowMinus, emptyText);
}

bool NumberEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && m_edit->text().isEmpty() && !m_empty.isEmpty())
        m_edit->setText(m_empty);
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    const QString t = k->text();
    if (t.isEmpty() || k->modifiers() & (Qt::ControlModifier | Qt::AltModifier) || t.at(0).unicode() < 32)
        return false;   // navigation, Enter, Backspace, shortcuts
    QChar c = t.at(0);
    const bool digit = c.isDigit() && c.unicode() < 128;
    // A lone "0" is what an emptied edit shows, not a value typed: a digit or the minus
    // replaces it wherever the caret stands ("-" then "2" gives -2, not 2 or 02).
    if (m_edit->text() == QLatin1String("0") && !m_edit->hasSelectedText() && (digit || (c == u'-' && m_minus))) {
        m_edit->selectAll();
        m_edit->insert(QString(c));
        return true;
    }
    if (digit)
        return false;
    const QString cur = m_edit->text();
    const QString selected = m_edit->selectedText();
    if (c == u'.' && (!cur.contains(u'.') || selected.contains(u'.')))
        return false;
    // The minus goes in front: at the start, or over a selection that starts there.
    const int at = m_edit->hasSelectedText() ? m_edit->selectionStart() : m_edit->cursorPosition();
    if (c == u'-' && m_minus && (!cur.contains(u'-') || selected.contains(u'-')) && at == 0)
        return false;
    return true;   // swallowed
}
