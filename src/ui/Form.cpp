/*
 * Provides the dialogs' shared key handling and widget builders. keyPressEvent sends Esc to the
 * registered escape button, and sends Enter either to a per-control action or to the next control.
 * guarded runs those actions so that an exception is reported instead of leaving the event
 * handler.
 */
#include "Form.h"
#include "Application.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

Form::Form(QWidget *parent, const QString &name) : QDialog(parent)
{
    if (!name.isEmpty())
        setObjectName(name);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void Form::guarded(const std::function<void()> &handler)
{
    // Every exception type is caught, so one failing handler leaves the dialog open and usable.
    try {
        handler();
    } catch (...) {
        Application::reportCurrentException();
    }
}

void Form::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        if (m_escape)
            m_escape->click();
        // Esc is accepted even without an escape button, so QDialog's own reject never runs on it.
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        QWidget *w = focusWidget();
        auto it = m_enter.find(w);
        if (it != m_enter.end()) {
            // The action is copied before it runs, so a handler that calls onEnter and reshapes
            // the hash does not run a dangling function.
            auto action = *it;
            guarded(action);
        } else if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)) {
            focusNextChild();
        }
        // Enter is consumed in every case, so it never reaches the dialog's default button.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

namespace Build {
QLineEdit *edit(QWidget *parent, const QString &name, int width)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    if (width > 0)
        e->setMinimumWidth(width);
    return e;
}

QLabel *label(QWidget *parent, const QString &name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QLineEdit *placedEdit(QWidget *parent, const QString &name, const QRect &geo, bool readOnly, const QString &hint)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(geo);
    e->setReadOnly(readOnly);
    if (!hint.isEmpty())
        e->setToolTip(hint);
    return e;
}

QLabel *placedLabel(QWidget *parent, const QString &name, const QString &text, const QRect &geo)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(geo);
    return l;
}

QLineEdit *labelledEdit(QGridLayout *grid, int row, int col, const QString &caption, const QString &name)
{
    auto *l = new QLabel(caption, grid->parentWidget());
    auto *e = new QLineEdit(grid->parentWidget());
    e->setObjectName(name);
    l->setBuddy(e);
    grid->addWidget(l, row, col, Qt::AlignRight);
    grid->addWidget(e, row, col + 1);
    return e;
}
} // namespace Build
