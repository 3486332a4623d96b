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

// Each new window one title bar lower and to the right of the one opened before it.
constexpr int CascadeStep = 24;
const char *const NextPlace = "odvNextPlace";

// A window larger than the area is made to fit where its minimum size allows.
void fitInto(QMdiSubWindow *sub, const QSize &room)
{
    const QSize want = sub->size().boundedTo(room).expandedTo(sub->minimumSizeHint());
    if (want != sub->size())
        sub->resize(want);
}

// The frame moved wholly inside the area's visible part (its top-left corner kept in
// view when the frame is larger than the area).
void keepInside(QMdiSubWindow *sub)
{
    const QRect room = sub->mdiArea()->viewport()->rect();
    QPoint p = sub->pos();
    p.setX(std::max(0, std::min(p.x(), room.width() - sub->width())));
    p.setY(std::max(0, std::min(p.y(), room.height() - sub->height())));
    if (p != sub->pos())
        sub->move(p);
}

// Cascade from the top-left; a window that would not fit at the next place starts the
// cascade again at the top-left.
void place(QMdiArea *area, QMdiSubWindow *sub)
{
    const QRect room = area->viewport()->rect();
    fitInto(sub, room.size());
    QPoint p = area->property(NextPlace).toPoint();
    if (p.x() + sub->width() > room.width() || p.y() + sub->height() > room.height())
        p = QPoint(0, 0);
    sub->move(p);
    keepInside(sub);
    area->setProperty(NextPlace, sub->pos() + QPoint(CascadeStep, CascadeStep));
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
        place(area, sub);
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
    if (auto *sub = qobject_cast<QMdiSubWindow *>(frame)) {
        if (sub->mdiArea()) {
            keepInside(sub);
            sub->mdiArea()->setActiveSubWindow(sub);
        }
    } else
        frame->activateWindow();
    ref->setFocus();
    return true;
}
