/*
 * Runs the member list window over the members dataset. Its toolbar opens import, add, modify,
 * delete, query, print and export, and its popup deletes, changes the usable flag or converts
 * birthdays to lunar ones. FormShow loads all of kh in id order. The query dialog and the edits
 * then work on that same dataset and its current row. The single window is kept in
 * memberListWindow and opened through showSingle.
 */
#include "MemberListWindow.h"
#include "PartyColumns.h"
#include "MemberQueryDialog.h"
#include "MemberDialog.h"
#include "admin/ImportDialog.h"
#include "admin/logic/Session.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "logic/Birthday.h"
#include "print/GridExport.h"
#include "print/ListLayout.h"
#include "ui/ControlsOff.h"
#include "ui/DbGrid.h"
#include "ui/Form.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolButton>

using namespace Qt::StringLiterals;

// A QPointer, so it becomes null again once the window is destroyed.
QPointer<MemberListWindow> memberListWindow;

namespace {
// The two values of kh.ztbj that the popup sets. A new card gets Usable from the member dialog.
const QString Usable = u"可用"_s;
const QString Unusable = u"不可用"_s;
} // namespace

MemberListWindow::MemberListWindow(QWidget *parent) : ListWindow(u"TFkh1"_s, u"会员资料"_s, DM1->members, DM1->membersModel, parent)
{
    importButton = addTool(u"SB33"_s, u"导入"_s,
                   [this] { ImportDialog::openFor(this, u"导入会员资料"_s, u"kh"_s, u"会员资料.xls"_s); });
    addButton = addTool(u"SB44"_s, u"新增"_s, [this] { addNew(); });
    modifyButton = addTool(u"SB55"_s, u"修改"_s, [this] { modifySelected(); });
    deleteButton = addTool(u"SB66"_s, u"删除"_s, [this] { deleteSelected(); });
    queryButton = addTool(u"SB77"_s, u"查询"_s, [this] { openQuery(); });
    printButton = addTool(u"SB88"_s, u"打印"_s, [this] { printRows(); });
    exportButton = addTool(u"SB99"_s, u"导出"_s, [this] { exportRows(); });
    closeButton = addTool(u"SB100"_s, u"关闭"_s, [this] { close(); });

    addLegend(Qt::red, u"Shape1"_s, u"不可用会员"_s, u"StaticText1"_s, &legendShape);

    PartyColumns::members(grid, PartyColumns::MemberGrid::List);
    // Rows marked unusable are drawn red, which matches the legend above.
    PartyColumns::redUnusable(grid);
    deleteItem = addPopupItem(u"N2"_s, u"删除"_s, [this] { deleteButton->click(); });
    unusableItem = addPopupItem(u"N3"_s, u"改标记：不可用"_s, [this] { setFlag(Unusable); });
    usableItem = addPopupItem(u"N4"_s, u"改标记：可用"_s, [this] { setFlag(Usable); });
    lunarBirthdaysItem = addPopupItem(u"N1"_s, u"批量转成阴历生日"_s, [this] { convertToLunarBirthdays(); });

    // Status panels: a caption, the count starting at 0, and an empty third panel.
    setStatusPanels({u"记录数："_s, u"0"_s, QString()});
    setCloseButton(closeButton);
    setModifyButton(modifyButton);
}

void MemberListWindow::openWindow() { showSingle(memberListWindow); }

void MemberListWindow::FormShow() { requery({u"SELECT * FROM kh"_s, u"order by id"_s}); }

void MemberListWindow::addNew() { MemberDialog::addMembers(this); }

void MemberListWindow::modifySelected()
{
    // Only an administrator may modify. Adding and deleting have no such check here.
    if (!Session::current().isAdministrator()) {
        Msg::warning(u"对不起，你无权修改会员资料！"_s);
        return;
    }
    if (!guardData(u"没有数据可修改，请先查询！"_s))
        return;
    Dataset *q = dataset();
    MemberDialog dlg(this);
    dlg.setWindowTitle(u"修改会员资料"_s);
    dlg.setMode(EntryDialog::Mode::Modify);
    dlg.fieldMap().fill(*q);
    Modal::run(&dlg);
}

void MemberListWindow::deleteSelected()
{
    if (!guardData(u"没有数据可删除，请先查询！"_s))
        return;
    Dataset *q = dataset();
    // The walk-in customer is recognised by its name in mc, not by its card number.
    if (q->text(u"mc"_s) == u"无卡顾客"_s) {
        Msg::warning(u"不可删除“无卡顾客”！"_s);
        return;
    }
    if (!Msg::confirm(u"确定要删除此会员么？"_s))
        return;
    q->deleteCurrent();
    // The count panel is refreshed after the row is removed.
    showCount();
}

void MemberListWindow::openQuery()
{
    MemberQueryDialog dlg(this);
    Modal::run(&dlg);
}

void MemberListWindow::printRows() { printList(memberListLayout, {.dataset = dataset()}); }

void MemberListWindow::exportRows() { exportList(grid); }

void MemberListWindow::setFlag(const QString &flag)
{
    if (!guardData(u"没有会员可修改！"_s))
        return;
    Dataset *q = dataset();
    // Setting a flag the row already has is refused with a message instead of posting the same
    // value again.
    if (q->text(u"ztbj"_s) == flag) {
        Msg::warning(u"“%1”标记，无须修改！"_s.arg(flag));
        return;
    }
    q->edit();
    q->setField(u"ztbj"_s, flag);
    q->post();
}

void MemberListWindow::convertToLunarBirthdays()
{
    ControlsOff off(dataset());
    // Birthday::convertAll walks the dataset. On a refusal, the row it stopped at becomes current,
    // so the message points at that member.
    const Birthday::Conversion done = Birthday::convertAll(DM1->connection, *dataset());
    if (!done.refusal.isEmpty()) {
        dataset()->setCurrentIndex(done.row);
        Msg::warning(done.refusal);
    } else {
        dataset()->last();   // where a walk through the rows ends
    }
}
