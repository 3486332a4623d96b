/*
 * Builds a list window as a vertical stack of a toolbar panel, a grid row and a status bar;
 * subclasses then add tools, legends, popup items and status panels in construction order. Widgets
 * on the panel go before a trailing stretch, so they pack to the left. Status panels are labels
 * indexed by position, and panelText and setPanelText ignore any index out of range. The guards,
 * the count and requery all work on the one dataset given at construction, which FormClose closes.
 */
#include "ListWindow.h"
#include "DbGrid.h"
#include "Fonts.h"
#include "Form.h"
#include "Glyphs.h"
#include "GridPopup.h"
#include "Msg.h"
#include "data/Dataset.h"
#include "data/Connection.h"
#include "data/DatasetModel.h"
#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ListWindow::ListWindow(const QString &name, const QString &caption, Dataset *dataset, DatasetModel *source,
                       QWidget *parent)
    : ChildWindow(name, caption, parent), m_ds(dataset)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Fonts::cream());
    setPalette(pal);
    setAutoFillBackground(true);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    toolPanel = new QWidget(this);
    toolPanel->setObjectName(u"Panel1"_s);
    m_tools = new QHBoxLayout(toolPanel);
    m_tools->setContentsMargins(4, 2, 4, 2);
    m_tools->setSpacing(2);
    // The stretch stays last: addTool and addToPanel insert at count() - 1, so each new widget
    // lands just before it, in call order.
    m_tools->addStretch(1);
    v->addWidget(toolPanel);

    m_body = new QHBoxLayout;
    m_body->setSpacing(2);
    grid = new DbGrid(this);
    grid->setDataSource(source);
    m_body->addWidget(grid, 1);
    v->addLayout(m_body, 1);

    statusBar = new QStatusBar(this);
    statusBar->setObjectName(u"StatusBar1"_s);
    statusBar->setSizeGripEnabled(false);
    v->addWidget(statusBar);

    resize(900, 560);
}

QToolButton *ListWindow::addTool(const QString &name, const QString &caption, std::function<void()> handler)
{
    auto *b = new QToolButton(toolPanel);
    b->setObjectName(name);
    b->setText(caption);
    b->setIcon(Glyphs::forCaption(caption));
    b->setIconSize(QSize(22, 22));   // the size the glyphs are drawn for
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumWidth(52);
    // The handler is moved into the slot, and each click runs it through Form::guarded.
    connect(b, &QToolButton::clicked, this, [h = std::move(handler)] { Form::guarded(h); });
    m_tools->insertWidget(m_tools->count() - 1, b);
    return b;
}

void ListWindow::addToPanel(QWidget *w)
{
    w->setParent(toolPanel);
    m_tools->insertWidget(m_tools->count() - 1, w);
}

QLabel *ListWindow::addLegend(const QColor &colour, const QString &shapeName, const QString &text,
                              const QString &textName, QFrame **shape)
{
    auto *square = new QFrame;
    square->setObjectName(shapeName);
    square->setFixedSize(14, 14);
    // The square is coloured by a style sheet built from the colour's name, for example "#ff0000".
    square->setStyleSheet(u"background: %1; border: 1px solid black;"_s.arg(colour.name()));
    addToPanel(square);
    auto *label = new QLabel(text);
    label->setObjectName(textName);
    addToPanel(label);
    if (shape)
        *shape = square;
    return label;
}

QAction *ListWindow::addPopupItem(const QString &name, const QString &caption, std::function<void()> handler)
{
    return GridPopup::addItem(this, popupMenu, grid, name, caption, std::move(handler));
}

void ListWindow::setStatusPanels(const QStringList &texts, const QList<int> &widths)
{
    // A second call replaces the panels: the old labels are deleted first, so indexes count from
    // the latest call.
    for (QLabel *l : std::as_const(StatusPanels))
        delete l;
    StatusPanels.clear();
    for (int i = 0; i < texts.size(); ++i) {
        auto *l = new QLabel(texts[i], statusBar);
        l->setObjectName(u"Panel%1"_s.arg(i));
        // A missing width is 100, except for the last panel, which gets 0; for three texts and no
        // widths, panels 0 and 1 are 100 wide and panel 2 stretches.
        int w = widths.value(i, i + 1 == texts.size() ? 0 : 100);
        if (w > 0)
            l->setMinimumWidth(w);
        // Only a panel whose width is 0 or less gets stretch factor 1 and takes the bar's leftover
        // space.
        statusBar->addWidget(l, w > 0 ? 0 : 1);
        StatusPanels << l;
    }
    if (!StatusPanels.isEmpty())
        StatusPanels.first()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QString ListWindow::panelText(int i) const
{
    return i >= 0 && i < StatusPanels.size() ? StatusPanels[i]->text() : QString();
}

void ListWindow::setPanelText(int i, const QString &text)
{
    if (i >= 0 && i < StatusPanels.size())
        StatusPanels[i]->setText(text);
}

int ListWindow::countOf(Dataset *ds)
{
    // A result still being read is counted by the engine, not by reading it all.
    return ds->isOpen() ? ds->resultCount() : 0;
}

void ListWindow::showCount(int panel) { setPanelText(panel, QString::number(countOf(m_ds))); }

bool ListWindow::guardOpen()
{
    // The message is fixed here; guardData's caller chooses only the text for an empty dataset.
    if (!m_ds->isOpen()) {
        Msg::warning(u"数据表未打开，请先查询！"_s);
        return false;
    }
    return true;
}

bool ListWindow::guardData(const QString &emptyText)
{
    if (!guardOpen())
        return false;
    // guardOpen runs first, so a closed dataset is reported with the open message and never with
    // emptyText.
    if (m_ds->isEmpty()) {
        Msg::warning(emptyText);
        return false;
    }
    return true;
}

void ListWindow::requery(const Query &q, int countPanel)
{
    m_ds->reopen(q);
    // The count is read after the reopen, so it is that of the new result.
    showCount(countPanel);
}

void ListWindow::setModifyButton(QAbstractButton *b)
{
    // A double click on a grid row clicks the modify button, so the button's own handler, guarded,
    // does the work.
    connect(grid, &DbGrid::rowDoubleClicked, b, &QAbstractButton::click);
}

void ListWindow::FormClose() { m_ds->close(); }

void ListWindow::keyPressEvent(QKeyEvent *e)
{
    // The key map, which holds the Esc binding to the close button, sees each key first; a key it
    // handles goes no further.
    if (keys.handle(this, e))
        return;
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && focusWidget() == grid) {
        // Enter in the grid steps to the next column, as Tab would.
        QModelIndex cur = grid->currentIndex();
        QAbstractItemModel *m = grid->model();
        if (cur.isValid()) {
            // Hidden columns are skipped: with columns 0 to 4 and column 2 hidden, Enter on column
            // 1 moves to column 3.
            int c = cur.column() + 1;
            while (c < m->columnCount() && grid->isColumnHidden(c))
                ++c;
            if (c < m->columnCount())
                grid->setCurrentIndex(m->index(cur.row(), c));
        }
        // On the last visible column the cursor stays put, but the key is still accepted so the
        // window never sees it.
        e->accept();
        return;
    }
    ChildWindow::keyPressEvent(e);
}
