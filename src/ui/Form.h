#pragma once
#include <QDialog>
#include <QHash>
#include <functional>

class QAbstractButton;
class QGridLayout;
class QLabel;
class QLineEdit;

// What the program's dialogs share: Esc acts as the close (or cancel) button, Enter in
// an edit moves to the next control or runs the action set for that control, and
// small builders keep a labelled edit to one line.
class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget *parent = nullptr, const QString &name = {});

    void setEscapeButton(QAbstractButton *b) { m_escape = b; }
    // Enter in w runs action (instead of moving on).
    void onEnter(QWidget *w, std::function<void()> action) { m_enter.insert(w, std::move(action)); }
    // Runs a handler; an error it raises is shown and the dialog stays usable.
    static void guarded(const std::function<void()> &handler);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    QAbstractButton *m_escape = nullptr;
    QHash<QWidget *, std::function<void()>> m_enter;
};

namespace Build {
QLineEdit *edit(QWidget *parent, const QString &name, int width = 120);
QLabel *label(QWidget *parent, const QString &name, const QString &text);
// Controls at a fixed place (the bill windows' layouts).
QLineEdit *placedEdit(QWidget *parent, const QString &name, const QRect &geo, bool readOnly, const QString &hint = {});
QLabel *placedLabel(QWidget *parent, const QString &name, const QString &text, const QRect &geo);
// A caption label and an edit in one row of a grid layout.
QLineEdit *labelledEdit(QGridLayout *grid, int row, int col, const QString &caption, const QString &name);
} // namespace Build
