/*
 * Adds the DbGrid columns for the member, supplier and employee grids. Each function gives field,
 * caption, width and, where set, alignment in display order, with codes and dates centred and
 * amounts right-aligned. The member grid's variant decides the birthday width and whether the
 * lunar key column bz comes last. redUnusable installs a row predicate that marks members whose
 * ztbj reads 不可用.
 */
#include "PartyColumns.h"
#include "data/Dataset.h"
#include "ui/DbGrid.h"

using namespace Qt::StringLiterals;

namespace PartyColumns {
namespace {
constexpr Qt::Alignment Centre = Qt::AlignCenter;
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
} // namespace

void members(DbGrid *g, MemberGrid which)
{
    g->addColumn(u"bm"_s, u"会员卡号"_s, 110, Centre);
    g->addColumn(u"mc"_s, u"会员姓名"_s, 110);
    g->addColumn(u"xb"_s, u"性别"_s, 50, Centre);
    g->addColumn(u"dj"_s, u"会员等级"_s, 70, Centre);
    g->addColumn(u"zk"_s, u"会员折扣"_s, 70, Right);
    g->addColumn(u"zjf"_s, u"总积分"_s, 80, Right);
    g->addColumn(u"zxf"_s, u"总消费"_s, 90, Right);
    g->addColumn(u"yb"_s, u"生日类型"_s, 70, Centre);
    // Reminder grids give the birthday 70, while the list and picker give it 80.
    g->addColumn(u"csrq"_s, u"生日日期"_s, which == MemberGrid::Reminder ? 70 : 80, Centre);
    g->addColumn(u"zj"_s, u"证件编码"_s, 170);
    g->addColumn(u"lxdh"_s, u"联系方式"_s, 200);
    g->addColumn(u"lxdz"_s, u"联系地址"_s, 200);
    g->addColumn(u"kkrq"_s, u"开卡日期"_s, 80, Centre);
    g->addColumn(u"ztbj"_s, u"可用标记"_s, 70, Right);
    // Only the list shows bz. The picker and the reminders end at ztbj.
    if (which == MemberGrid::List)
        g->addColumn(u"bz"_s, u"阴历生日（自动）"_s, 120, Centre);
}

void redUnusable(DbGrid *g)
{
    g->setRedRows([](Dataset *ds, int row) {
        // The index is looked up on each call. A dataset without ztbj gives -1, and then no row
        // turns red.
        const int col = ds->fieldIndex(u"ztbj"_s);
        return col >= 0 && Dataset::toText(ds->valueAt(row, col)) == u"不可用"_s;
    });
}

void suppliers(DbGrid *g)
{
    g->addColumn(u"mc"_s, u"名称"_s, 130);
    g->addColumn(u"lxr"_s, u"联系人"_s, 80);
    g->addColumn(u"lxdh"_s, u"联系方式"_s, 200);
    g->addColumn(u"lxcz"_s, u"传真号码"_s, 145);
    g->addColumn(u"lxdz"_s, u"联系地址"_s, 200);
    g->addColumn(u"yb"_s, u"邮政编码"_s, 70);
    g->addColumn(u"yhmc"_s, u"开户银行"_s, 150);
    g->addColumn(u"yhzh"_s, u"银行帐号"_s, 200);
    g->addColumn(u"bz"_s, u"备注"_s, 200);
}

void employees(DbGrid *g)
{
    g->addColumn(u"xm"_s, u"姓名"_s, 80);
    g->addColumn(u"xb"_s, u"性别"_s, 50, Centre);
    g->addColumn(u"zw"_s, u"职务"_s, 100);
    g->addColumn(u"bm"_s, u"部门"_s, 100);
    g->addColumn(u"dh"_s, u"电话"_s, 200);
    g->addColumn(u"dz"_s, u"住址"_s, 150);
    g->addColumn(u"jbgz"_s, u"基本工资"_s, 73, Right);
    g->addColumn(u"sfz"_s, u"身份证号"_s, 150, Centre);
    g->addColumn(u"bz"_s, u"备注"_s, 200);
}
} // namespace PartyColumns
