/*
 * Key handling for plain windows. handle checks Esc, then keys bound by onKey, then Enter bound
 * per control, then moves on from edits and combos. It returns false for anything left to the
 * window's base handler.
 */
#include "KeyMap.h"
#include "Form.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace {
// Tab order from w on: the next control that takes the focus by Tab.
void focusNext(QWidget *window, QWidget *w)
{
    // The walk stops at a null link or on coming back round to w, so a window with no other Tab
    // stop leaves the focus where it is.
    for (QWidget *n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain()) {
        if ((n->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && n->isVisibleTo(window) && n->isEnabled()
            && window->isAncestorOf(n)) {
            n->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}
} // namespace

bool KeyMap::handle(QWidget *window, QKeyEvent *e)
{
    const int key = e->key();
    if (key == Qt::Key_Escape && m_escape) {
        m_escape->click();
        e->accept();
        return true;
    }
    // Key bindings come before per-control Enter, so an onKey for Return overrides every onEnter.
    if (auto it = m_keys.find(key); it != m_keys.end()) {
        auto action = *it;
        Form::guarded(action);
        e->accept();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QWidget *w = window->focusWidget();
        if (auto it = m_enter.find(w); it != m_enter.end()) {
            auto action = *it;
            Form::guarded(action);
            e->accept();
            return true;
        }
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)) {
            focusNext(window, w);
            e->accept();
            return true;
        }
    }
    return false;
}
