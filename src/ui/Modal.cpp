#include "Modal.h"
#include "LongWork.h"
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
    // Opened in the middle of long work: the ordinary cursor, and its progress out of the way.
    LongWork::Pause pause;
    return dialog->exec();
}

void setHook(Hook h) { hook() = std::move(h); }
bool hasHook() { return bool(hook()); }
} // namespace Modal
