#pragma once
#include <QMessageBox>
#include <QString>
#include <functional>

// Every message box of the program goes through here: a warning is titled "警告" with the
// exclamation icon, a notice "提示" with the information icon, a question "提示" with
// the question icon. Tests install a hook that records what was shown and answers.
namespace Msg {
enum Kind { Warning, Info, Question, Error };

struct Shown {
    Kind kind;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
};

void warning(const QString &text, const QString &title = QStringLiteral("警告"));
void info(const QString &text, const QString &title = QStringLiteral("提示"));
void error(const QString &text, const QString &title = QStringLiteral("错误"));
// OK / Cancel question: true only on OK.
bool confirm(const QString &text, const QString &title = QStringLiteral("提示"));
// Yes / No question: true only on Yes.
bool ask(const QString &text, const QString &title = QStringLiteral("提示"));
// Yes / No / Cancel question: the button chosen.
QMessageBox::StandardButton askCancel(const QString &text, const QString &title = QStringLiteral("提示"));

// The hook answers instead of a real box; it returns the button "pressed".
using Hook = std::function<QMessageBox::StandardButton(const Shown &)>;
void setHook(Hook hook);
bool hasHook();
} // namespace Msg
