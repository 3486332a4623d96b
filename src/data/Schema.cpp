#include "Schema.h"
#include "Connection.h"
#include "Statement.h"
#include "ServerRoles.h"
#include "util/Password.h"
#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <initializer_list>

using namespace Qt::StringLiterals;

namespace {
// The column types. Amounts, prices, quantities and points are REAL and read back as
// four-place decimals; dates are text "yyyy-MM-dd", so comparing them as text compares
// them in date order.
constexpr const char16_t *Counter = u"INTEGER PRIMARY KEY AUTOINCREMENT";
constexpr const char16_t *Text = u"TEXT";
constexpr const char16_t *Number = u"REAL";
constexpr const char16_t *Date = u"TEXT";

struct Column {
    const char16_t *name;
    const char16_t *type;
};

struct TableDef {
    const char16_t *name;
    std::initializer_list<Column> columns;
};

// Every table of the shop, with what each column holds (the caption the windows show in
// quotes). What holds for all of them:
// - "id" is assigned on insert and only grows; lists show rows in entry order by it.
// - No row refers to another by key: it holds a copy of the other row's text (a goods row
//   its category's name in lb, a purchase line the supplier's name in ghs, a document its
//   handler's name in jsr), so a deleted category or supplier leaves its name behind.
//   Names that must be unique are checked by the entry dialogs, not by the database.
// - Goods are found by the goods key: code txm, name ppgg and unit dw together.
// - Documents carry the audit flag shbj: "未审核" (held or un-audited; moves nothing) or
//   "已审核" (audited: posted to stock and balances).
// The CREATE TABLE text made from these lists is kept in every database file: changing a
// name, a type or the order of a column changes the file format.
const TableDef tables[] = {
    // sp: the goods on sale, each with its stock.
    {u"sp", {
        {u"id", Counter},
        {u"txm", Text},     // goods code ("编码"); "无" when the goods has none
        {u"ppgg", Text},    // goods name ("商品名称"); never empty
        {u"dw", Text},      // unit ("单位"), a name from dw
        {u"lb", Text},      // category ("类别"), a name from lb; "未知" on a row a posting made
        {u"jj", Number},    // purchase price ("采购单价"), the price a new purchase line starts with
        {u"xj", Number},    // sale price ("销售单价"), the list price of a sales line
        {u"kcsl", Number},  // stock quantity ("库存数量"); may go negative
        {u"kcjg", Number},  // stock unit cost ("库存单价")
        {u"kcje", Number},  // stock value ("库存金额"): kcsl × kcjg, but purchases and restock add their
                            // amount and derive kcjg from it; 0 when kcsl comes to 0
        {u"slt", Number},   // salesperson's commission per unit sold ("数量提成")
        {u"jet", Number},   // salesperson's commission per unit of sales amount, a fraction ("金额提成")
        {u"jfjs", Number},  // points a member earns per unit of money paid ("积分基数"); 0.1: one per 10
        {u"ms", Text},      // description ("商品描述")
        {u"bz", Text},      // remark ("备注"); holds the path of the goods' picture
        {u"ztbj", Text},    // discount flag ("打折标记"): "打折" (member discount applies) or "不打折";
                            // "未知" on a row an un-audit made
    }},
    // lb: the goods categories.
    {u"lb", {
        {u"id", Counter},
        {u"lb", Text},      // category name ("类别"), unique
    }},
    // dw: the units of measure.
    {u"dw", {
        {u"id", Counter},
        {u"dw", Text},      // unit name ("计量单位"), unique
    }},
    // rklx: the kinds of other stock-in.
    {u"rklx", {
        {u"id", Counter},
        {u"lx", Text},      // kind ("入库类型"), unique
    }},
    // cklx: the kinds of other stock-out.
    {u"cklx", {
        {u"id", Counter},
        {u"lx", Text},      // kind ("出库类型"), unique
    }},
    // zp: the gifts members take for their points, each with its stock.
    {u"zp", {
        {u"id", Counter},
        {u"txm", Text},     // gift code ("编码"); "无" when it has none
        {u"ppgg", Text},    // gift name ("赠品名称"); never empty
        {u"dw", Text},      // unit ("单位"), a name from dw
        {u"sl", Number},    // stock quantity ("库存数量"); may go negative after exchanges
        {u"jg", Number},    // unit cost ("库存单价")
        {u"je", Number},    // stock value ("库存金额"), sl × jg
        {u"jfjs", Number},  // points one piece costs ("所需积分")
    }},
    // kh: the members, and the walk-in customer (card "0") for sales without a card.
    {u"kh", {
        {u"id", Counter},
        {u"bm", Text},      // card number ("会员卡号"), unique; "0" is the walk-in customer
        {u"mc", Text},      // name ("会员姓名"); "无卡顾客" for the walk-in customer
        {u"xb", Text},      // sex ("性别"): "男" or "女"
        {u"dj", Text},      // member level ("会员等级"), a name from dj
        {u"zk", Number},    // price multiplier copied from the level ("会员折扣"): 0.8 is 20 % off, 1 none
        {u"zjf", Number},   // points total ("总积分"): checkout adds, exchanges take, un-audits put back
        {u"zxf", Number},   // spending total ("总消费"): checkout adds, un-audit takes back
        {u"yb", Text},      // birthday kind ("生日类型"): "未知", "阴历" (lunar) or "阳历" (solar)
        {u"csrq", Text},    // birthday "yyyy-MM-dd" ("生日日期"); a lunar one keeps its lunar month and
                            // day, which need not be a solar date (the 30th of the 2nd month)
        {u"zj", Text},      // identity document number ("证件编码")
        {u"lxdh", Text},    // telephone ("联系方式")
        {u"lxdz", Text},    // address ("联系地址")
        {u"kkrq", Date},    // card date ("开卡日期"); set to the day of every save of the member dialog
        {u"ztbj", Text},    // card state ("可用标记"): "可用" or "不可用" (refused at the counter)
        {u"bz", Text},      // lunar birthday key "MMDD" ("阴历生日（自动）"), worked out on every save;
                            // the birthday reminders look members up by it
    }},
    // dj: the member levels and their discounts.
    {u"dj", {
        {u"id", Counter},
        {u"dj", Text},      // level name ("等级"), unique; "无卡顾客" is the walk-in customer's
        {u"zk", Number},    // price multiplier of the level ("折扣"), 1 by default
    }},
    // ghs: the suppliers.
    {u"ghs", {
        {u"id", Counter},
        {u"mc", Text},      // name ("名称"), unique; copied into purchases and payables
        {u"lxr", Text},     // contact person ("联系人")
        {u"lxdh", Text},    // telephone ("联系方式")
        {u"lxcz", Text},    // fax ("传真号码")
        {u"lxdz", Text},    // address ("联系地址")
        {u"yb", Text},      // postcode ("邮政编码")
        {u"yhmc", Text},    // bank ("开户银行")
        {u"yhzh", Text},    // bank account ("银行帐号")
        {u"bz", Text},      // remark ("备注")
    }},
    // yg: the employees, who hand documents and earn commission on sales.
    {u"yg", {
        {u"id", Counter},
        {u"xm", Text},      // name ("姓名"), unique; copied into documents as their handler jsr
        {u"xb", Text},      // sex ("性别")
        {u"zw", Text},      // position ("职务")
        {u"bm", Text},      // department ("部门")
        {u"dh", Text},      // telephone ("电话")
        {u"dz", Text},      // address ("住址")
        {u"jbgz", Number},  // basic wage ("基本工资")
        {u"sfz", Text},     // identity card number ("身份证号")
        {u"bz", Text},      // remark ("备注")
    }},
    // xsglz: the sales bill headers, one per bill held or settled at the counter.
    {u"xsglz", {
        {u"id", Counter},
        {u"dh", Text},      // bill number ("单号"): "XS" + yyyyMMdd + four-digit sequence of that day
        {u"kdrq", Date},    // the day the bill was first saved; the sequence in dh counts by it
        {u"zhidan", Text},  // operator who last saved the bill ("操作员")
        {u"rq", Date},      // sales date ("销售日期"), chosen at the counter
        {u"jsr", Text},     // salesperson ("业务员"), an employee's name
        {u"hybm", Text},    // member's card number ("会员卡号"); "0" for the walk-in customer
        {u"hymc", Text},    // member's name ("会员姓名")
        {u"bcjf", Number},  // points the bill earns ("本次积分"), the sum of its lines' bcjf
        {u"bz", Text},      // remark ("备注")
        {u"hjsl", Number},  // total quantity ("合计数量"), the sum of its lines' sl
        {u"hjje", Number},  // total amount ("合计金额"), the sum of its lines' je
        {u"shbj", Text},    // "未审核" while held or after an un-audit, "已审核" once settled ("审核")
    }},
    // xsglc: the lines of the sales bills, held or settled, and the counter's pending lines
    // of the bill under edit (added or deleted there, not yet saved).
    {u"xsglc", {
        {u"id", Counter},   // line order
        {u"dh", Text},      // number of the bill in xsglz
        {u"bj", Text},      // line state: "dz" added at the counter, not yet saved; "yz" saved;
                            // "ds" deleted at the counter, not yet saved
        {u"txm", Text},     // goods code ("编码"), copied from the goods
        {u"ppgg", Text},    // goods name ("商品名称"), copied from the goods
        {u"dw", Text},      // unit ("单位"), copied from the goods
        {u"zkbj", Text},    // the goods' discount flag, copied from sp.ztbj
        {u"sl", Number},    // quantity ("数量"); negative for goods taken back
        {u"yjg", Number},   // list price, copied from sp.xj
        {u"zk", Number},    // the member's price multiplier applied to the line
        {u"jg", Number},    // unit price charged ("单价"): yjg × zk when zkbj is "打折", else yjg
        {u"je", Number},    // amount ("金额"), sl × jg
        {u"jfjs", Number},  // points per unit of money, copied from sp.jfjs
        {u"bcjf", Number},  // points the line earns, je × jfjs; 0 for the walk-in customer
        {u"cbjg", Number},  // unit cost, copied from sp.kcjg
        {u"cbje", Number},  // cost amount, sl × cbjg
        {u"maoli", Number}, // gross margin, je − cbje
    }},
    // xsfx: the sales details, one row per line of a settled bill; checkout writes them,
    // un-audit and delete remove a bill's rows; the sales statistics and commission read them.
    {u"xsfx", {
        {u"id", Counter},
        {u"dh", Text},      // bill number ("单号")
        {u"rq", Date},      // sales date ("日期")
        {u"txm", Text},     // goods code ("编码")
        {u"ppgg", Text},    // goods name ("商品名称")
        {u"dw", Text},      // unit ("单位")
        {u"sl", Number},    // quantity ("数量"); negative for goods taken back
        {u"jg", Number},    // unit price charged ("单价")
        {u"je", Number},    // amount ("金额")
        {u"cbjg", Number},  // unit cost at the sale
        {u"cbje", Number},  // cost amount ("成本额")
        {u"maoli", Number}, // gross margin ("毛利润"), je − cbje
        {u"hybm", Text},    // member's card number ("会员卡号")
        {u"hymc", Text},    // member's name ("会员姓名")
        {u"jsr", Text},     // salesperson ("销售员")
        {u"bz", Text},      // the bill's remark ("备注")
    }},
    // cgfx: the purchase lines, each posted to the goods' stock when saved (audited).
    {u"cgfx", {
        {u"id", Counter},
        {u"shbj", Text},    // audit flag ("审核")
        {u"rq", Date},      // date ("日期")
        {u"ghs", Text},     // supplier ("厂商"), a name from ghs
        {u"jsr", Text},     // handler ("经办人"), an employee's name
        {u"txm", Text},     // goods code ("编码")
        {u"ppgg", Text},    // goods name ("商品名称")
        {u"dw", Text},      // unit ("单位")
        {u"jg", Number},    // unit price ("单价")
        {u"sl", Number},    // quantity ("数量"); negative for goods sent back to the supplier
        {u"je", Number},    // amount ("金额"), jg × sl
        {u"bz", Text},      // remark ("备注")
    }},
    // rkfx: the other stock-in lines (not bought), each posted when saved.
    {u"rkfx", {
        {u"id", Counter},
        {u"shbj", Text},    // audit flag ("审核")
        {u"rq", Date},      // date ("日期")
        {u"lx", Text},      // kind ("类型"), a name from rklx
        {u"jsr", Text},     // handler ("经办人")
        {u"txm", Text},     // goods code ("编码")
        {u"ppgg", Text},    // goods name ("商品名称")
        {u"dw", Text},      // unit ("单位")
        {u"jg", Number},    // unit price ("单价")
        {u"sl", Number},    // quantity ("数量"), above 0
        {u"je", Number},    // amount ("金额")
        {u"bz", Text},      // remark ("备注")
    }},
    // ckfx: the other stock-out lines (not sold), each posted when saved.
    {u"ckfx", {
        {u"id", Counter},
        {u"shbj", Text},    // audit flag ("审核")
        {u"rq", Date},      // date ("日期")
        {u"lx", Text},      // kind ("类型"), a name from cklx
        {u"jsr", Text},     // handler ("经办人")
        {u"txm", Text},     // goods code ("编码")
        {u"ppgg", Text},    // goods name ("商品名称")
        {u"dw", Text},      // unit ("单位")
        {u"jg", Number},    // unit price ("单价")
        {u"sl", Number},    // quantity ("数量"), above 0
        {u"je", Number},    // amount ("金额")
        {u"bz", Text},      // remark ("备注")
    }},
    // duihuan: the points exchanges, one row per gift a member takes for points.
    {u"duihuan", {
        {u"id", Counter},
        {u"shbj", Text},    // audit flag ("审核")
        {u"rq", Date},      // date ("日期")
        {u"hybm", Text},    // member's card number ("会员卡号")
        {u"hymc", Text},    // member's name ("会员姓名")
        {u"jsr", Text},     // handler ("经办人")
        {u"txm", Text},     // gift code ("编码")
        {u"ppgg", Text},    // gift name ("赠品名称")
        {u"dw", Text},      // unit ("单位")
        {u"jfjs", Number},  // points per piece ("扣分基数")
        {u"sl", Number},    // quantity ("数量"), above 0
        {u"bcjf", Number},  // points charged ("本次扣分"), jfjs × sl
        {u"bz", Text},      // remark ("备注")
    }},
    // ysfx: the receivables, what members owe the shop: entered by hand or left by a
    // checkout paid short.
    {u"ysfx", {
        {u"id", Counter},
        {u"kdrq", Date},    // the day it was entered (the sales date for a checkout's debt); the
                            // sequence in a hand-entered dh counts by it
        {u"dh", Text},      // number ("单号"): "YS" + yyyyMMdd + four digits by hand, else the sales bill's
        {u"rq", Date},      // date ("日期")
        {u"hybm", Text},    // member's card number ("会员卡号")
        {u"hymc", Text},    // member's name ("会员姓名")
        {u"qk", Number},    // amount owed ("应收金额"); below 0 when the shop owes the member
        {u"jsr", Text},     // handler ("经办人")
        {u"bz", Text},      // remark ("备注"); "销售欠款" on a debt left by checkout
    }},
    // skfx: the repayments of receivables by members.
    {u"skfx", {
        {u"id", Counter},
        {u"shbj", Text},    // audit flag ("审核")
        {u"rq", Date},      // date ("日期")
        {u"dh", Text},      // number of the receivable it settles, ysfx.dh ("欠款单号")
        {u"hybm", Text},    // member's card number ("会员卡号")
        {u"hymc", Text},    // member's name ("会员姓名")
        {u"je", Number},    // amount received ("收款金额"); below 0 for a refund
        {u"jsr", Text},     // handler ("经办人")
        {u"bz", Text},      // remark ("备注")
    }},
    // yffx: the payables, what the shop owes its suppliers.
    {u"yffx", {
        {u"id", Counter},
        {u"kdrq", Date},    // the day the row was made; the sequence in dh counts by it
        {u"dh", Text},      // number ("单号"): "YF" + yyyyMMdd + four digits
        {u"rq", Date},      // date ("日期")
        {u"ghs", Text},     // supplier ("厂商")
        {u"qk", Number},    // amount owed ("应付金额"); below 0 when the supplier owes the shop
        {u"jsr", Text},     // handler ("经办人")
        {u"bz", Text},      // remark ("备注")
    }},
    // fkfx: the shop's repayments of payables to suppliers.
    {u"fkfx", {
        {u"id", Counter},
        {u"shbj", Text},    // audit flag ("审核")
        {u"rq", Date},      // date ("日期")
        {u"dh", Text},      // number of the payable it settles, yffx.dh ("欠款单号")
        {u"ghs", Text},     // supplier ("厂商")
        {u"je", Number},    // amount paid ("付款金额"); below 0 for a refund from the supplier
        {u"jsr", Text},     // handler ("经办人")
        {u"bz", Text},      // remark ("备注")
    }},
    // szfx: the other income and expenses of the shop.
    {u"szfx", {
        {u"id", Counter},
        {u"rq", Date},      // date ("日期")
        {u"lb", Text},      // "收入" (income) or "支出" (expense) ("类别")
        {u"xm", Text},      // item ("项目"), a name from szxm
        {u"se", Number},    // income ("收入额"); 0 on an expense row
        {u"ze", Number},    // expense ("支出额"); 0 on an income row
        {u"jsr", Text},     // handler ("经办人")
        {u"bz", Text},      // remark ("备注")
    }},
    // szxm: the items of income and expense.
    {u"szxm", {
        {u"id", Counter},
        {u"lb", Text},      // "收入" (income) or "支出" (expense) ("类别")
        {u"xm", Text},      // item ("收支项目"); unique with lb
    }},
    // yhsz: the operators who log in.
    {u"yhsz", {
        {u"yhmc", Text},    // name ("用户名称"), unique
        {u"yhmm", Text},    // password ("用户密码"), kept as a salted hash (util/Password.h)
    }},
    // quanxian: the operators' permissions; a row grants one, no row denies it.
    {u"quanxian", {
        {u"yh", Text},      // operator's name, yhsz.yhmc
        {u"qx", Text},      // permission, one of permissionNames()
    }},
    // danwei: the shop itself, exactly one row.
    {u"danwei", {
        {u"mczc", Text},    // shop name ("店铺名称"), in the main window's caption
        {u"mcdy", Text},    // name printed at the head of every report ("打印抬头")
        {u"lxr", Text},     // person in charge ("负责人")
        {u"dh", Text},      // telephone ("电话")
        {u"cz", Text},      // fax ("传真")
        {u"dz", Text},      // address ("地址")
        {u"bz1", Text},     // remark ("备注1")
        {u"bz2", Text},     // remark ("备注2")
        {u"dybz1", Text},   // first footer line of the printed sales bill ("销售单据脚注")
        {u"dybz2", Text},   // second footer line of the printed sales bill
        {u"dybz3", Text},   // first footer line of the receipt ("销售小票脚注")
        {u"dybz4", Text},   // second footer line of the receipt
        {u"dy", Text},      // what checkout prints: "普通单据" (the sales bill), "USB口小票1",
                            // "USB口小票2", "并口小票" (a receipt) or "不打印" (nothing)
    }},
    // xstj1: the result columns of the sales statistics (a grouping over xsfx); no rows are
    // kept here.
    {u"xstj1", {
        {u"txm", Text},     // goods code ("编码")
        {u"ppgg", Text},    // goods name ("商品名称")
        {u"dw", Text},      // unit ("单位")
        {u"fenzu", Text},   // the group: member's card number or handler ("分组")
        {u"zsl", Number},   // quantity sold ("数量")
        {u"zje", Number},   // amount ("金额")
        {u"zcb", Number},   // cost ("成本额")
        {u"zmaoli", Number},// gross margin ("毛利润")
    }},
    // xstj2: the result columns of the employees' commission; no rows are kept here.
    {u"xstj2", {
        {u"yuangong", Text},// employee ("员工")
        {u"sltc", Number},  // commission by quantity, sl × sp.slt ("销售提成额")
        {u"jetc", Number},  // commission by amount, je × sp.jet ("金额提成额")
        {u"ztc", Number},   // total commission ("总提成额")
    }},
    // cgtj1: the result columns of the purchase statistics (a grouping over cgfx); no rows
    // are kept here.
    {u"cgtj1", {
        {u"txm", Text},     // goods code ("编码")
        {u"ppgg", Text},    // goods name ("商品名称")
        {u"dw", Text},      // unit ("单位")
        {u"fenzu", Text},   // the group: supplier or handler ("分组")
        {u"zsl", Number},   // quantity bought ("数量")
        {u"zje", Number},   // amount ("金额")
    }},
};

// Columns that came after the first files: a new file gets them right after its tables and
// an older one at start, each with the value its existing rows take.
struct AddedColumn {
    const char16_t *table;
    const char16_t *column;
    const char16_t *definition;
};
const AddedColumn addedColumns[] = {
    // The receipt printer: 1 = the plain-text receipt ends with a paper cut.
    {u"danwei", u"qiezhi", u"INTEGER DEFAULT 0"},
    // 1 = a checkout where cash changed hands opens the cash drawer.
    {u"danwei", u"qianxiang", u"INTEGER DEFAULT 0"},
    // Goods labels: a label's width and height and the gap between labels, in millimetres.
    {u"danwei", u"bqkd", u"REAL DEFAULT 40"},
    {u"danwei", u"bqgd", u"REAL DEFAULT 30"},
    {u"danwei", u"bqjj", u"REAL DEFAULT 2"},
    // Labels across and down an A4 sheet.
    {u"danwei", u"bqls", u"INTEGER DEFAULT 4"},
    {u"danwei", u"bqhs", u"INTEGER DEFAULT 8"},
    // The label paper: 0 = A4 sheets of rows and columns, 1 = one label per page (a label printer).
    {u"danwei", u"bqzz", u"INTEGER DEFAULT 0"},
};

// Plain (non-unique) indexes on what the statements look up. The operators keep none:
// their list is read without an order clause, in the order they were added.
const char16_t *const indexes[] = {
    u"sp(txm, ppgg, dw)", u"sp(lb)", u"sp(ppgg)",
    // The engine counts a table by walking its narrowest index: the goods list's count
    // walks this one (a few bytes a row) instead of the names.
    u"sp(id)",
    u"kh(bm, mc)", u"kh(bz)", u"kh(mc)",
    u"zp(txm, ppgg, dw)",
    u"xsglz(dh)", u"xsglz(kdrq)", u"xsglz(rq)", u"xsglz(shbj)",
    u"xsglc(dh, bj)", u"xsglc(bj)",
    u"xsfx(dh)", u"xsfx(rq)", u"xsfx(txm, ppgg, dw)",
    // The sales statistics (each grouping) and the commission read these alone: over the
    // whole history in group order, over a period by date. Each holds every column its
    // statements filter on or sum, and no more (fewer pages to decrypt).
    u"xsfx(txm, ppgg, dw, hybm, jsr, sl, je, cbje, maoli)",
    u"xsfx(hybm, txm, ppgg, dw, jsr, sl, je, cbje, maoli)",
    u"xsfx(jsr, txm, ppgg, dw, hybm, sl, je, cbje, maoli)",
    u"xsfx(rq, jsr, hybm, txm, ppgg, dw, sl, je, cbje, maoli)",
    // The commission's factors of a goods key's first row, without reading the goods rows.
    u"sp(txm, ppgg, dw, id, slt, jet)",
    u"cgfx(rq)", u"rkfx(rq)", u"ckfx(rq)", u"duihuan(rq)",
    u"cgfx(txm, ppgg, dw)", u"rkfx(txm, ppgg, dw)", u"ckfx(txm, ppgg, dw)", u"sp(lb, kcsl, kcje)",
    u"ysfx(dh)", u"ysfx(kdrq)", u"ysfx(rq)", u"skfx(dh)", u"skfx(rq)",
    u"yffx(dh)", u"yffx(kdrq)", u"yffx(rq)", u"fkfx(dh)", u"fkfx(rq)",
    u"szfx(rq)", u"quanxian(yh)",
};
} // namespace

namespace Schema {
QByteArray databaseKey() { return QByteArrayLiteral("Oj0n5Ro7"); }

QStringList tableNames()
{
    QStringList out;
    for (const auto &t : tables)
        out << QString::fromUtf16(t.name);
    return out;
}

QStringList permissionNames()
{
    return {u"系统设置"_s, u"基本资料"_s, u"会员管理"_s, u"采购管理"_s, u"销售管理"_s,
            u"其他出入库"_s, u"财务管理"_s, u"库存归零"_s, u"显示库存价格"_s};
}

QStringList createStatements()
{
    QStringList out;
    for (const auto &t : tables) {
        QStringList columns;
        for (const Column &c : t.columns)
            columns << QString::fromUtf16(c.name) + u' ' + QString::fromUtf16(c.type);
        out << u"CREATE TABLE %1 (%2)"_s.arg(QString::fromUtf16(t.name), columns.join(u", "_s));
    }
    return out;
}

void createTables(Connection &c)
{
    Transaction tx(c);
    for (const QString &sql : createStatements())
        c.exec(sql);
    ensureColumns(c);
    ensureIndexes(c);
    tx.commit();
}

void ensureColumns(Connection &c)
{
    Transaction tx(c);
    QHash<QString, QStringList> present;
    for (const AddedColumn &a : addedColumns) {
        const QString table = QString::fromUtf16(a.table);
        auto it = present.find(table);
        if (it == present.end()) {
            // The names of the table's columns, without reading a row.
            Statement s(c, u"SELECT * FROM %1 WHERE 1=0"_s.arg(table));
            QStringList names;
            for (int i = 0; i < s.columnCount(); ++i)
                names << s.columnName(i).toLower();
            it = present.insert(table, names);
        }
        const QString column = QString::fromUtf16(a.column);
        if (it->contains(column))
            continue;
        c.exec(u"ALTER TABLE %1 ADD COLUMN %2 %3"_s.arg(table, column, QString::fromUtf16(a.definition)));
        it->append(column);
    }
    tx.commit();
}

QStringList auditedTables()
{
    return {u"sp"_s, u"kh"_s, u"xsglz"_s, u"xsglc"_s, u"xsfx"_s, u"cgfx"_s, u"rkfx"_s, u"ckfx"_s, u"duihuan"_s,
            u"zp"_s, u"ysfx"_s, u"skfx"_s, u"yffx"_s, u"fkfx"_s, u"szfx"_s, u"yhsz"_s, u"quanxian"_s};
}

void ensureAudit(Connection &c)
{
    // On a server the trail is the server's own (ServerRoles), out of the operators' reach.
    if (c.engine() && c.engine()->isServer())
        return;
    Transaction tx(c);
    c.exec(u"CREATE TABLE IF NOT EXISTS czrz (id INTEGER PRIMARY KEY AUTOINCREMENT, sj TEXT, czy TEXT, gt TEXT, "
           u"bm TEXT, jz TEXT, dh TEXT, cz TEXT, nr TEXT)"_s);
    c.exec(u"CREATE INDEX IF NOT EXISTS ix_czrz_sj ON czrz (sj)"_s);
    const QStringList audited = auditedTables();
    for (const auto &t : tables) {
        const QString table = QString::fromUtf16(t.name);
        if (!audited.contains(table))
            continue;
        QStringList cols;
        bool hasDh = false;
        for (const Column &col : t.columns) {
            const QString name = QString::fromUtf16(col.name);
            hasDh = hasDh || name == u"dh"_s;
            if (name != u"id"_s)
                cols << name;
        }
        // The same order and words as the server's trail.
        cols.sort();
        auto value = [](const QString &row, const QString &col) {
            return col == u"yhmm"_s ? u"(CASE WHEN ifnull(%1.yhmm,'')='' THEN '' ELSE '******' END)"_s.arg(row)
                                    : u"ifnull(%1.%2,'')"_s.arg(row, col);
        };
        QStringList listed, changed, differs;
        for (const QString &col : cols) {
            listed << u"'%1=' || %2"_s.arg(col, value(u"%1"_s, col));
            changed << u"CASE WHEN OLD.%1 IS NOT NEW.%1 THEN '%1: ' || %2 || ' → ' || %3 || '; ' ELSE '' END"_s.arg(
                col, value(u"OLD"_s, col), value(u"NEW"_s, col));
            differs << u"OLD.%1 IS NOT NEW.%1"_s.arg(col);
        }
        auto insert = [&](const QString &row, const QString &what, const QString &nr) {
            return u"INSERT INTO czrz (sj,czy,gt,bm,jz,dh,cz,nr) VALUES (strftime('%Y-%m-%d %H:%M:%S','now','localtime'), "
                   u"odv_operator(), odv_counter(), '%1', %2.rowid, %3, '%4', %5)"_s
                .arg(table, row, hasDh ? row + u".dh"_s : u"NULL"_s, what, nr);
        };
        const QString joined = listed.join(u" || '; ' || "_s);
        c.exec(u"CREATE TRIGGER IF NOT EXISTS czrz_%1_i AFTER INSERT ON %1 BEGIN %2; END"_s.arg(
            table, insert(u"NEW"_s, u"新增"_s, QString(joined).replace(u"%1"_s, u"NEW"_s))));
        c.exec(u"CREATE TRIGGER IF NOT EXISTS czrz_%1_d AFTER DELETE ON %1 BEGIN %2; END"_s.arg(
            table, insert(u"OLD"_s, u"删除"_s, QString(joined).replace(u"%1"_s, u"OLD"_s))));
        c.exec(u"CREATE TRIGGER IF NOT EXISTS czrz_%1_u AFTER UPDATE ON %1 WHEN %2 BEGIN %3; END"_s.arg(
            table, differs.join(u" OR "_s),
            insert(u"NEW"_s, u"修改"_s, u"rtrim(%1, '; ')"_s.arg(changed.join(u" || "_s)))));
    }
    tx.commit();
}

void ensureIndexes(Connection &c)
{
    const bool server = c.engine() && c.engine()->isServer();
    // On a server shared by counters, the indexes are made once (the last one below
    // marks them done): a counter that starts takes no lock on the tables the others use.
    if (server && c.exists(u"SELECT 1 FROM pg_indexes WHERE indexname='ix_xsglc_gt'"_s))
        return;
    if (server && !c.exists(u"SELECT 1 FROM pg_extension WHERE extname='pg_trgm'"_s))
        c.exec(u"CREATE EXTENSION IF NOT EXISTS pg_trgm"_s);
    Transaction tx(c);
    for (const char16_t *ix : indexes) {
        QString def = QString::fromUtf16(ix);
        QString name = u"ix_"_s + def;
        name.replace(QRegularExpression(u"[^A-Za-z0-9]+"_s), u"_"_s);
        c.exec(u"CREATE INDEX IF NOT EXISTS %1 ON %2"_s.arg(name, def));
    }
    if (server) {
        // The goods are found by any part of their name or code through trigram indexes
        // (no copy of the names in each program).
        c.exec(u"CREATE INDEX IF NOT EXISTS ix_sp_ppgg_trgm ON sp USING gin (ppgg gin_trgm_ops)"_s);
        c.exec(u"CREATE INDEX IF NOT EXISTS ix_sp_txm_trgm ON sp USING gin (txm gin_trgm_ops)"_s);
        // Several counters: every document number once (a hand-entered debt's too), and
        // the pending lines of the counter marked with its name (the session's
        // application name, see DatabaseChoice), so that each counter settles only its own.
        c.exec(u"CREATE UNIQUE INDEX IF NOT EXISTS ux_xsglz_dh ON xsglz (dh)"_s);
        c.exec(u"CREATE UNIQUE INDEX IF NOT EXISTS ux_ysfx_dh ON ysfx (dh) WHERE dh LIKE 'YS%'"_s);
        c.exec(u"CREATE UNIQUE INDEX IF NOT EXISTS ux_yffx_dh ON yffx (dh) WHERE dh LIKE 'YF%'"_s);
        c.exec(u"ALTER TABLE xsglc ADD COLUMN IF NOT EXISTS gt text DEFAULT current_setting('application_name')"_s);
        // The columns the server adds (a row identity where the table has none, the
        // counter's name) are the server's own: the engine leaves them out of `SELECT *`,
        // so that a list, a print or an export shows the columns the file has.
        for (const auto &t : tables) {
            const bool hasId = std::any_of(std::begin(t.columns), std::end(t.columns),
                                           [](const Column &col) { return QStringView(col.name) == u"id"; });
            if (!hasId)
                c.exec(u"COMMENT ON COLUMN %1.id IS '%2'"_s.arg(QString::fromUtf16(t.name), QString::fromLatin1(ServerOnlyColumn)));
        }
        c.exec(u"COMMENT ON COLUMN xsglc.gt IS '%1'"_s.arg(QString::fromLatin1(ServerOnlyColumn)));
        c.exec(u"CREATE INDEX IF NOT EXISTS ix_xsglc_gt ON xsglc (bj, gt)"_s);
    }
    tx.commit();
}

bool holdsShop(Connection &c) { return c.hasTable(u"danwei"_s); }

void createServerDatabase(const QString &conninfo)
{
    Connection c;
    c.open(u"server:"_s + conninfo, {});
    if (holdsShop(c))
        throw DbError(u"数据库已经存放着一个店铺的数据：%1"_s.arg(c.engine()->location()));
    Transaction tx(c);
    ServerRoles::takeOwnership(c);
    createTables(c);
    insertDeliveredRows(c);
    ServerRoles::setUp(c);
    tx.commit();
    c.close();
}

void insertDeliveredRows(Connection &c)
{
    Transaction tx(c);
    c.exec(u"INSERT INTO danwei (mczc,mcdy,lxr,dh,cz,dz,bz1,bz2,dybz1,dybz2,dybz3,dybz4,dy) VALUES "
           u"('示例家纺店','示例家纺店','','','','','','','谢谢惠顾，欢迎再来！','','谢谢惠顾','欢迎再来','不打印')"_s);
    c.exec(u"INSERT INTO yhsz (yhmc,yhmm) VALUES ('%1','%2')"_s
               .arg(QString::fromUtf16(AdminName), Password::hash(QString::fromUtf16(AdminDefaultPassword))));
    for (const QString &p : permissionNames())
        c.exec(u"INSERT INTO quanxian (yh,qx) VALUES ('%1','%2')"_s.arg(QString::fromUtf16(AdminName), p));
    c.exec(u"INSERT INTO dj (dj,zk) VALUES ('无卡顾客',1)"_s);
    c.exec(u"INSERT INTO kh (bm,mc,xb,dj,zk,zjf,zxf,yb,csrq,zj,lxdh,lxdz,kkrq,ztbj,bz) VALUES "
           u"('0','无卡顾客','男','无卡顾客',1,0,0,'未知','','','','','%1','可用','')"_s
               .arg(QDate::currentDate().toString(u"yyyy-MM-dd"_s)));
    tx.commit();
}

void createDatabaseFile(const QString &path)
{
    if (QFileInfo::exists(path))
        throw DbError(u"文件已存在：%1"_s.arg(path));
    Connection c;
    c.open(path, databaseKey(), true);
    createTables(c);
    insertDeliveredRows(c);
    // The trail starts with the shop's first change, not with the delivered rows.
    ensureAudit(c);
    c.checkpoint();   // the whole file without its journal
    c.close();
}
} // namespace Schema
