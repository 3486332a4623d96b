#include "NumberEdit.h"
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

using namespace Qt::StringLiterals;

namespace {
constexpr char PlaceholderProperty[] = "numberPlaceholder";
}

NumberEdit::NumberEdit(QLineEdit *edit, bool allowMinus, const QString &emptyText)
    : QObject(edit), m_edit(edit), m_minus(allowMinus), m_empty(emptyText)
{
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, &NumberEdit::textChanged);
    textChanged(edit->text());
}

NumberEdit *NumberEdit::attach(QLineEdit *edit, bool allowMinus, const QString &emptyText)
{
    return new NumberEdit(edit, allowMinus, emptyText);
}

bool NumberEdit::isPlaceholder(const QLineEdit *edit) { return edit->property(PlaceholderProperty).toBool(); }

bool NumberEdit::isZeroText(const QString &text) const
{
    return !m_empty.isEmpty() && (text == m_empty || text == u"0"_s);
}

void NumberEdit::showEmpty()
{
    {
        QScopedValueRollback filling(m_filling, true);
        m_edit->setText(m_empty);
    }
    setPlaceholder(true);
}

// Set by a window (filling a dialog, resetting it for the next row) or emptied by a key.
void NumberEdit::textChanged(const QString &text)
{
    if (m_filling || m_empty.isEmpty())
        return;
    if (m_typing) {
        // Shown at once, so that whatever else follows the edit sees the "0" already; the
        // key's end decides what is a placeholder.
        if (text.isEmpty()) {
            m_emptied = true;
            showEmpty();
        }
        return;
    }
    if (text.isEmpty())
        showEmpty();
    else
        setPlaceholder(isZeroText(text));
}

bool NumberEdit::typeKey(QEvent *event)
{
    const QString before = m_edit->text();
    {
        QScopedValueRollback typing(m_typing, true);
        m_emptied = false;
        // Straight to the edit: the filters installed before this one only watch the mouse
        // and the focus, and the application's own ran already.
        static_cast<QObject *>(m_edit)->event(event);
    }
    const QString now = m_edit->text();
    if (now.isEmpty() && !m_empty.isEmpty())
        showEmpty();
    else if (now != before || m_emptied)
        // A "0" left by deleting the rest ("05", Backspace) was typed; one shown because the
        // key emptied the edit (by this filter or by the window) is a placeholder.
        setPlaceholder(m_emptied && isZeroText(now));
    return true;
}

void NumberEdit::setPlaceholder(bool on)
{
    if (on == m_placeholder)
        return;
    m_placeholder = on;
    m_edit->setProperty(PlaceholderProperty, on);
    QPalette p = m_edit->palette();
    if (on) {
        m_textColour = p.color(QPalette::Text);
        p.setColor(QPalette::Text, p.color(QPalette::PlaceholderText));
    } else {
        p.setColor(QPalette::Text, m_textColour);
    }
    m_edit->setPalette(p);
}

bool NumberEdit::eventFilter(QObject *watched, QEvent *event)
{
    // A window that fills the edit with its signals blocked: a value it put over the
    // placeholder is no placeholder; an edit it emptied shows the empty text on leaving.
    if (m_placeholder && !isZeroText(m_edit->text())
        && (event->type() == QEvent::Paint || event->type() == QEvent::KeyPress || event->type() == QEvent::FocusIn))
        setPlaceholder(false);
    if (event->type() == QEvent::FocusOut && m_edit->text().isEmpty() && !m_empty.isEmpty())
        showEmpty();
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;   // they move on or close; the text stays as it is
    default:
        break;
    }
    const QString t = k->text();
    if (t.isEmpty() || k->modifiers() & (Qt::ControlModifier | Qt::AltModifier) || t.at(0).unicode() < 32) {
        // Navigation, Backspace, Delete, shortcuts.
        if (m_placeholder && (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete))
            return true;   // nothing typed to take away
        if (m_placeholder && k->matches(QKeySequence::Paste))
            m_edit->selectAll();   // what is pasted replaces the placeholder
        return typeKey(event);
    }
    const QChar c = t.at(0);
    const bool digit = c.isDigit() && c.unicode() < 128;
    if (m_placeholder) {
        if (!digit && c != u'.' && !(c == u'-' && m_minus))
            return true;
        {
            QScopedValueRollback typing(m_typing, true);
            m_edit->selectAll();
            m_edit->insert(c == u'.' ? u"0."_s : QString(c));
        }
        setPlaceholder(false);
        return true;
    }
    if (digit)
        return typeKey(event);
    const QString cur = m_edit->text();
    const QString selected = m_edit->selectedText();
    if (c == u'.' && (!cur.contains(u'.') || selected.contains(u'.')))
        return typeKey(event);
    // The minus goes in front: at the start, or over a selection that starts there.
    const int at = m_edit->hasSelectedText() ? m_edit->selectionStart() : m_edit->cursorPosition();
    if (c == u'-' && m_minus && (!cur.contains(u'-') || selected.contains(u'-')) && at == 0)
        return typeKey(event);
    return true;   // swallowed
}
