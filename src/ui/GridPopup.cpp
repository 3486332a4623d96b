/*
 * Builds a grid's context menu lazily. The first addItem creates the menu under owner and wires
 * the grid's right-click to it; later calls only append actions.
 */
#include "GridPopup.h"
#include "DbGrid.h"
#include "Form.h"
#include <QAction>
#include <QMenu>

using namespace Qt::StringLiterals;

QAction *GridPopup::addItem(QWidget *owner, QMenu *&menu, DbGrid *grid, const QString &name, const QString &caption,
                            std::function<void()> handler)
{
    if (!menu) {
        menu = new QMenu(owner);
        menu->setObjectName(u"PopupMenu1"_s);
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        QMenu *m = menu;
        // Wired once, with the menu as the connection's context, so the connection ends with the
        // menu. The click point arrives in viewport coordinates.
        QObject::connect(grid, &QWidget::customContextMenuRequested, m,
                         [m, grid](const QPoint &p) { m->popup(grid->viewport()->mapToGlobal(p)); });
    }
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    QObject::connect(a, &QAction::triggered, menu, [h = std::move(handler)] { Form::guarded(h); });
    return a;
}
