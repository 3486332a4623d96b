#include "Ughs1.h"
#include "PartyColumns.h"
#include "Ucxghs1.h"
#include "Utjghs1.h"
#include "admin/Udr1.h"
#include "data/Dataset.h"
#include "data/TDM1.h"
#include "print/Udc1.h"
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

QPointer<TFghs1> Fghs1;

TFghs1::TFghs1(QWidget *parent) : ListWindow(u"TFghs1"_s, u"厂商资料"_s, DM1->AQghs1, DM1->DSghs1, parent)
{
    SB33 = addTool(u"SB33"_s, u"导入"_s,
                   [this] { TFdr1::openFor(this, u"导入厂商资料"_s, u"ghs"_s, u"厂商资料.xls"_s); });
    SB44 = addTool(u"SB44"_s, u"新增"_s, [this] { TFtjghs1::addSuppliers(this); });
    SB55 = addTool(u"SB55"_s, u"修改"_s, [this] { SB55Click(); });
    SB66 = addTool(u"SB66"_s, u"删除"_s, [this] { SB66Click(); });
    SB77 = addTool(u"SB77"_s, u"查询"_s, [this] {
        TFcxghs1 dlg(this);
        Modal::run(&dlg);
    });
    SB88 = addTool(u"SB88"_s, u"打印"_s, [this] { printList(Fdyghs1, {.dataset = dataset()}); });
    SB99 = addTool(u"SB99"_s, u"导出"_s, [this] { exportList(DBGrid1); });
    SB100 = addTool(u"SB100"_s, u"关闭"_s, [this] { close(); });

    PartyColumns::suppliers(DBGrid1);
    N2 = addPopupItem(u"N2"_s, u"删除"_s, [this] { SB66->click(); });
    setStatusPanels({u"记录数："_s, u"0"_s, QString()});
    setCloseButton(SB100);
    setModifyButton(SB55);
}

void TFghs1::openWindow() { showSingle(Fghs1); }

void TFghs1::FormShow() { requery({u"SELECT * FROM ghs"_s, u"order by id"_s}); }

void TFghs1::SB55Click()
{
    if (!guardData(u"没有数据可修改，请先查询！"_s))
        return;
    Dataset *q = dataset();
    TFtjghs1 dlg(this);
    dlg.setWindowTitle(u"修改厂商资料"_s);
    dlg.setMode(EntryDialog::Mode::Modify);
    dlg.fieldMap().fill(*q);
    Modal::run(&dlg);
}

void TFghs1::SB66Click()
{
    if (!guardData(u"没有数据可删除，请先查询！"_s))
        return;
    if (!Msg::confirm(u"确定要删除此厂商么？"_s))
        return;
    dataset()->deleteCurrent();
    showCount();
}
