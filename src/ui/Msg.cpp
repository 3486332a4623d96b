/*
 * Routes every message box through show, which either hands a Shown record to the installed hook
 * and returns its answer, or builds and runs a real box over the active window. The public calls
 * fix the buttons and the default button for each kind of message.
 */
#include "Msg.h"
#include "LongWork.h"
#include <QApplication>

namespace Msg {
namespace {
Hook &hook()
{
    static Hook h;
    return h;
}

QMessageBox::StandardButton show(Kind kind, const QString &title, const QString &text,
                                 QMessageBox::StandardButtons buttons, QMessageBox::StandardButton def)
{
    // With a hook no box is built and the default button is not passed on; the button the hook
    // returns is the answer.
    if (hook())
        return hook()(Shown{kind, title, text, buttons});
    // Error gets the critical icon; any other kind not listed, Question, gets the question icon.
    QMessageBox::Icon icon = kind == Warning ? QMessageBox::Warning
                           : kind == Info    ? QMessageBox::Information
                           : kind == Error   ? QMessageBox::Critical
                                             : QMessageBox::Question;
    QMessageBox box(icon, title, text, buttons, QApplication::activeWindow());
    box.setDefaultButton(def);
    // Asked in the middle of long work: the ordinary cursor, and its progress out of the way.
    LongWork::Pause pause;
    return QMessageBox::StandardButton(box.exec());
}
} // namespace

void warning(const QString &text, const QString &title) { show(Warning, title, text, QMessageBox::Ok, QMessageBox::Ok); }
void info(const QString &text, const QString &title) { show(Info, title, text, QMessageBox::Ok, QMessageBox::Ok); }
void error(const QString &text, const QString &title) { show(Error, title, text, QMessageBox::Ok, QMessageBox::Ok); }

bool confirm(const QString &text, const QString &title)
{
    // Only Ok counts as consent; Cancel, or any other button a hook returns, gives false.
    return show(Question, title, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) == QMessageBox::Ok;
}

bool ask(const QString &text, const QString &title)
{
    return show(Question, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

QMessageBox::StandardButton askCancel(const QString &text, const QString &title)
{
    // Yes is the default, so Enter picks it; the caller gets the button itself to tell No from
    // Cancel.
    return show(Question, title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
}

void setHook(Hook h) { hook() = std::move(h); }
bool hasHook() { return bool(hook()); }
} // namespace Msg
