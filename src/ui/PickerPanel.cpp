/*
 * Builds the bottom row every picker shares and wires it: two captioned search edits, then, after
 * a stretch, the hidden cha and the xuan, xin and guan buttons. Every text change in either edit
 * clicks cha, which reopens the grid's dataset with the statement callback. xuan checks that the
 * dataset has a row before it calls select, xin calls add, and a double click on the grid clicks
 * xuan. The statement, select and add callbacks stay empty until the owner sets them, and an unset
 * one does nothing. guan is not connected here; its owner connects it.
 */
#include "PickerPanel.h"
#include "Form.h"
#include "Msg.h"
#include "data/Dataset.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

PickerPanel::PickerPanel(QWidget *host, DbGrid *grid, const Search &first, const Search &second,
                         const QString &emptyText)
    : QWidget(host), m_grid(grid), m_empty(emptyText)
{
    setObjectName(u"Panel1"_s);
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(4, 4, 4, 4);
    // Each call appends a label and its edit to the row, in order; the buddy lets the label's
    // shortcut move the focus to the edit.
    auto addSearch = [this, h](const Search &s) {
        auto *l = new QLabel(s.caption, this);
        auto *e = new QLineEdit(this);
        e->setObjectName(s.name);
        e->setMinimumWidth(120);
        l->setBuddy(e);
        h->addWidget(l);
        h->addWidget(e);
        return e;
    };
    search1 = addSearch(first);
    search2 = addSearch(second);
    auto button = [this, h](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        // With auto-default off, Enter never clicks a button, so Enter is left to the bindings
        // that bindKeys sets up.
        b->setAutoDefault(false);
        h->addWidget(b);
        return b;
    };
    h->addStretch(1);
    cha = button(u"cha"_s, u"查询"_s);
    // cha stays hidden because it is only a route: both edits' changes and FormShow click it, and
    // it wraps each search in guarded.
    cha->hide();
    xuan = button(u"xuan"_s, u"选择"_s);
    xin = button(u"xin"_s, u"新增"_s);
    guan = button(u"guan"_s, u"关闭"_s);

    connect(cha, &QPushButton::clicked, this, [this] { Form::guarded([this] { search(); }); });
    // textChanged fires on text set from code as well as on typing, which is why clearSearch
    // blocks both edits.
    connect(search1, &QLineEdit::textChanged, cha, &QPushButton::click);
    connect(search2, &QLineEdit::textChanged, cha, &QPushButton::click);
    connect(xuan, &QPushButton::clicked, this, [this] {
        Form::guarded([this] {
            Dataset *ds = m_grid->dataset();
            // A closed dataset counts as an empty one: the picker's warning text is shown and
            // select is not called.
            if (!ds->isOpen() || ds->isEmpty()) {
                Msg::warning(m_empty);
                return;
            }
            if (select)
                select();
        });
    });
    connect(xin, &QPushButton::clicked, this, [this] {
        if (add)
            Form::guarded(add);
    });
    // A double click goes through xuan's click, so it gets the same empty check as the button.
    connect(grid, &DbGrid::rowDoubleClicked, xuan, &QPushButton::click);
}

void PickerPanel::clearSearch()
{
    // Without the blockers, each clear would click cha, giving two searches; blocking ends when b1
    // and b2 go out of scope.
    const QSignalBlocker b1(search1), b2(search2);
    search1->clear();
    search2->clear();
}

void PickerPanel::search()
{
    // With no statement set, the dataset is left as it was.
    if (statement)
        m_grid->dataset()->reopen(statement());
}
