#pragma once
#include <QString>

class QLineEdit;
class QToolButton;
class QWidget;

// What the goods and gift entry dialogs share: the code edit that shows "无" for an
// article without a code, and the small "…" button beside a field that opens its picker.
namespace CodeField {
inline const QString None = QStringLiteral("无");
// The edit holds "无" (selected, so typing replaces it) whenever it is emptied.
void keepNone(QLineEdit *edit);
QToolButton *pickButton(QWidget *parent, const QString &name, const QString &hint);
} // namespace CodeField
