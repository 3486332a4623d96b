#include "Schema.h"
#include "Connection.h"
#include "util/Password.h"
#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {
// Each table: name, columns. "id" is the counter; types as the program uses them.
struct TableDef {
    const char16_t *name;
    const char16_t *columns;
};

const TableDef tables[] = {
    {u"sp", u"id INTEGER PRIMARY KEY AUTOINCREMENT, txm TEXT, ppgg TEXT, dw TEXT, lb TEXT, jj REAL, xj REAL, "
            u"kcsl REAL, kcjg REAL, kcje REAL, slt REAL, jet REAL, jfjs REAL, ms TEXT, bz TEXT, ztbj TEXT"},
    {u"lb", u"id INTEGER PRIMARY KEY AUTOINCREMENT, lb TEXT"},
    {u"dw", u"id INTEGER PRIMARY KEY AUTOINCREMENT, dw TEXT"},
    {u"rklx", u"id INTEGER PRIMARY KEY AUTOINCREMENT, lx TEXT"},
    {u"cklx", u"id INTEGER PRIMARY KEY AUTOINCREMENT, lx TEXT"},
    {u"zp", u"id INTEGER PRIMARY KEY AUTOINCREMENT, txm TEXT, ppgg TEXT, dw TEXT, sl REAL, jg REAL, je REAL, jfjs REAL"},
    {u"kh", u"id INTEGER PRIMARY KEY AUTOINCREMENT, bm TEXT, mc TEXT, xb TEXT, dj TEXT, zk REAL, zjf REAL, zxf REAL, "
            u"yb TEXT, csrq TEXT, zj TEXT, lxdh TEXT, lxdz TEXT, kkrq TEXT, ztbj TEXT, bz TEXT"},
    {u"dj", u"id INTEGER PRIMARY KEY AUTOINCREMENT, dj TEXT, zk REAL"},
    {u"ghs", u"id INTEGER PRIMARY KEY AUTOINCREMENT, mc TEXT, lxr TEXT, lxdh TEXT, lxcz TEXT, lxdz TEXT, yb TEXT, "
             u"yhmc TEXT, yhzh TEXT, bz TEXT"},
    {u"yg", u"id INTEGER PRIMARY KEY AUTOINCREMENT, xm TEXT, xb TEXT, zw TEXT, bm TEXT, dh TEXT, dz TEXT, jbgz REAL, "
            u"sfz TEXT, bz TEXT"},
    {u"xsglz", u"id INTEGER PRIMARY KEY AUTOINCREMENT, dh TEXT, kdrq TEXT, zhidan TEXT, rq TEXT, jsr TEXT, hybm TEXT, "
               u"hymc TEXT, bcjf REAL, bz TEXT, hjsl REAL, hjje REAL, shbj TEXT"},
    {u"xsglc", u"id INTEGER PRIMARY KEY AUTOINCREMENT, dh TEXT, bj TEXT, txm TEXT, ppgg TEXT, dw TEXT, zkbj TEXT, "
               u"sl REAL, yjg REAL, zk REAL, jg REAL, je REAL, jfjs REAL, bcjf REAL, cbjg REAL, cbje REAL, maoli REAL"},
    {u"xsfx", u"id INTEGER PRIMARY KEY AUTOINCREMENT, dh TEXT, rq TEXT, txm TEXT, ppgg TEXT, dw TEXT, sl REAL, jg REAL, "
              u"je REAL, cbjg REAL, cbje REAL, maoli REAL, hybm TEXT, hymc TEXT, jsr TEXT, bz TEXT"},
    {u"cgfx", u"id INTEGER PRIMARY KEY AUTOINCREMENT, shbj TEXT, rq TEXT, ghs TEXT, jsr TEXT, txm TEXT, ppgg TEXT, "
              u"dw TEXT, jg REAL, sl REAL, je REAL, bz TEXT"},
    {u"rkfx", u"id INTEGER PRIMARY KEY AUTOINCREMENT, shbj TEXT, rq TEXT, lx TEXT, jsr TEXT, txm TEXT, ppgg TEXT, "
              u"dw TEXT, jg REAL, sl REAL, je REAL, bz TEXT"},
    {u"ckfx", u"id INTEGER PRIMARY KEY AUTOINCREMENT, shbj TEXT, rq TEXT, lx TEXT, jsr TEXT, txm TEXT, ppgg TEXT, "
              u"dw TEXT, jg REAL, sl REAL, je REAL, bz TEXT"},
    {u"duihuan", u"id INTEGER PRIMARY KEY AUTOINCREMENT, shbj TEXT, rq TEXT, hybm TEXT, hymc TEXT, jsr TEXT, txm TEXT, "
                 u"ppgg TEXT, dw TEXT, jfjs REAL, sl REAL, bcjf REAL, bz TEXT"},
    {u"ysfx", u"id INTEGER PRIMARY KEY AUTOINCREMENT, kdrq TEXT, dh TEXT, rq TEXT, hybm TEXT, hymc TEXT, qk REAL, "
              u"jsr TEXT, bz TEXT"},
    {u"skfx", u"id INTEGER PRIMARY KEY AUTOINCREMENT, shbj TEXT, rq TEXT, dh TEXT, hybm TEXT, hymc TEXT, je REAL, "
              u"jsr TEXT, bz TEXT"},
    {u"yffx", u"id INTEGER PRIMARY KEY AUTOINCREMENT, kdrq TEXT, dh TEXT, rq TEXT, ghs TEXT, qk REAL, jsr TEXT, bz TEXT"},
    {u"fkfx", u"id INTEGER PRIMARY KEY AUTOINCREMENT, shbj TEXT, rq TEXT, dh TEXT, ghs TEXT, je REAL, jsr TEXT, bz TEXT"},
    {u"szfx", u"id INTEGER PRIMARY KEY AUTOINCREMENT, rq TEXT, lb TEXT, xm TEXT, se REAL, ze REAL, jsr TEXT, bz TEXT"},
    {u"szxm", u"id INTEGER PRIMARY KEY AUTOINCREMENT, lb TEXT, xm TEXT"},
    {u"yhsz", u"yhmc TEXT, yhmm TEXT"},
    {u"quanxian", u"yh TEXT, qx TEXT"},
    {u"danwei", u"mczc TEXT, mcdy TEXT, lxr TEXT, dh TEXT, cz TEXT, dz TEXT, bz1 TEXT, bz2 TEXT, dybz1 TEXT, "
                u"dybz2 TEXT, dybz3 TEXT, dybz4 TEXT, dy TEXT"},
    {u"xstj1", u"txm TEXT, ppgg TEXT, dw TEXT, fenzu TEXT, zsl REAL, zje REAL, zcb REAL, zmaoli REAL"},
    {u"xstj2", u"yuangong TEXT, sltc REAL, jetc REAL, ztc REAL"},
    {u"cgtj1", u"txm TEXT, ppgg TEXT, dw TEXT, fenzu TEXT, zsl REAL, zje REAL"},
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

void createTables(Connection &c)
{
    Transaction tx(c);
    for (const auto &t : tables)
        c.exec(u"CREATE TABLE %1 (%2)"_s.arg(QString::fromUtf16(t.name), QString::fromUtf16(t.columns)));
    ensureIndexes(c);
    tx.commit();
}

void ensureIndexes(Connection &c)
{
    Transaction tx(c);
    for (const char16_t *ix : indexes) {
        QString def = QString::fromUtf16(ix);
        QString name = u"ix_"_s + def;
        name.replace(QRegularExpression(u"[^A-Za-z0-9]+"_s), u"_"_s);
        c.exec(u"CREATE INDEX IF NOT EXISTS %1 ON %2"_s.arg(name, def));
    }
    tx.commit();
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
    c.exec(u"PRAGMA wal_checkpoint(TRUNCATE)"_s);
    c.close();
}
} // namespace Schema
