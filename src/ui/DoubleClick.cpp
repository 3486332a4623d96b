/*
 * Attaches an event filter that turns a widget's double clicks into a guarded call of an action
 * and swallows the event.
 */
#include "DoubleClick.h"
#include "Form.h"
#include <QEvent>
#include <QWidget>

namespace {
class DoubleClickFilter : public QObject {
public:
    // The filter is parented to the widget, so it is deleted along with it.
    DoubleClickFilter(QWidget *w, std::function<void()> action) : QObject(w), m_action(std::move(action)) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonDblClick) {
            Form::guarded(m_action);
            // Returning true consumes the event, so the widget's own double-click handling never
            // runs.
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_action;
};
} // namespace

void onDoubleClick(QWidget *w, std::function<void()> action)
{
    w->installEventFilter(new DoubleClickFilter(w, std::move(action)));
}
