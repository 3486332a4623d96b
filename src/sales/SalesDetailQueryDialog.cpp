/*
 * Runs the sales detail window's query with the conditions chosen in this dialog, then closes the
 * dialog.
 */
#include "SalesDetailQueryDialog.h"
#include "SalesDetailWindow.h"

using namespace Qt::StringLiterals;

SalesDetailQueryDialog::SalesDetailQueryDialog(SalesDetailWindow *list) : LineQueryDialog(list, u"TFcxxs1"_s, salesLines(), u"按条件查询"_s, false), m_list(list) {}

void SalesDetailQueryDialog::query()
{
    m_list->query(filter().conditions(source()));
    accept();
}
