#include "LookupList.h"
#include "data/dataset/Dataset.h"
#include "data/DataModule.h"
#include "ui/ControlsOff.h"
#include "ui/DbGrid.h"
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

    DBGrid1 = new DbGrid(this);
    DBGrid1->setDataSource(DM1->*kind.source);
    DBGrid1->addColumn(kind.column, kind.title, 200);
    DBGrid1->setTitleSort(kind.titleSort);
    v->addWidget(DBGrid1, 1);

    xzbj = new QLabel(this);
    xzbj->setObjectName(u"xzbj"_s);
    xzbj->hide();

    if (kind.modify) {
        PopupMenu1 = new QMenu(this);
        PopupMenu1->setObjectName(u"PopupMenu1"_s);
        N1 = PopupMenu1->addAction(u"修改"_s);
        N1->setObjectName(u"N1"_s);
        N2 = PopupMenu1->addAction(u"删除"_s);
        N2->setObjectName(u"N2"_s);
        connect(N1, &QAction::triggered, this, [this] { guarded([this] { N1Click(); }); });
        connect(N2, &QAction::triggered, chu, &QPushButton::click);
        DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(DBGrid1, &QWidget::customContextMenuRequested, this,
                [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    }

    setEscapeButton(guan);
    onEnter(DBGrid1, [this] { xuan->click(); });
    connect(DBGrid1, &DbGrid::rowDoubleClicked, xuan, &QPushButton::click);
    connect(xuan, &QPushButton::clicked, this, [this] { guarded([this] { xuanClick(); }); });
    connect(xin, &QPushButton::clicked, this, [this] { guarded([this] { xinClick(); }); });
    connect(chu, &QPushButton::clicked, this, [this] { guarded([this] { chuClick(); }); });
    connect(guan, &QPushButton::clicked, this, &QDialog::reject);
    resize(300, 400);
}

void LookupList::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    if (!e->spontaneous())
        guarded([this] { FormShow(); });
}

void LookupList::FormShow()
{
    m_ds->reopen({u"SELECT * FROM "_s + m_kind.table, u"order by id"_s});
    DBGrid1->setFocus();
}

void LookupList::xuanClick()
{
    if (m_ds->recordCount() < 1) {
        Msg::warning(m_kind.selectEmpty);
        return;
    }
    if (m_kind.deliver)
        m_kind.deliver(m_ds->text(m_kind.column), xzbj->text());
    accept();
}

LookupEntry *LookupList::makeDialog() { return new LookupEntry(this, m_kind); }

void LookupList::xinClick()
{
    std::unique_ptr<LookupEntry> dlg(makeDialog());
    dlg->setWindowTitle(m_kind.addCaption);
    dlg->setMode(EntryDialog::Mode::Add);
    Modal::run(dlg.get());
}

void LookupList::N1Click()
{
    if (m_ds->recordCount() < 1) {
        Msg::warning(m_kind.modifyEmpty);
        return;
    }
    std::unique_ptr<LookupEntry> dlg(makeDialog());
    dlg->setWindowTitle(m_kind.modifyCaption);
    dlg->setMode(EntryDialog::Mode::Modify);
    dlg->fieldMap().fill(*m_ds);
    Modal::run(dlg.get());
}

void LookupList::chuClick()
{
    if (m_ds->recordCount() < 1) {
        Msg::warning(m_kind.deleteEmpty);
        return;
    }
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
    Edit1 = addEdit(kind.label, u"Edit1"_s);
    Label1 = labelOf(Edit1);
    Label1->setObjectName(u"Label1"_s);
    onEnter(Edit1, [this] { BitBtn1->click(); });
    // The kinds one dialog saves (target()) share this column.
    fieldMap().text(kind.column, Edit1);
}

void LookupEntry::showEvent(QShowEvent *e)
{
    EntryDialog::showEvent(e);
    Edit1->setFocus();
}

void LookupEntry::save()
{
    const LookupKind &k = target();
    const QString text = Edit1->text().trimmed();
    if (text.isEmpty()) {
        Msg::info(k.emptyText);
        Edit1->setFocus();
        return;
    }
    Dataset *ds = DM1->*k.dataset;
    if (adding()) {
        ControlsOff off(ds);
        if (DM1->connection.exists(u"select %1 from %2 where %1=?"_s.arg(k.column, k.table), {text})) {
            Msg::warning(k.duplicateText);
            Edit1->setFocus();
            return;
        }
        ds->append();
        fieldMap().write(*ds);
        ds->post();
        Edit1->clear();
        Edit1->setFocus();
        return;
    }
    ds->edit();
    fieldMap().write(*ds);
    ds->post();
    accept();
}
