#pragma once
#include "Fixture.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/DataModule.h"
#include "sales/logic/SalesBill.h"
#include <QDate>

// A few goods, members and an employee for the counter's tests:
//   6901 "纯棉枕套" 个, 打折, list 12.30, cost 8, stock 10, points 1 per yuan
//   6902 "蚕丝被" 床, 不打折, list 50, cost 30, stock 5
//   6903 "毛巾" 条, 打折, list 10, cost 7, stock 3
//   member 8001 张三 level 金卡 0.9, points 100; member 8002 李四 blocked; employee 王五.
namespace SalesFx {
inline QDate today() { return QDate::currentDate(); }

inline void seed(TestDb &db)
{
    db.exec(QStringLiteral(
        "INSERT INTO sp (txm,ppgg,dw,lb,jj,xj,kcsl,kcjg,kcje,jfjs,ztbj) VALUES "
        "('6901','纯棉枕套','个','床品',7,12.30,10,8,80,1,'打折'),"
        "('6902','蚕丝被','床','床品',28,50,5,30,150,1,'不打折'),"
        "('6903','毛巾','条','毛巾',6,10,3,7,21,1,'打折')"));
    db.exec(QStringLiteral(
        "INSERT INTO kh (bm,mc,xb,dj,zk,zjf,zxf,lxdh,lxdz,ztbj) VALUES "
        "('8001','张三','男','金卡',0.9,100,0,'13900000000','北区1号','可用'),"
        "('8002','李四','女','金卡',0.9,0,0,'','','不可用')"));
    db.exec(QStringLiteral("INSERT INTO dj (dj,zk) VALUES ('金卡',0.9)"));
    db.exec(QStringLiteral("INSERT INTO yg (xm,xb) VALUES ('王五','男')"));
}

inline SalesBill::Header header(const QString &dh, const SalesBill::Totals &t)
{
    SalesBill::Header h;
    h.dh = dh;
    h.rq = today();
    h.zhidan = QStringLiteral("系统管理员");
    h.jsr = QStringLiteral("王五");
    h.hybm = QStringLiteral("8001");
    h.hymc = QStringLiteral("张三");
    h.bcjf = t.points;
    h.hjsl = t.quantity;
    h.hjje = t.amount;
    return h;
}

// A bill keyed by the counter's rules alone, as the counter keys it: lines by code priced
// for the member's discount and level, changed and deleted by their position in the bill.
struct Keyed {
    DataModule &dm;
    QString dh;
    SalesBill::Mode mode = SalesBill::Mode::New;
    Decimal zk = Decimal::fromString(QStringLiteral("0.9"));
    QString level = QStringLiteral("金卡");

    // Today's first free number, no lines yet.
    static Keyed fresh(DataModule &dm, const QDate &today = SalesFx::today())
    {
        return Keyed{dm, SalesBill::firstNumber(dm, today).value()};
    }
    QList<SalesBill::Line> lines() const { return SalesBill::readLines(dm, mode, dh); }
    SalesBill::Totals totals() const { return SalesBill::totals(lines()); }
    qint64 add(const QString &code) { return add(SalesBill::lookupGoods(dm, code)); }
    qint64 add(const SalesBill::Goods &g) { return SalesBill::appendLine(dm, dh, g, zk, level, totals()); }
    Keyed &with(const QStringList &codes)
    {
        for (const QString &c : codes)
            add(c);
        return *this;
    }
    void change(int at, const char *q, const char *p, const char *a)
    {
        SalesBill::changeLine(dm, lines().at(at), Decimal::fromString(QString::fromLatin1(q)),
                              Decimal::fromString(QString::fromLatin1(p)), Decimal::fromString(QString::fromLatin1(a)),
                              level, totals());
    }
    void remove(int at) { SalesBill::deleteLine(dm, lines().at(at)); }
    void reprice(const Decimal &discount, const QString &memberLevel)
    {
        zk = discount;
        level = memberLevel;
        SalesBill::repriceLines(dm, lines(), zk, level);
    }
    // The held bill of this number, in modify mode.
    static Keyed held(DataModule &dm, const QString &dh)
    {
        SalesBill::settlePending(dm);
        return Keyed{dm, dh, SalesBill::Mode::Modify};
    }
};

// The id of a bill's header row.
inline qint64 billId(TestDb &db, const QString &dh)
{
    return db.dm()->connection.scalar(QStringLiteral("SELECT min(id) FROM xsglz WHERE dh=?"), {dh}).toLongLong();
}

// A value read back as the program shows it (amounts in their shortest form).
inline QString text(TestDb &db, const QString &sql) { return Dataset::toText(db.scalar(sql)); }

// Every row the counter writes, as text, to compare before and after.
inline QString snapshot(TestDb &db)
{
    QString out;
    for (const char *t : {"xsglz", "xsglc", "xsfx", "sp", "ysfx", "kh"}) {
        out += QString::fromLatin1(t) + u':';
        const auto rows = db.dm()->connection.rows(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(QString::fromLatin1(t)));
        for (const QVariantList &r : rows) {
            QStringList cells;
            for (const QVariant &v : r)
                cells << (v.isNull() ? QStringLiteral("null") : Dataset::toText(v));
            out += cells.join(u',') + u';';
        }
        out += u'\n';
    }
    return out;
}
} // namespace SalesFx
