/*
 * Checks that Schema's CREATE statements and table names match a fixed list word for word, and
 * that a new file made through the test fixture stores those same statements in sqlite_master.
 * expected() is the one reference both tests compare against. The second test extends a copy of it
 * in two ways: the settings columns are added to the danwei statement, and the czrz table is
 * appended at the end, since a new file receives those after the listed tables.
 */
#include "Fixture.h"
#include "TestMain.h"
#include "data/Connection.h"
#include "data/Schema.h"
#include "data/DataModule.h"

using namespace Qt::StringLiterals;

// The tables' CREATE statements are part of the file format: every file made so far keeps
// them word for word, and a file made today must be the same. The expected text below is
// what the program has always written; any change to a table shows here first.
class SchemaTest : public QObject {
    Q_OBJECT
private:
    // Order matters: both tests compare whole lists, so the statements must stay in the order they
    // are produced and the order the files record them.
    static QStringList expected()
    {
        return {
            u"CREATE TABLE sp (id INTEGER PRIMARY KEY AUTOINCREMENT, txm TEXT, ppgg TEXT, dw TEXT, lb TEXT, jj REAL, xj REAL, kcsl REAL, kcjg REAL, kcje REAL, slt REAL, jet REAL, jfjs REAL, ms TEXT, bz TEXT, ztbj TEXT)"_s,
            u"CREATE TABLE lb (id INTEGER PRIMARY KEY AUTOINCREMENT, lb TEXT)"_s,
            u"CREATE TABLE dw (id INTEGER PRIMARY KEY AUTOINCREMENT, dw TEXT)"_s,
            u"CREATE TABLE rklx (id INTEGER PRIMARY KEY AUTOINCREMENT, lx TEXT)"_s,
            u"CREATE TABLE cklx (id INTEGER PRIMARY KEY AUTOINCREMENT, lx TEXT)"_s,
            u"CREATE TABLE zp (id INTEGER PRIMARY KEY AUTOINCREMENT, txm TEXT, ppgg TEXT, dw TEXT, sl REAL, jg REAL, je REAL, jfjs REAL)"_s,
            u"CREATE TABLE kh (id INTEGER PRIMARY KEY AUTOINCREMENT, bm TEXT, mc TEXT, xb TEXT, dj TEXT, zk REAL, zjf REAL, zxf REAL, yb TEXT, csrq TEXT, zj TEXT, lxdh TEXT, lxdz TEXT, kkrq TEXT, ztbj TEXT, bz TEXT)"_s,
            u"CREATE TABLE dj (id INTEGER PRIMARY KEY AUTOINCREMENT, dj TEXT, zk REAL)"_s,
            u"CREATE TABLE ghs (id INTEGER PRIMARY KEY AUTOINCREMENT, mc TEXT, lxr TEXT, lxdh TEXT, lxcz TEXT, lxdz TEXT, yb TEXT, yhmc TEXT, yhzh TEXT, bz TEXT)"_s,
            u"CREATE TABLE yg (id INTEGER PRIMARY KEY AUTOINCREMENT, xm TEXT, xb TEXT, zw TEXT, bm TEXT, dh TEXT, dz TEXT, jbgz REAL, sfz TEXT, bz TEXT)"_s,
            u"CREATE TABLE xsglz (id INTEGER PRIMARY KEY AUTOINCREMENT, dh TEXT, kdrq TEXT, zhidan TEXT, rq TEXT, jsr TEXT, hybm TEXT, hymc TEXT, bcjf REAL, bz TEXT, hjsl REAL, hjje REAL, shbj TEXT)"_s,
            u"CREATE TABLE xsglc (id INTEGER PRIMARY KEY AUTOINCREMENT, dh TEXT, bj TEXT, txm TEXT, ppgg TEXT, dw TEXT, zkbj TEXT, sl REAL, yjg REAL, zk REAL, jg REAL, je REAL, jfjs REAL, bcjf REAL, cbjg REAL, cbje REAL, maoli REAL)"_s,
            u"CREATE TABLE xsfx (id INTEGER PRIMARY KEY AUTOINCREMENT, dh TEXT, rq TEXT, txm TEXT, ppgg TEXT, dw TEXT, sl REAL, jg REAL, je REAL, cbjg REAL, cbje REAL, maoli REAL, hybm TEXT, hymc TEXT, jsr TEXT, bz TEXT)"_s,
            u"CREATE TABLE cgfx (id INTEGER PRIMARY KEY AUTOINCREMENT, shbj TEXT, rq TEXT, ghs TEXT, jsr TEXT, txm TEXT, ppgg TEXT, dw TEXT, jg REAL, sl REAL, je REAL, bz TEXT)"_s,
            u"CREATE TABLE rkfx (id INTEGER PRIMARY KEY AUTOINCREMENT, shbj TEXT, rq TEXT, lx TEXT, jsr TEXT, txm TEXT, ppgg TEXT, dw TEXT, jg REAL, sl REAL, je REAL, bz TEXT)"_s,
            u"CREATE TABLE ckfx (id INTEGER PRIMARY KEY AUTOINCREMENT, shbj TEXT, rq TEXT, lx TEXT, jsr TEXT, txm TEXT, ppgg TEXT, dw TEXT, jg REAL, sl REAL, je REAL, bz TEXT)"_s,
            u"CREATE TABLE duihuan (id INTEGER PRIMARY KEY AUTOINCREMENT, shbj TEXT, rq TEXT, hybm TEXT, hymc TEXT, jsr TEXT, txm TEXT, ppgg TEXT, dw TEXT, jfjs REAL, sl REAL, bcjf REAL, bz TEXT)"_s,
            u"CREATE TABLE ysfx (id INTEGER PRIMARY KEY AUTOINCREMENT, kdrq TEXT, dh TEXT, rq TEXT, hybm TEXT, hymc TEXT, qk REAL, jsr TEXT, bz TEXT)"_s,
            u"CREATE TABLE skfx (id INTEGER PRIMARY KEY AUTOINCREMENT, shbj TEXT, rq TEXT, dh TEXT, hybm TEXT, hymc TEXT, je REAL, jsr TEXT, bz TEXT)"_s,
            u"CREATE TABLE yffx (id INTEGER PRIMARY KEY AUTOINCREMENT, kdrq TEXT, dh TEXT, rq TEXT, ghs TEXT, qk REAL, jsr TEXT, bz TEXT)"_s,
            u"CREATE TABLE fkfx (id INTEGER PRIMARY KEY AUTOINCREMENT, shbj TEXT, rq TEXT, dh TEXT, ghs TEXT, je REAL, jsr TEXT, bz TEXT)"_s,
            u"CREATE TABLE szfx (id INTEGER PRIMARY KEY AUTOINCREMENT, rq TEXT, lb TEXT, xm TEXT, se REAL, ze REAL, jsr TEXT, bz TEXT)"_s,
            u"CREATE TABLE szxm (id INTEGER PRIMARY KEY AUTOINCREMENT, lb TEXT, xm TEXT)"_s,
            u"CREATE TABLE yhsz (yhmc TEXT, yhmm TEXT)"_s,
            u"CREATE TABLE quanxian (yh TEXT, qx TEXT)"_s,
            u"CREATE TABLE danwei (mczc TEXT, mcdy TEXT, lxr TEXT, dh TEXT, cz TEXT, dz TEXT, bz1 TEXT, bz2 TEXT, dybz1 TEXT, dybz2 TEXT, dybz3 TEXT, dybz4 TEXT, dy TEXT)"_s,
            u"CREATE TABLE xstj1 (txm TEXT, ppgg TEXT, dw TEXT, fenzu TEXT, zsl REAL, zje REAL, zcb REAL, zmaoli REAL)"_s,
            u"CREATE TABLE xstj2 (yuangong TEXT, sltc REAL, jetc REAL, ztc REAL)"_s,
            u"CREATE TABLE cgtj1 (txm TEXT, ppgg TEXT, dw TEXT, fenzu TEXT, zsl REAL, zje REAL)"_s,
        };
    }

private slots:
    void statementsAreTheFileFormat()
    {
        const QStringList want = expected();
        // Comparing QStringLists checks the count, the order and every character, so a changed
        // blank or type name fails here.
        QCOMPARE(Schema::createStatements(), want);
        QStringList names;
        // section(u' ', 2, 2) takes the third blank-separated field, which is the table name. For
        // "CREATE TABLE sp (id ..." the fields are "CREATE", "TABLE", "sp", so "sp" is added. This
        // depends on each statement having exactly one blank between those words.
        for (const QString &s : want)
            names << s.section(u' ', 2, 2);
        // tableNames() must list the same tables, in the same order, as createStatements().
        QCOMPARE(Schema::tableNames(), names);
    }

    // What a new file holds, in the order the tables were made.
    void newFileKeepsTheStatements()
    {
        // TestDb gives the freshly made file whose connection the query below reads.
        TestDb db;
        QStringList stored;
        // sqlite_master keeps each table's CREATE text as stored. sqlite_sequence is left out
        // because SQLite makes it on its own for AUTOINCREMENT tables. ORDER BY rowid follows the
        // order in which the entries were added.
        for (const auto &r : db.dm()->connection.rows(
                 u"SELECT sql FROM sqlite_master WHERE type='table' AND name<>'sqlite_sequence' ORDER BY rowid"_s))
            stored << r[0].toString();
        // The shop's later settings are added to the shop row's table as to an older
        // file's, so a new file keeps them at the end of its statement the same way.
        QStringList want = expected();
        // Inserting at size() - 1 puts the text just before the closing bracket. "CREATE TABLE
        // danwei (... dy TEXT)" becomes "... dy TEXT, qiezhi INTEGER DEFAULT 0, ... bqzz INTEGER
        // DEFAULT 0)". Only the danwei statement changes.
        for (QString &s : want)
            if (s.startsWith(u"CREATE TABLE danwei "_s))
                s.insert(s.size() - 1, u", qiezhi INTEGER DEFAULT 0, qianxiang INTEGER DEFAULT 0, "
                                       u"bqkd REAL DEFAULT 40, bqgd REAL DEFAULT 30, bqjj REAL DEFAULT 2, "
                                       u"bqls INTEGER DEFAULT 4, bqhs INTEGER DEFAULT 8, bqzz INTEGER DEFAULT 0"_s);
        // The audit trail after the shop's tables.
        want << u"CREATE TABLE czrz (id INTEGER PRIMARY KEY AUTOINCREMENT, sj TEXT, czy TEXT, gt TEXT, bm TEXT, jz TEXT, "
                u"dh TEXT, cz TEXT, nr TEXT)"_s;
        // The stored texts must equal the extended list exactly, including the czrz table as the
        // last entry.
        QCOMPARE(stored, want);
    }
};

ODV_TEST(SchemaTest)
#include "tst_schema.moc"
