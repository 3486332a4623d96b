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

void open(Kind kind, const QString &target)
{
    if (hook()) {
        hook()(kind, target);
        return;
    }
    switch (kind) {
    case Document:
        QDesktopServices::openUrl(QUrl::fromLocalFile(target));
        break;
    case WebPage:
        QDesktopServices::openUrl(QUrl(target));
        break;
    case Program:
        QProcess::startDetached(target, {});
        break;
    }
}

void setHook(Hook h) { hook() = std::move(h); }
} // namespace Shell
