#pragma once
#include <QString>
#include <functional>

class DbGrid;
class QAction;
class QMenu;
class QWidget;

// The popup menu of a grid, the one way lists and lookup windows add its items. The menu
// (object name PopupMenu1) is made with the first item and opens where the grid is
// right-clicked; each item's handler runs guarded.
namespace GridPopup {
// menu is the owner's member that holds the menu (none until the first item).
QAction *addItem(QWidget *owner, QMenu *&menu, DbGrid *grid, const QString &name, const QString &caption,
                 std::function<void()> handler);
} // namespace GridPopup
