/*
 * Runs the supplier list window over DM1->suppliers. The toolbar imports a spreadsheet into ghs,
 * adds, modifies, deletes, queries, prints, exports and closes, and the grid gets the shared
 * supplier columns. supplierListWindow tracks the open window so the query dialog can requery it.
 * Each FormShow reloads every supplier in id order.
 */
#include "SupplierListWindow.h"
#include "PartyColumns.h"
#include "SupplierQueryDialog.h"
#include "SupplierDialog.h"
#include "admin/ImportDialog.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "print/GridExport.h"
#include "print/ListLayout.h"
#include "ui/DbGrid.h"
#include "ui/Form.h"
#include "ui/Modal.h"
#include "ui/Msg.h"
#include <QAction>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolButton>

using namespace Qt::StringLiterals;

// A QPointer, so it becomes null when the window is destroyed. SupplierQueryDialog::query checks
// this before requerying.
QPointer<SupplierListWindow> supplierListWindow;

SupplierListWindow::SupplierListWindow(QWidget *parent) : ListWindow(u"TFghs1"_s, u"厂商资料"_s, DM1->suppliers, DM1->suppliersModel, parent)
{
    importButton = addTool(u"SB33"_s, u"导入"_s,
                   [this] { ImportDialog::openFor(this, u"导入厂商资料"_s, u"ghs"_s, u"厂商资料.xls"_s); });
    addButton = addTool(u"SB44"_s, u"新增"_s, [this] { SupplierDialog::addSuppliers(this); });
    modifyButton = addTool(u"SB55"_s, u"修改"_s, [this] { modifySelected(); });
    deleteButton = addTool(u"SB66"_s, u"删除"_s, [this] { deleteSelected(); });
    queryButton = addTool(u"SB77"_s, u"查询"_s, [this] {
        SupplierQueryDialog dlg(this);
        Modal::run(&dlg);
    });
    // Prints the rows of the list's dataset through supplierListLayout.
    printButton = addTool(u"SB88"_s, u"打印"_s, [this] { printList(supplierListLayout, {.dataset = dataset()}); });
    exportButton = addTool(u"SB99"_s, u"导出"_s, [this] { exportList(grid); });
    closeButton = addTool(u"SB100"_s, u"关闭"_s, [this] { close(); });

    PartyColumns::suppliers(grid);
    // The popup's delete clicks the toolbar button, so both paths run deleteSelected with its
    // guard and confirmation.
    deleteItem = addPopupItem(u"N2"_s, u"删除"_s, [this] { deleteButton->click(); });
    setStatusPanels({u"记录数："_s, u"0"_s, QString()});
    setCloseButton(closeButton);
    setModifyButton(modifyButton);
}

void SupplierListWindow::openWindow() { showSingle(supplierListWindow); }

// Each FormShow drops any earlier query and shows every supplier, ordered by id.
void SupplierListWindow::FormShow() { requery({u"SELECT * FROM ghs"_s, u"order by id"_s}); }

void SupplierListWindow::modifySelected()
{
    // When guardData refuses, nothing else happens; its message asks the user to query first.
    if (!guardData(u"没有数据可修改，请先查询！"_s))
        return;
    Dataset *q = dataset();
    SupplierDialog dlg(this);
    dlg.setWindowTitle(u"修改厂商资料"_s);
    dlg.setMode(EntryDialog::Mode::Modify);
    // The dialog is filled from the current row, so modify mode works on the row that was selected
    // when the dialog opened.
    dlg.fieldMap().fill(*q);
    Modal::run(&dlg);
}

void SupplierListWindow::deleteSelected()
{
    if (!guardData(u"没有数据可删除，请先查询！"_s))
        return;
    if (!Msg::confirm(u"确定要删除此厂商么？"_s))
        return;
    dataset()->deleteCurrent();
    showCount();
}
