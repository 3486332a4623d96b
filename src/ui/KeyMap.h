#pragma once
#include <QHash>
#include <functional>

class QAbstractButton;
class QKeyEvent;
class QWidget;

// The keys of windows that are not dialogs (list windows, the sales goods picker, entry
// windows): Esc clicks the close button, Enter in a control runs the action set for it or
// moves on from an edit, and other keys (F5 … F12) run their actions. A window calls
// handle() from its keyPressEvent, which receives every key its controls left alone.
class KeyMap {
public:
    void setEscapeButton(QAbstractButton *b) { m_escape = b; }
    void onEnter(QWidget *w, std::function<void()> action) { m_enter.insert(w, std::move(action)); }
    void onKey(int key, std::function<void()> action) { m_keys.insert(key, std::move(action)); }
    // True when the key was one of the window's; handlers run guarded.
    bool handle(QWidget *window, QKeyEvent *e);

private:
    QAbstractButton *m_escape = nullptr;
    QHash<QWidget *, std::function<void()>> m_enter;
    QHash<int, std::function<void()>> m_keys;
};
