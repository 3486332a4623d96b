/*
 * Implements the shared lookup list and its add/modify dialog, both driven by a LookupKind. The
 * kind names the dataset and model as DataModule member pointers, along with the table, the column
 * and every caption and message. The list reopens its table on each programmatic show. Select, add
 * and delete, plus modify when kind.modify is set, act on the dataset's current row. LookupEntry
 * refuses an empty or duplicate value, then appends to or edits that same dataset. Subclasses
 * replace makeDialog and choose to use their own dialog or to hand out more of the row.
 */
#include "LookupList.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "ui/ControlsOff.h"
#include "ui/DbGrid.h"
#include "ui/GridPopup.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

LookupList::LookupList(QWidget *parent, const LookupKind &kind)
    : Form(parent, kind.window), m_kind(kind), m_ds(DM1->*kind.dataset)
{
    setWindowTitle(kind.caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint);
    auto *v = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto button = [this, top](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Auto-default is off so that Enter is left to the onEnter handlers, not to whichever
        // button last had focus.
        b->setAutoDefault(false);
        top->addWidget(b);
        return b;
    };
    xuan = button(u"xuan"_s, u"选择"_s);
    xin = button(u"xin"_s, u"新增"_s);
    chu = button(u"chu"_s, u"删除"_s);
    guan = button(u"guan"_s, u"关闭"_s);
    top->addStretch(1);
    v->addLayout(top);

    grid = new DbGrid(this);
    grid->setDataSource(DM1->*kind.source);
    grid->addColumn(kind.column, kind.title, 200);
    grid->setTitleSort(kind.titleSort);
    v->addWidget(grid, 1);

    // The popup exists only for kinds that modify. Its delete item clicks chu, so both ways of
    // deleting pass the same checks in chuClick.
    if (kind.modify) {
        modifyItem = GridPopup::addItem(this, popupMenu, grid, u"N1"_s, u"修改"_s, [this] { modifySelected(); });
        deleteItem = GridPopup::addItem(this, popupMenu, grid, u"N2"_s, u"删除"_s, [this] { chu->click(); });
    }

    setEscapeButton(guan);
    onEnter(grid, [this] { xuan->click(); });
    connect(grid, &DbGrid::rowDoubleClicked, xuan, &QPushButton::click);
    connect(xuan, &QPushButton::clicked, this, [this] { guarded([this] { xuanClick(); }); });
    connect(xin, &QPushButton::clicked, this, [this] { guarded([this] { xinClick(); }); });
    connect(chu, &QPushButton::clicked, this, [this] { guarded([this] { chuClick(); }); });
    connect(guan, &QPushButton::clicked, this, &QDialog::reject);
    resize(300, 400);
}

void LookupList::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    // Only a programmatic show reopens the table. A spontaneous show, such as one coming from the
    // window system, keeps the loaded rows and the current position.
    if (!e->spontaneous())
        guarded([this] { FormShow(); });
}

void LookupList::FormShow()
{
    m_ds->reopen({u"SELECT * FROM "_s + m_kind.table, u"order by id"_s});
    grid->setFocus();
}

void LookupList::xuanClick()
{
    // An empty dataset refuses the pick with the kind's message, so picked is only emitted for an
    // existing row.
    if (m_ds->recordCount() < 1) {
        Msg::warning(m_kind.selectEmpty);
        return;
    }
    choose();
    accept();
}

// Sends the column text of the current row. MemberLevelList's override calls this first and then
// sends the rate as well.
void LookupList::choose() { emit picked(m_ds->text(m_kind.column)); }

LookupEntry *LookupList::makeDialog() { return new LookupEntry(this, m_kind); }

void LookupList::xinClick()
{
    // The dialog is owned here and destroyed when Modal::run returns, so each add gets a fresh one
    // built by the possibly overridden makeDialog.
    std::unique_ptr<LookupEntry> dlg(makeDialog());
    dlg->setWindowTitle(m_kind.addCaption);
    dlg->setMode(EntryDialog::Mode::Add);
    Modal::run(dlg.get());
}

void LookupList::modifySelected()
{
    if (m_ds->recordCount() < 1) {
        Msg::warning(m_kind.modifyEmpty);
        return;
    }
    std::unique_ptr<LookupEntry> dlg(makeDialog());
    dlg->setWindowTitle(m_kind.modifyCaption);
    dlg->setMode(EntryDialog::Mode::Modify);
    // Modify fills the dialog from the current row, and LookupEntry::save then edits that same
    // row.
    dlg->fieldMap().fill(*m_ds);
    Modal::run(dlg.get());
}

void LookupList::chuClick()
{
    if (m_ds->recordCount() < 1) {
        Msg::warning(m_kind.deleteEmpty);
        return;
    }
    // The kept value is compared exactly with the current row's column text. An empty keep turns
    // this check off.
    if (!m_kind.keep.isEmpty() && m_ds->text(m_kind.column) == m_kind.keep) {
        Msg::warning(m_kind.keepText);
        return;
    }
    if (!Msg::confirm(m_kind.deleteQuestion))
        return;
    ControlsOff off(m_ds);
    m_ds->deleteCurrent();
}

LookupEntry::LookupEntry(QWidget *parent, const LookupKind &kind) : EntryDialog(parent, kind.dialog), m_kind(kind)
{
    valueEdit = addEdit(kind.label, u"Edit1"_s);
    valueLabel = labelOf(valueEdit);
    valueLabel->setObjectName(u"Label1"_s);
    onEnter(valueEdit, [this] { saveButton->click(); });
    // The kind's column is bound to valueEdit: fill shows the row's value there, and write puts
    // the edit back into the row.
    fieldMap().text(kind.column, valueEdit);
}

void LookupEntry::showEvent(QShowEvent *e)
{
    EntryDialog::showEvent(e);
    valueEdit->setFocus();
}

void LookupEntry::save()
{
    const LookupKind &k = m_kind;
    const QString text = valueEdit->text().trimmed();
    // Blank or whitespace-only input is refused before any database access.
    if (text.isEmpty()) {
        Msg::info(k.emptyText);
        valueEdit->setFocus();
        return;
    }
    Dataset *ds = DM1->*k.dataset;
    if (adding()) {
        ControlsOff off(ds);
        // Duplicates are looked up in the table itself by the trimmed text, not among the loaded
        // rows. For example, adding a value the table already holds stops here, with focus back in
        // the edit.
        if (DM1->connection.exists(u"select %1 from %2 where %1=?"_s.arg(k.column, k.table), {text})) {
            Msg::warning(k.duplicateText);
            valueEdit->setFocus();
            return;
        }
        // An add appends, writes and posts, then empties the edit and stays open for the next
        // value.
        ds->append();
        fieldMap().write(*ds);
        ds->post();
        valueEdit->clear();
        valueEdit->setFocus();
        return;
    }
    // A modify has no duplicate check; it edits the current row, posts it and closes the dialog.
    ds->edit();
    fieldMap().write(*ds);
    ds->post();
    accept();
}
