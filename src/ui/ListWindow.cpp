#include "ListWindow.h"
#include "DbGrid.h"
#include "Fonts.h"
#include "Form.h"
#include "Glyphs.h"
#include "Msg.h"
#include "data/dataset/Dataset.h"
#include "data/Connection.h"
#include "data/dataset/DatasetModel.h"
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

    Panel1 = new QWidget(this);
    Panel1->setObjectName(u"Panel1"_s);
    m_tools = new QHBoxLayout(Panel1);
    m_tools->setContentsMargins(4, 2, 4, 2);
    m_tools->setSpacing(2);
    m_tools->addStretch(1);
    v->addWidget(Panel1);

    m_body = new QHBoxLayout;
    m_body->setSpacing(2);
    DBGrid1 = new DbGrid(this);
    DBGrid1->setDataSource(source);
    m_body->addWidget(DBGrid1, 1);
    v->addLayout(m_body, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(u"StatusBar1"_s);
    StatusBar1->setSizeGripEnabled(false);
    v->addWidget(StatusBar1);

    resize(900, 560);
}

QToolButton *ListWindow::addTool(const QString &name, const QString &caption, std::function<void()> handler)
{
    auto *b = new QToolButton(Panel1);
    b->setObjectName(name);
    b->setText(caption);
    b->setIcon(Glyphs::forCaption(caption));
    b->setIconSize(QSize(22, 22));   // the size the glyphs are drawn for
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumWidth(52);
    connect(b, &QToolButton::clicked, this, [h = std::move(handler)] { Form::guarded(h); });
    m_tools->insertWidget(m_tools->count() - 1, b);
    return b;
}

void ListWindow::addToPanel(QWidget *w)
{
    w->setParent(Panel1);
    m_tools->insertWidget(m_tools->count() - 1, w);
}

QLabel *ListWindow::addLegend(const QColor &colour, const QString &shapeName, const QString &text,
                              const QString &textName, QFrame **shape)
{
    auto *square = new QFrame;
    square->setObjectName(shapeName);
    square->setFixedSize(14, 14);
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
    if (!PopupMenu1) {
        PopupMenu1 = new QMenu(this);
        PopupMenu1->setObjectName(u"PopupMenu1"_s);
        DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(DBGrid1, &QWidget::customContextMenuRequested, this,
                [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    }
    QAction *a = PopupMenu1->addAction(caption);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [h = std::move(handler)] { Form::guarded(h); });
    return a;
}

void ListWindow::setStatusPanels(const QStringList &texts, const QList<int> &widths)
{
    for (QLabel *l : std::as_const(StatusPanels))
        delete l;
    StatusPanels.clear();
    for (int i = 0; i < texts.size(); ++i) {
        auto *l = new QLabel(texts[i], StatusBar1);
        l->setObjectName(u"Panel%1"_s.arg(i));
        int w = widths.value(i, i + 1 == texts.size() ? 0 : 100);
        if (w > 0)
            l->setMinimumWidth(w);
        StatusBar1->addWidget(l, w > 0 ? 0 : 1);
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
    if (m_ds->isEmpty()) {
        Msg::warning(emptyText);
        return false;
    }
    return true;
}

void ListWindow::requery(const Query &q, int countPanel)
{
    m_ds->reopen(q);
    showCount(countPanel);
}

void ListWindow::setModifyButton(QAbstractButton *b)
{
    connect(DBGrid1, &DbGrid::rowDoubleClicked, b, &QAbstractButton::click);
}

void ListWindow::FormClose() { m_ds->close(); }

void ListWindow::keyPressEvent(QKeyEvent *e)
{
    if (keys.handle(this, e))
        return;
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && focusWidget() == DBGrid1) {
        // Enter in the grid steps to the next column, as Tab would.
        QModelIndex cur = DBGrid1->currentIndex();
        QAbstractItemModel *m = DBGrid1->model();
        if (cur.isValid()) {
            int c = cur.column() + 1;
            while (c < m->columnCount() && DBGrid1->isColumnHidden(c))
                ++c;
            if (c < m->columnCount())
                DBGrid1->setCurrentIndex(m->index(cur.row(), c));
        }
        e->accept();
        return;
    }
    ChildWindow::keyPressEvent(e);
}
