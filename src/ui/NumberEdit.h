#pragma once
#include <QObject>

class QLineEdit;

// Key filter of number edits: digits, one decimal point, backspace and, where negatives
// are allowed, one leading minus. An emptied edit shows the empty text ("0" unless a
// window says otherwise) when it loses the focus; a lone "0" gives way to the first digit
// or minus typed. Pasted text is not filtered here; the save handlers refuse text that is
// not a number.
class NumberEdit : public QObject {
    Q_OBJECT
public:
    static NumberEdit *attach(QLineEdit *edit, bool allowMinus = false, const QString &emptyText = QStringLiteral("0"));
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    NumberEdit(QLineEdit *edit, bool allowMinus, const QString &emptyText);
    QLineEdit *m_edit;
    bool m_minus;
    QString m_empty;
};
