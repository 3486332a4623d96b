#include "ChildWindow.h"
#include "Application.h"
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {
QMdiArea *frameArea()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *area = w->findChild<QMdiArea *>(QStringLiteral("MdiArea")))
            return area;
    return nullptr;
}
} // namespace

ChildWindow::ChildWindow(const QString &name, const QString &caption, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
}

void ChildWindow::open()
{
    if (QMdiArea *area = frameArea()) {
        QMdiSubWindow *sub = area->addSubWindow(this);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // A window closed from inside (its own button, Esc) would leave its empty frame
        // behind in the main window: the frame follows it.
        connect(this, &QObject::destroyed, sub, &QWidget::close, Qt::QueuedConnection);
        sub->resize(size().expandedTo(minimumSizeHint()) + QSize(8, 30));
        sub->show();
        area->setActiveSubWindow(sub);
    } else {
        show();
    }
}

QMdiSubWindow *ChildWindow::subWindow() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

void ChildWindow::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    try {
        FormShow();
    } catch (...) {
        Application::reportCurrentException();
    }
}

void ChildWindow::closeEvent(QCloseEvent *e)
{
    try {
        FormClose();
    } catch (...) {
        Application::reportCurrentException();
    }
    QWidget::closeEvent(e);
}

bool ShowIfOpen(QWidget *ref)
{
    if (!ref)
        return false;
    QWidget *frame = ref;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(ref->parentWidget()))
        frame = sub;
    if (frame->isMinimized())
        frame->showNormal();
    else
        frame->show();
    ref->show();
    frame->raise();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(frame))
        sub->mdiArea()->setActiveSubWindow(sub);
    else
        frame->activateWindow();
    ref->setFocus();
    return true;
}
