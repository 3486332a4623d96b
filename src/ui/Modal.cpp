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
    return dialog->exec();
}

void setHook(Hook h) { hook() = std::move(h); }
bool hasHook() { return bool(hook()); }
} // namespace Modal
