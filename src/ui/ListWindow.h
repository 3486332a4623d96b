#pragma once
#include "ChildWindow.h"
#include "KeyMap.h"
#include "data/Query.h"
#include <functional>

class Dataset;
class DatasetModel;
class DbGrid;
class QAbstractButton;
class QHBoxLayout;
class QAction;
class QColor;
class QFrame;
class QLabel;
class QMenu;
class QStatusBar;
class QToolButton;

// The list window that goods, members, suppliers, employees, gifts and every document
// list are built on: a toolbar panel of flat buttons (toolPanel), the read-only grid on the
// window's shared dataset, and the status bar with its panels.
//
// How a new list window uses it:
//     SupplierListWindow::SupplierListWindow() : ListWindow(u"TFghs1"_s, u"供货商资料"_s, DM1->suppliers, DM1->suppliersModel)
//     {
//         addButton = addTool(u"SB44"_s, u"新增"_s, [this] { addNew(); });   // member by role,
//         …                                                                 // objectName as designed
//         closeButton = addTool(u"SB100"_s, u"关闭"_s, [this] { close(); });
//         grid->addColumn(u"mc"_s, u"厂商名称"_s, 200);
//         setStatusPanels({u"记录数："_s, u"0"_s, QString()});
//         setCloseButton(closeButton);     // Esc
//         setModifyButton(modifyButton);   // double click on the grid
//     }
//     void SupplierListWindow::modifySelected()
//     {
//         if (!guardData(u"没有数据可修改，请先查询！"_s))
//             return;
//         …
//     }
// Tool handlers run guarded (a database error is shown and ends only that handler).
// Enter in the grid moves its cell cursor to the next column. Closing the window closes
// its dataset (override FormClose to close more).
class ListWindow : public ChildWindow {
    Q_OBJECT
public:
    ListWindow(const QString &name, const QString &caption, Dataset *dataset, DatasetModel *source,
               QWidget *parent = nullptr);

    Dataset *dataset() const { return m_ds; }
    QWidget *toolPanel = nullptr;
    DbGrid *grid = nullptr;
    QStatusBar *statusBar = nullptr;
    QList<QLabel *> StatusPanels;
    QMenu *popupMenu = nullptr;   // none until a window adds an item (addPopupItem)

    QString panelText(int i) const;
    void setPanelText(int i, const QString &text);
    // The dataset's record count into a status panel (1 unless a window says otherwise).
    void showCount(int panel = 1);
    // The number of rows of an open dataset's result, without reading a large result to
    // its end (0 when closed).
    static int countOf(Dataset *ds);

    // The list guards: "数据表未打开，请先查询！" when the dataset is closed; then emptyText
    // when it holds no row. True when the action may go on.
    bool guardOpen();
    bool guardData(const QString &emptyText);

    // Reopens the dataset with the lines (bound grids repaint once) and shows the count.
    void requery(const Query &q, int countPanel = 1);
    void requery(const QStringList &lines, int countPanel = 1) { requery(Query(lines), countPanel); }

protected:
    // A flat button with its caption under the caption's glyph (ui/Glyphs).
    QToolButton *addTool(const QString &name, const QString &caption, std::function<void()> handler);
    // Anything else on the toolbar panel, after the buttons so far.
    void addToPanel(QWidget *w);
    // A legend, the one way a list says what a row colour means: a small square of the
    // colour (shapeName) and its text (textName, may be empty), after the buttons so far.
    QLabel *addLegend(const QColor &colour, const QString &shapeName, const QString &text, const QString &textName,
                      QFrame **shape = nullptr);
    // The row holding the grid; windows put a tree in front of it (insertWidget(0, …)).
    QHBoxLayout *body() const { return m_body; }
    // Status panels: their texts, and widths (0 stretches).
    void setStatusPanels(const QStringList &texts, const QList<int> &widths = {});

    // An item of the grid's popup menu (see GridPopup).
    QAction *addPopupItem(const QString &name, const QString &caption, std::function<void()> handler);

    void setCloseButton(QAbstractButton *b) { keys.setEscapeButton(b); }
    void setModifyButton(QAbstractButton *b);

    void FormClose() override;
    void keyPressEvent(QKeyEvent *e) override;

    KeyMap keys;

private:
    Dataset *m_ds;
    QHBoxLayout *m_tools = nullptr;
    QHBoxLayout *m_body = nullptr;
};
