/*
 * The employee list over the employees dataset. Each show requeries all of yg ordered by id. Add
 * opens the add dialog; modify fills a modify dialog from the current row. Delete, from the
 * toolbar or the popup, confirms before removing the current row.
 */
#include "EmployeeListWindow.h"
#include "PartyColumns.h"
#include "EmployeeDialog.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "print/GridExport.h"
#include "ui/DbGrid.h"
#include "ui/Form.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolButton>

using namespace Qt::StringLiterals;

QPointer<EmployeeListWindow> employeeListWindow;

EmployeeListWindow::EmployeeListWindow(QWidget *parent) : ListWindow(u"TFyg1"_s, u"员工资料"_s, DM1->employees, DM1->employeesModel, parent)
{
    // The add dialog saves into the same employees dataset this list shows.
    addButton = addTool(u"SB66"_s, u"新增"_s, [this] { EmployeeDialog::addEmployees(this); });
    modifyButton = addTool(u"SB77"_s, u"修改"_s, [this] { modifySelected(); });
    deleteButton = addTool(u"SB88"_s, u"删除"_s, [this] { deleteSelected(); });
    exportButton = addTool(u"SB99"_s, u"导出"_s, [this] { exportList(grid); });
    closeButton = addTool(u"SB100"_s, u"关闭"_s, [this] { close(); });

    PartyColumns::employees(grid);
    // The popup entry clicks the toolbar button, so both take the same path through
    // deleteSelected.
    deleteItem = addPopupItem(u"N2"_s, u"删除"_s, [this] { deleteButton->click(); });
    setStatusPanels({u"记录数："_s, u"0"_s, QString()});
    setCloseButton(closeButton);
    setModifyButton(modifyButton);
}

void EmployeeListWindow::openWindow() { showSingle(employeeListWindow); }

// Runs on every show, so the list is reloaded each time the window appears.
void EmployeeListWindow::FormShow() { requery({u"SELECT * FROM yg"_s, u"order by id"_s}); }

void EmployeeListWindow::modifySelected()
{
    // guardData shows the message and returns false when there is nothing to act on.
    if (!guardData(u"没有数据可修改，请先查询！"_s))
        return;
    Dataset *q = dataset();
    EmployeeDialog dlg(this);
    dlg.setWindowTitle(u"修改员工资料"_s);
    dlg.setMode(EntryDialog::Mode::Modify);
    // The dialog's fields are filled from the dataset's current row, the row the save then
    // rewrites.
    dlg.fieldMap().fill(*q);
    Modal::run(&dlg);
}

void EmployeeListWindow::deleteSelected()
{
    if (!guardData(u"没有数据可删除，请先查询！"_s))
        return;
    if (!Msg::confirm(u"确定要删除此员工么？"_s))
        return;
    // The record count panel is refreshed after the row is removed.
    dataset()->deleteCurrent();
    showCount();
}
