#pragma once
#include <QString>
#include <functional>

// Requests to the desktop: open a document, a web page or a program. Answers false when
// the desktop could not do it (no program for that kind of document); callers that must
// tell the operator do so. Tests install a hook that records the requests instead and
// answers for the desktop.
namespace Shell {
enum Kind { Document, WebPage, Program };
bool open(Kind kind, const QString &target);
using Hook = std::function<bool(Kind, const QString &)>;
void setHook(Hook hook);
} // namespace Shell
