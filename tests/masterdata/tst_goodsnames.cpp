#include "Fixture.h"
#include "TestMain.h"
#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Schema.h"
#include "data/Sql.h"
#include "data/DataModule.h"
#include "masterdata/GoodsSearch.h"
#include "masterdata/logic/GoodsNames.h"

using namespace Qt::StringLiterals;

namespace {
struct NamesFx {
    TestDb db{TestDb::File};   // the copy in memory is the file's; the server searches by its indexes
    GoodsNames &names = GoodsNames::of(*db.dm());
    NamesFx()
    {
        // code, name: NULLs, empty texts, letters in both cases, quotes, Chinese, and the
        // same text more than once in a name.
        const QList<std::pair<const char *, const char *>> goods = {
            {"6901", "全棉四件套 1.8米 #1999"}, {"6902", "O'Neil 被"}, {nullptr, "无码床单"}, {"7001", nullptr},
            {"", "空码"}, {"7002", ""}, {"AB-12", "Ab-12 纯棉"}, {"ab-13", "aB-13 天丝 天丝"}, {"6903", "床单床单"},
            {"X6904", "ÉCRU 床笠"}, {"6905", "全棉四件套 1.8米 #19"}, {"6906", "100%棉 床_笠!"},
        };
        Transaction t(db.dm()->connection);
        for (const auto &[code, name] : goods)
            db.dm()->connection.exec(u"INSERT INTO sp (txm, ppgg) VALUES (?, ?)"_s,
                                     {code ? QVariant(QString::fromUtf8(code)) : QVariant(),
                                      name ? QVariant(QString::fromUtf8(name)) : QVariant()});
        t.commit();
    }
    std::vector<qint64> engine(const QString &name, const QString &code)
    {
        std::vector<qint64> ids;
        for (const QVariantList &r : db.dm()->connection.rows(
                 u"SELECT id FROM sp WHERE "_s + Sql::like(u"ppgg"_s) + u" AND "_s + Sql::like(u"txm"_s) + u" ORDER BY id"_s,
                 {Sql::contains(name), Sql::contains(code)}))
            ids.push_back(r.value(0).toLongLong());
        return ids;
    }
    std::vector<qint64> found(const QString &name, const QString &code)
    {
        std::vector<qint64> ids;
        for (const QVariantList &r : db.dm()->connection.rows(u"SELECT id FROM goods_found(?, ?) ORDER BY id"_s, {name, code}))
            ids.push_back(r.value(0).toLongLong());
        return ids;
    }
    void readNow()
    {
        names.prepare();
        names.waitForReading();
    }
};

const QList<std::pair<QString, QString>> searches = {
    {u"棉"_s, QString()},   {QString(), QString()}, {QString(), u"69"_s},    {u"ab-1"_s, QString()},
    {u"AB-12"_s, u"b"_s},   {u"O'N"_s, QString()},  {u"天丝"_s, u"13"_s},   {u"床单"_s, QString()},
    {u"#19"_s, QString()},  {u"#1999"_s, u"69"_s},  {u"不存在"_s, QString()}, {u"écru"_s, QString()},
    {u"ÉCRU"_s, QString()}, {QString(), u"x6"_s},   {u" "_s, QString()},    {u"米 #"_s, u"0"_s},
};
} // namespace

// The goods' names kept in memory for the pickers' searches.
class GoodsNamesTest : public QObject {
    Q_OBJECT
private slots:
    // The copy finds the goods the engine's LIKE finds, in entry order; goods_found gives
    // the same ids, from the copy or (while a change is not committed) from the engine.
    void findsWhatTheEngineFinds()
    {
        NamesFx fx;
        fx.readNow();
        QVERIFY(fx.names.current());
        for (const auto &[name, code] : searches) {
            const std::vector<qint64> want = fx.engine(name, code);
            const auto got = fx.names.find(name, code);
            QVERIFY2(got.has_value(), qPrintable(name + u'/' + code));
            QVERIFY2(*got == want, qPrintable(name + u'/' + code));
            QVERIFY2(fx.found(name, code) == want, qPrintable(name + u'/' + code));
            // Among the first goods in entry order, up to a limit, as the probe counts them.
            const int among = fx.db.dm()
                                  ->connection
                                  .scalar(u"SELECT count(*) FROM (SELECT 1 FROM (SELECT ppgg, txm FROM sp ORDER BY id "
                                          u"LIMIT 6) WHERE "_s + Sql::like(u"ppgg"_s) + u" AND "_s + Sql::like(u"txm"_s)
                                              + u" LIMIT 2)"_s,
                                          {Sql::contains(name), Sql::contains(code)})
                                  .toInt();
            QCOMPARE(fx.names.countAmongFirst(name, code, 6, 2), std::optional<int>(among));
        }
        // A typed %, _ or ! is a letter like any other: only the goods holding it.
        const QList<std::pair<QString, int>> signs = {{u"%"_s, 1}, {u"_"_s, 1}, {u"!"_s, 1}, {u"0%棉"_s, 1},
                                                      {u"床_笠!"_s, 1}, {u"全%#19"_s, 0}, {u"床_"_s, 1}};
        for (const auto &[text, count] : signs) {
            const std::vector<qint64> want = fx.engine(text, QString());
            QCOMPARE(want.size(), size_t(count));
            QCOMPARE(fx.names.find(text, QString()), std::optional(want));
            QCOMPARE(fx.found(text, QString()), want);
        }
        Transaction t(fx.db.dm()->connection);
        fx.db.exec(u"UPDATE sp SET ppgg = '50%_麻' WHERE txm = '6901'"_s);
        QVERIFY(!fx.names.find(u"%"_s, QString()));
        for (const auto &[text, count] : signs) {
            const std::vector<qint64> want = fx.engine(text, QString());
            QCOMPARE(fx.found(text, QString()), want);
            QCOMPARE(fx.found(QString(), text), fx.engine(QString(), text));
        }
        QCOMPARE(fx.found(u"%_"_s, QString()).size(), size_t(1));
    }

    // Goods added, renamed and deleted are found as they now are once committed; a rolled
    // back change leaves the copy as it was; while a transaction holding a change is open
    // the engine answers and sees it.
    void followsTheGoodsAsTheyChange()
    {
        NamesFx fx;
        fx.readNow();
        Connection &c = fx.db.dm()->connection;
        const auto same = [&fx](const QString &name) {
            const auto got = fx.names.find(name, QString());
            return got && *got == fx.engine(name, QString());
        };
        fx.db.exec(u"INSERT INTO sp (txm, ppgg) VALUES ('8001', '新到真丝被')"_s);
        QVERIFY(same(u"真丝"_s));
        QCOMPARE(fx.names.find(u"真丝"_s, QString())->size(), size_t(1));
        fx.db.exec(u"UPDATE sp SET ppgg = '旧款真丝被' WHERE txm = '6903'"_s);
        QVERIFY(same(u"真丝"_s));
        QCOMPARE(fx.names.find(u"真丝"_s, QString())->size(), size_t(2));
        fx.db.exec(u"DELETE FROM sp WHERE txm = '8001'"_s);
        QVERIFY(same(u"真丝"_s));
        // A stock posting touches no name: the copy stays as read.
        fx.db.exec(u"UPDATE sp SET kcsl = 5 WHERE txm = '6903'"_s);
        QVERIFY(fx.names.current());

        {
            Transaction t(c);
            fx.db.exec(u"UPDATE sp SET ppgg = '改名中' WHERE txm = '6901'"_s);
            QVERIFY(!fx.names.find(u"改名中"_s, QString()));
            QCOMPARE(fx.found(u"改名中"_s, QString()).size(), size_t(1));
        }   // rolled back
        QVERIFY(same(u"全棉四件套"_s));
        QCOMPARE(fx.names.find(u"改名中"_s, QString())->size(), size_t(0));

        // Closed while reading, then opened again: read afresh from the file as it is.
        fx.names.prepare();
        const QString path = c.path();
        c.close();
        QVERIFY(!fx.names.current());
        c.open(path, Schema::databaseKey());
        fx.readNow();
        QVERIFY(same(u"真丝"_s));
    }

    // The picker's list of a rarer text reads the same goods again when refreshed, a goods
    // added since among them.
    void aRefreshedSearchShowsNewGoods()
    {
        NamesFx fx;
        fx.readNow();
        Dataset *sp = fx.db.dm()->goods;
        sp->reopen(GoodsSearch::statement(u"天丝"_s, QString()));
        QVERIFY(sp->sqlText().contains(u"goods_found"_s));
        QCOMPARE(sp->recordCount(), 1);
        fx.db.exec(u"INSERT INTO sp (txm, ppgg) VALUES ('8002', '天丝枕套')"_s);
        sp->refresh();
        QCOMPARE(sp->recordCount(), 2);
        QCOMPARE(sp->valueAt(1, sp->fieldIndex(u"txm"_s)).toString(), u"8002"_s);
    }
};

ODV_TEST(GoodsNamesTest)
#include "tst_goodsnames.moc"
