/*
 * Forwards desktop requests to Qt, or to the installed hook, which takes every request in place of
 * the desktop while it is set.
 */
#include "Shell.h"
#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace Shell {
namespace {
Hook &hook()
{
    static Hook h;
    return h;
}
} // namespace

bool open(Kind kind, const QString &target)
{
    // An empty std::function tests false, so setHook with an empty one brings the desktop back.
    if (hook())
        return hook()(kind, target);
    switch (kind) {
    case Document:
        return QDesktopServices::openUrl(QUrl::fromLocalFile(target));
    case WebPage:
        return QDesktopServices::openUrl(QUrl(target));
    case Program:
        return QProcess::startDetached(target, {});
    }
    // Reached only for a value outside the enum.
    return false;
}

void setHook(Hook h) { hook() = std::move(h); }
} // namespace Shell
