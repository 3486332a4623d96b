#pragma once
#include <QColor>
#include <QObject>

class QEvent;
class QLineEdit;

// Key filter of number edits: digits, one decimal point, backspace and, where negatives
// are allowed, one leading minus.
//
// An emptied edit shows its empty text ("0" unless a window says otherwise) at once, also
// while it has the focus, greyed as a placeholder; a lone "0" (or the empty text) that a
// window puts in counts as one too. The first key typed replaces a placeholder ("." gives
// "0."); every later key goes in as typed, so "0" "2" gives "02" and "-" "2" gives "-2".
// An edit whose empty text is empty (the birthday parts) has no placeholder: it may be
// empty, and its keys always go in as typed.
//
// Pasted text is not filtered here; the save handlers refuse text that is not a number.
class NumberEdit : public QObject {
    Q_OBJECT
public:
    static NumberEdit *attach(QLineEdit *edit, bool allowMinus = false, const QString &emptyText = QStringLiteral("0"));
    // Whether the edit shows a placeholder rather than a value typed.
    static bool isPlaceholder(const QLineEdit *edit);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    NumberEdit(QLineEdit *edit, bool allowMinus, const QString &emptyText);
    void textChanged(const QString &text);
    // Runs a key through the edit and settles what it left.
    bool typeKey(QEvent *event);
    void showEmpty();
    void setPlaceholder(bool on);
    bool isZeroText(const QString &text) const;

    QLineEdit *m_edit;
    bool m_minus;
    QString m_empty;
    bool m_placeholder = false;
    bool m_typing = false;      // a key is being run through the edit
    bool m_emptied = false;     // and the text went empty meanwhile
    bool m_filling = false;     // the empty text is being put in
    QColor m_textColour;        // the edit's own text colour, while greyed
};
