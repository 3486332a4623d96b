#pragma once
#include <QString>
#include <functional>

// Requests to the desktop: open a document, a web page or a program. Failures are not
// reported. Tests install a hook that records the requests instead.
namespace Shell {
enum Kind { Document, WebPage, Program };
void open(Kind kind, const QString &target);
using Hook = std::function<void(Kind, const QString &)>;
void setHook(Hook hook);
} // namespace Shell
