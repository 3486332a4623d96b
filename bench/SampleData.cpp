/*
 * Fills a new shop database with seeded random sample data. `fill` writes the lookup tables,
 * goods, members, suppliers and employees, and with `salesRows` above zero hands the goods keys,
 * member cards and staff names to `fillSales` for two years of settled bills, all inside one
 * transaction. `fillStockDocuments` reads the goods, suppliers and staff back from the tables and
 * writes purchases and other stock moves, passing each audited one through `StockRules::apply`
 * onto its goods row. `createFile` runs both on a new file and then gives back the memory and
 * resets the peak. Every random draw comes from one generator in a fixed order, but all dates are
 * counted back from the current date.
 */
#include "SampleData.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Schema.h"
#include "data/Statement.h"
#include "stock/logic/StockRules.h"
#include <QDate>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <cmath>
#include <malloc.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
// The word lists that `pick` draws from at random; adding, removing or reordering entries changes
// every later draw for the same seed.
const QStringList categories = {u"四件套"_s, u"床单"_s, u"被套"_s, u"枕头"_s, u"枕套"_s, u"蚕丝被"_s, u"羽绒被"_s,
                                u"夏凉被"_s, u"毛毯"_s, u"凉席"_s, u"毛巾"_s, u"浴巾"_s, u"抱枕"_s, u"床垫"_s,
                                u"床笠"_s, u"靠垫"_s};
const QStringList units = {u"件"_s, u"套"_s, u"条"_s, u"个"_s, u"床"_s, u"对"_s, u"张"_s};
const QStringList brands = {u"云裳"_s, u"暖居"_s, u"棉语"_s, u"梦栖"_s, u"织里"_s, u"素眠"_s, u"家和"_s, u"安睡"_s};
const QStringList materials = {u"全棉"_s, u"天丝"_s, u"磨毛"_s, u"亚麻"_s, u"珊瑚绒"_s, u"长绒棉"_s, u"竹纤维"_s};
const QStringList sizesText = {u"1.5米"_s, u"1.8米"_s, u"2.0米"_s, u"单人"_s, u"双人"_s, u"48x74cm"_s, u"70x140cm"_s};
const QStringList surnames = {u"王"_s, u"李"_s, u"张"_s, u"刘"_s, u"陈"_s, u"杨"_s, u"赵"_s, u"黄"_s, u"周"_s, u"吴"_s,
                              u"徐"_s, u"孙"_s, u"胡"_s, u"朱"_s, u"高"_s, u"林"_s};
const QStringList given = {u"丽"_s, u"娟"_s, u"敏"_s, u"静"_s, u"芳"_s, u"伟"_s, u"强"_s, u"磊"_s, u"洋"_s, u"艳"_s,
                           u"军"_s, u"杰"_s, u"秀英"_s, u"桂兰"_s, u"建华"_s, u"晓燕"_s, u"海燕"_s, u"志强"_s};
const QStringList streets = {u"人民路"_s, u"解放路"_s, u"中山路"_s, u"建设路"_s, u"新华街"_s, u"和平路"_s};

// The generator's rows: text and numbers by position.
struct Stmt : Statement {
    using Statement::Statement;
    // Binds at a 1-based placeholder position and returns the statement, so that a whole row can
    // be bound in one chain ending in `run()`.
    Stmt &text(int i, const QString &v)
    {
        bind(i, v);
        return *this;
    }
    Stmt &num(int i, double v)
    {
        bind(i, v);
        return *this;
    }
};
} // namespace

namespace {
// Two years of settled sales bills up to today: headers, lines, detail rows, receivables
// of short payments and some repayments, as the checkout and the repayment window write them.
template <class Keys>
void fillSales(Connection &c, QRandomGenerator &rnd, int rows, const Keys &keys,
               const QList<QPair<QString, QString>> &cards, const QStringList &staff, const QDate &today)
{
    // The fixed parts of each row (operator, audit mark, discount kind, remarks) are written into
    // the SQL; only the varying values are bound.
    Stmt header(c, u"INSERT INTO xsglz (dh,kdrq,zhidan,rq,jsr,hybm,hymc,bcjf,bz,hjsl,hjje,shbj) "
                   u"VALUES (?,?,'系统管理员',?,?,?,?,?,'',?,?,'已审核')"_s);
    Stmt line(c, u"INSERT INTO xsglc (dh,bj,txm,ppgg,dw,zkbj,sl,yjg,zk,jg,je,jfjs,bcjf,cbjg,cbje,maoli) "
                 u"VALUES (?,'yz',?,?,?,'打折',?,?,1,?,?,0.1,?,?,?,?)"_s);
    Stmt detail(c, u"INSERT INTO xsfx (dh,rq,txm,ppgg,dw,sl,jg,je,cbjg,cbje,maoli,hybm,hymc,jsr,bz) "
                   u"VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,'')"_s);
    Stmt debt(c, u"INSERT INTO ysfx (kdrq,dh,rq,hybm,hymc,qk,jsr,bz) VALUES (?,?,?,?,?,?,?,'销售欠款')"_s);
    Stmt repay(c, u"INSERT INTO skfx (shbj,rq,dh,hybm,hymc,je,jsr,bz) VALUES ('已审核',?,?,?,?,?,?,'')"_s);
    // Sales days run oldest first, from 729 days ago to today.
    const int days = 730;
    int written = 0;
    for (int d = days - 1; d >= 0; --d) {
        const QDate date = today.addDays(-d);
        const QString rq = date.toString(u"yyyy-MM-dd"_s);
        // A running total, so each day tops the rows up to its share of the whole. With
        // rows=1,000,000, the first day's target is 1,000,000*1/730 = 1369 and the last day's is
        // 1,000,000. The product is taken in 64 bits so that it cannot overflow.
        const int target = int(qint64(rows) * (days - d) / days);
        // At most 9999 bills a day, because the bill number has four digits. A day that hits the
        // cap falls short, and the next day's running target takes up the rest.
        for (int seq = 1; written < target && seq <= 9999; ++seq) {
            // Bill number: "XS", the date and a zero-padded sequence, e.g. XS202401150007 for the
            // seventh bill of that day.
            const QString dh = u"XS"_s + date.toString(u"yyyyMMdd"_s) + u"%1"_s.arg(seq, 4, 10, QChar(u'0'));
            // Three bills in ten go to a member card; with no members every bill is a cardless
            // sale under code 0.
            const bool member = !cards.isEmpty() && rnd.bounded(10) < 3;
            const int who = member ? int(rnd.bounded(quint32(cards.size()))) : -1;
            const QString bm = member ? cards[who].first : u"0"_s;
            const QString mc = member ? cards[who].second : u"无卡顾客"_s;
            const QString jsr = staff[int(rnd.bounded(quint32(staff.size())))];
            // One to five lines, cut to what is left of the target so that `written` lands on it
            // exactly.
            const int n = std::min(1 + int(rnd.bounded(5)), target - written);
            qint64 hjsl = 0, hjje = 0;
            for (int i = 0; i < n; ++i) {
                const auto &g = keys[size_t(rnd.bounded(quint32(keys.size())))];
                // One line in twenty is a return of one piece (-1); the rest sell 1 to 3.
                const qint64 sl = rnd.bounded(20) == 0 ? -1 : 1 + qint64(rnd.bounded(3));
                // Money is kept in integer cents until it is bound, so the totals add up without
                // floating drift.
                const qint64 je = sl * g.price, cbje = sl * g.cost;
                hjsl += sl;
                hjje += je;
                // Members earn points of a tenth of the amount, cut to whole cents: je=12345 cents
                // gives 1234, bound as 12.34.
                line.text(1, dh).text(2, g.txm).text(3, g.ppgg).text(4, g.dw).num(5, double(sl))
                    .num(6, g.price / 100.0).num(7, g.price / 100.0).num(8, je / 100.0)
                    .num(9, member ? double(je / 10) / 100.0 : 0).num(10, g.cost / 100.0).num(11, cbje / 100.0)
                    .num(12, (je - cbje) / 100.0).run();
                detail.text(1, dh).text(2, rq).text(3, g.txm).text(4, g.ppgg).text(5, g.dw).num(6, double(sl))
                    .num(7, g.price / 100.0).num(8, je / 100.0).num(9, g.cost / 100.0).num(10, cbje / 100.0)
                    .num(11, (je - cbje) / 100.0).text(12, bm).text(13, mc).text(14, jsr).run();
            }
            // The header goes in after its lines because its quantity and amount totals are only
            // known then.
            written += n;
            header.text(1, dh).text(2, rq).text(3, rq).text(4, jsr).text(5, bm).text(6, mc)
                .num(7, member ? double(hjje / 10) / 100.0 : 0).num(8, double(hjsl)).num(9, hjje / 100.0).run();
            // One bill in twenty is paid short; a third of those debts are repaid later.
            if (hjje > 1000 && rnd.bounded(20) == 0) {
                // The debt is a fifth of the bill, e.g. hjje=5000 cents gives qk=1000, i.e. 10.00.
                // Only bills over 10.00 are considered.
                const qint64 qk = hjje / 5;
                debt.text(1, rq).text(2, dh).text(3, rq).text(4, bm).text(5, mc).num(6, qk / 100.0).text(7, jsr).run();
                // A repayment is dated the next day, and only when the bill is not today's, so
                // that no repayment lies in the future.
                if (rnd.bounded(3) == 0 && d > 0)
                    repay.text(1, today.addDays(-d + 1).toString(u"yyyy-MM-dd"_s)).text(2, dh).text(3, bm).text(4, mc)
                        .num(5, qk / 100.0).text(6, jsr).run();
            }
        }
    }
}
} // namespace

namespace SampleData {
void fill(Connection &c, const Sizes &sz, quint32 seed)
{
    // Every draw below comes from this one generator, so the order of the calls fixes the data for
    // a seed.
    QRandomGenerator rnd(seed);
    auto pick = [&rnd](const QStringList &l) { return l.at(int(rnd.bounded(quint32(l.size())))); };
    // A random amount from lo to hi-1 cents, in currency units, e.g. 1500..89999 gives 15.00 to
    // 899.99.
    auto money = [&rnd](int lo, int hi) { return double(lo + int(rnd.bounded(quint32(hi - lo)))) / 100.0; };
    // Every insert of the fill shares this transaction, which is committed at the end.
    Transaction tx(c);
    for (const QString &l : categories)
        c.exec(u"INSERT INTO lb (lb) VALUES ('%1')"_s.arg(l));
    for (const QString &d : units)
        c.exec(u"INSERT INTO dw (dw) VALUES ('%1')"_s.arg(d));
    for (const char16_t *x : {u"盘盈", u"赠送", u"退货入库"})
        c.exec(u"INSERT INTO rklx (lx) VALUES ('%1')"_s.arg(QString::fromUtf16(x)));
    for (const char16_t *x : {u"盘亏", u"损耗", u"自用"})
        c.exec(u"INSERT INTO cklx (lx) VALUES ('%1')"_s.arg(QString::fromUtf16(x)));
    // The three member levels and their discounts, which `levels` and `discounts` below repeat by
    // index.
    c.exec(u"INSERT INTO dj (dj,zk) VALUES ('普通会员',0.95),('银卡会员',0.9),('金卡会员',0.85)"_s);

    struct GoodsKey {
        QString txm, ppgg, dw;
        qint64 price, cost;   // cents
    };
    std::vector<GoodsKey> keys;
    keys.reserve(size_t(sz.goods));
    Stmt goods(c, u"INSERT INTO sp (txm,ppgg,dw,lb,jj,xj,kcsl,kcjg,kcje,slt,jet,jfjs,ms,bz,ztbj) "
                  u"VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_s);
    for (int i = 0; i < sz.goods; ++i) {
        QString cat = pick(categories);
        // The `%` is applied before the addition: the code is "69" and an 11-digit number,
        // 1000000000 + (i*7919 mod 9000000000). i=0 gives 6901000000000 and i=1 gives
        // 6901000007919. Codes stay distinct while i*7919 stays below 9000000000, about 1.13
        // million goods.
        QString code = u"69%1"_s.arg(qulonglong(1000000000ULL + quint64(i) * 7919ULL % 9000000000ULL), 11, 10, QChar(u'0'));
        double cost = money(1500, 90000);
        // The selling price is a whole amount, 1.30 to 2.09 times the cost: a cost of 100.00 with
        // factor 1.5 gives 150.
        double price = std::round(cost * (1.3 + rnd.bounded(80) / 100.0));
        // Stock from -10 to 189, so some goods start out negative.
        double qty = double(rnd.bounded(200)) - 10;
        const QString name = pick(brands) + u' ' + pick(materials) + cat + u' ' + pick(sizesText) + u" #"_s + QString::number(i + 1);
        const QString unit = pick(units);
        // The cost is rounded to cents with `llround`, since an amount like 12.34*100 may come out
        // just below 1234 in binary. The price is already whole, so it converts exactly.
        keys.push_back({code, name, unit, qint64(price * 100), qint64(std::llround(cost * 100))});
        goods.text(1, code)
            .text(2, name)
            .text(3, unit).text(4, cat)
            .num(5, cost).num(6, price).num(7, qty).num(8, cost).num(9, std::round(qty * cost * 100) / 100)
            .num(10, rnd.bounded(5)).num(11, 0.01 * rnd.bounded(4)).num(12, 0.1)
            .text(13, u"舒适亲肤"_s).text(14, QString()).text(15, rnd.bounded(10) == 0 ? u"不打折"_s : u"打折"_s)
            .run();
    }

    Stmt member(c, u"INSERT INTO kh (bm,mc,xb,dj,zk,zjf,zxf,yb,csrq,zj,lxdh,lxdz,kkrq,ztbj,bz) "
                   u"VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_s);
    const QStringList levels = {u"普通会员"_s, u"银卡会员"_s, u"金卡会员"_s};
    const double discounts[] = {0.95, 0.9, 0.85};
    const QDate today = QDate::currentDate();
    QList<QPair<QString, QString>> cards;
    for (int i = 0; i < sz.members; ++i) {
        int lv = int(rnd.bounded(3));
        int year = 1950 + int(rnd.bounded(55)), month = 1 + int(rnd.bounded(12)), day = 1 + int(rnd.bounded(29));
        // Sample birthdays are lunar dates, so the lunar key is their month and day.
        QString birthday = u"%1-%2-%3"_s.arg(year).arg(month, 2, 10, QChar(u'0')).arg(day, 2, 10, QChar(u'0'));
        // Card numbers count up from 100001, so every member's card is distinct.
        cards.append({u"%1"_s.arg(100001 + i), pick(surnames) + pick(given)});
        member.text(1, cards.last().first)
            .text(2, cards.last().second)
            .text(3, rnd.bounded(3) == 0 ? u"男"_s : u"女"_s)
            .text(4, levels[lv]).num(5, discounts[lv]).num(6, rnd.bounded(3000)).num(7, rnd.bounded(200000) / 10.0)
            .text(8, u"阴历"_s).text(9, birthday).text(10, QString())
            .text(11, u"13%1"_s.arg(quint64(rnd.bounded(1000000000)), 9, 10, QChar(u'0')))
            .text(12, pick(streets) + QString::number(1 + rnd.bounded(300)) + u"号"_s)
            .text(13, today.addDays(-qint64(rnd.bounded(2000))).toString(u"yyyy-MM-dd"_s))
            .text(14, rnd.bounded(50) == 0 ? u"不可用"_s : u"可用"_s)
            .text(15, u"%1%2"_s.arg(month, 2, 10, QChar(u'0')).arg(day, 2, 10, QChar(u'0')))
            .run();
    }

    Stmt supplier(c, u"INSERT INTO ghs (mc,lxr,lxdh,lxcz,lxdz,yb,yhmc,yhzh,bz) VALUES (?,?,?,?,?,?,?,?,?)"_s);
    for (int i = 0; i < sz.suppliers; ++i)
        supplier.text(1, pick(brands) + u"家纺有限公司"_s + QString::number(i + 1))
            .text(2, pick(surnames) + pick(given)).text(3, u"0571-8%1"_s.arg(1000000 + i))
            .text(4, QString()).text(5, u"纺织城"_s + pick(streets)).text(6, u"310000"_s)
            .text(7, u"工商银行"_s).text(8, u"6222%1"_s.arg(100000000 + i)).text(9, QString()).run();

    Stmt employee(c, u"INSERT INTO yg (xm,xb,zw,bm,dh,dz,jbgz,sfz,bz) VALUES (?,?,?,?,?,?,?,?,?)"_s);
    QStringList staff;
    // Every name but the first gets its index appended, so names stay distinct even when the
    // random parts repeat. The first employee, without a number, is the shop manager.
    for (int i = 0; i < sz.employees; ++i)
        staff << pick(surnames) + pick(given) + (i ? QString::number(i) : QString());
    for (int i = 0; i < sz.employees; ++i)
        employee.text(1, staff[i])
            .text(2, rnd.bounded(2) ? u"女"_s : u"男"_s).text(3, i == 0 ? u"店长"_s : u"营业员"_s)
            .text(4, u"门店"_s).text(5, u"139%1"_s.arg(10000000 + i)).text(6, pick(streets))
            .num(7, 3000 + rnd.bounded(3000)).text(8, QString()).text(9, QString()).run();

    // A sales history needs goods and staff; members are optional, since `fillSales` checks for an
    // empty card list.
    if (sz.salesRows > 0 && !keys.empty() && !staff.isEmpty())
        fillSales(c, rnd, sz.salesRows, keys, cards, staff, today);
    tx.commit();
}

void fillStockDocuments(Connection &c, int purchaseRows, int movementRows, quint32 seed)
{
    QRandomGenerator rnd(seed);
    struct Goods {
        qint64 rowid;
        QString txm, ppgg, dw;
        Decimal jj;
    };
    std::vector<Goods> goods;
    // Goods in id order, so that the same seed picks the same goods for the same table.
    for (const QVariantList &r : c.rows(u"SELECT rowid, txm, ppgg, dw, jj FROM sp ORDER BY id"_s))
        goods.push_back({r[0].toLongLong(), r[1].toString(), r[2].toString(), r[3].toString(),
                         Dataset::toDecimal(r[4])});
    QStringList suppliers, staff;
    for (const QVariantList &r : c.rows(u"SELECT mc FROM ghs ORDER BY id"_s))
        suppliers << r[0].toString();
    for (const QVariantList &r : c.rows(u"SELECT xm FROM yg ORDER BY id"_s))
        staff << r[0].toString();
    // Without goods, suppliers or staff, nothing is written.
    if (goods.empty() || suppliers.isEmpty() || staff.isEmpty())
        return;
    auto pick = [&rnd](const QStringList &l) { return l.at(int(rnd.bounded(quint32(l.size())))); };
    const QDate today = QDate::currentDate();
    const QStringList inKinds = {u"盘盈"_s, u"赠送"_s, u"退货入库"_s}, outKinds = {u"盘亏"_s, u"损耗"_s, u"自用"_s};

    Transaction tx(c);
    Stmt purchase(c, u"INSERT INTO cgfx (shbj,rq,ghs,jsr,txm,ppgg,dw,jg,sl,je,bz) VALUES (?,?,?,?,?,?,?,?,?,?,'')"_s);
    Stmt move(c, u"INSERT INTO rkfx (shbj,rq,lx,jsr,txm,ppgg,dw,jg,sl,je,bz) VALUES (?,?,?,?,?,?,?,?,?,?,'')"_s);
    Stmt moveOut(c, u"INSERT INTO ckfx (shbj,rq,lx,jsr,txm,ppgg,dw,jg,sl,je,bz) VALUES (?,?,?,?,?,?,?,?,?,?,'')"_s);
    Statement read(c, u"SELECT kcsl, kcjg, kcje FROM sp WHERE rowid=?"_s);
    Statement write(c, u"UPDATE sp SET kcsl=?, kcjg=?, kcje=? WHERE rowid=?"_s);
    // Reads the row's current stock, applies the movement by the stock rules and writes the result
    // back. The reset lets the read statement be bound again for the next row.
    auto post = [&](const Goods &g, const StockRules::Movement &m) {
        read.bind(1, g.rowid);
        read.next();
        const StockRules::Stock before{read.dec(0), read.dec(1), read.dec(2)};
        read.reset();
        const StockRules::Stock after = StockRules::apply(before, m);
        write.bind(1, after.kcsl).bind(2, after.kcjg).bind(3, after.kcje).bind(4, g.rowid).run();
    };
    const int total = purchaseRows + movementRows;
    for (int i = 0; i < total; ++i) {
        // Spread over two years, the newest last; the last rows are today's.
        const QDate day = today.addDays(-qint64(729 - (qint64(i) * 730) / std::max(total, 1)));
        const Goods &g = goods[size_t(rnd.bounded(quint32(goods.size())))];
        // Only today's rows can be left unaudited, one in five; these are written but never posted
        // to stock.
        const bool unaudited = day == today && rnd.bounded(5) == 0;
        const QString shbj = unaudited ? u"未审核"_s : u"已审核"_s;
        const Decimal sl = Decimal::fromString(QString::number(1 + rnd.bounded(20)));
        const Decimal jg = g.jj.round2();
        // Every k-th row, with k = total/movementRows, is another stock-in or stock-out. E.g. 1000
        // purchases and 100 moves give total 1100 and k=11, so rows 0, 11, ..., 1089 are the 100
        // moves. With no moves, every row is a purchase.
        if (i % std::max(1, total / std::max(movementRows, 1)) != 0 || movementRows == 0) {
            // One purchase in twenty-five is a return, with negative quantity and amount.
            const bool ret = rnd.bounded(25) == 0;
            const Decimal q = ret ? -sl : sl;
            const Decimal je = (jg * q).round2();
            purchase.text(1, shbj).text(2, day.toString(u"yyyy-MM-dd"_s)).text(3, pick(suppliers)).text(4, pick(staff));
            purchase.text(5, g.txm).text(6, g.ppgg).text(7, g.dw);
            purchase.bind(8, jg).bind(9, q).bind(10, je).run();
            if (!unaudited)
                post(g, {StockRules::Rule::AverageCost, q, je, jg});
        } else {
            const bool in = rnd.bounded(2) == 0;
            Stmt &s = in ? move : moveOut;
            const Decimal je = (jg * sl).round2();
            s.text(1, shbj).text(2, day.toString(u"yyyy-MM-dd"_s)).text(3, pick(in ? inKinds : outKinds)).text(4, pick(staff));
            s.text(5, g.txm).text(6, g.ppgg).text(7, g.dw);
            s.bind(8, jg).bind(9, sl).bind(10, je).run();
            if (!unaudited)
                post(g, {StockRules::Rule::AtCost, in ? sl : -sl});
        }
    }
    tx.commit();
}

void createFile(const QString &path, const Sizes &sizes, quint32 seed)
{
    Schema::createDatabaseFile(path);
    Connection c;
    // Opened with the schema's key, as the program opens its data file.
    c.open(path, Schema::databaseKey());
    fill(c, sizes, seed);
    if (sizes.purchaseRows > 0)
        fillStockDocuments(c, sizes.purchaseRows, sizes.purchaseRows / 10, seed + 1);
    c.close();
    // Making the sample is not the program: a benchmark that makes it in its own process
    // gets the memory back, and the process's peak is counted again from here.
    malloc_trim(0);
    // Writing 5 to this Linux file resets the process's peak resident size (VmHWM), which
    // `Bench::peakRssMb` reads.
    QFile peak(u"/proc/self/clear_refs"_s);
    if (peak.open(QIODevice::WriteOnly))
        peak.write("5");
}
// The member's card and name and the totals are copied in as given; nothing is summed here.
SalesBill::Header saleHeader(const QString &dh, const QDate &day, const Lookup::Member &m,
                             const SalesBill::Totals &t)
{
    SalesBill::Header h;
    h.dh = dh;
    h.rq = day;
    h.zhidan = u"系统管理员"_s;
    h.jsr = u"王五"_s;
    h.hybm = m.card;
    h.hymc = m.name;
    h.bcjf = t.points;
    h.hjsl = t.quantity;
    h.hjje = t.amount;
    return h;
}

} // namespace SampleData
