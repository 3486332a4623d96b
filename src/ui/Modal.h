#pragma once
#include <QDialog>
#include <functional>

// Shows modal dialogs. Tests install a hook that receives the dialog already shown
// (not in a modal loop), drives it, and leaves it accepted, rejected or still open; the
// runner then returns the dialog's result.
namespace Modal {
int run(QDialog *dialog);
using Hook = std::function<void(QDialog *)>;
void setHook(Hook hook);
bool hasHook();
} // namespace Modal
