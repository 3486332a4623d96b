#include "Modal.h"
#include <QApplication>

namespace Modal {
namespace {
Hook &hook()
{
    static Hook h;
    return h;
}
} // namespace

int run(QDialog *dialog)
{
    if (hook()) {
        dialog->setResult(QDialog::Rejected);
        dialog->show();
        QApplication::processEvents();
        Hook h = hook();
        h(dialog);
        int r = dialog->result();
        if (dialog->isVisible())
            dialog->hide();
        return r;
    }
    // A dialog opened in the middle of long work (its busy cursor up) gets the ordinary one.
    const bool busy = QGuiApplication::overrideCursor();
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const int r = dialog->exec();
    if (busy)
        QGuiApplication::restoreOverrideCursor();
    return r;
}

void setHook(Hook h) { hook() = std::move(h); }
bool hasHook() { return bool(hook()); }
} // namespace Modal
