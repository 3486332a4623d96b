/*
 * Tests how SqlText reads statement text. tokens() turns a statement into tokens that carry a kind
 * and a bracket depth, with comments and blanks dropped. The readers ordering(), foldsRows(),
 * limitsRows(), afterSelect() and afterSelectAllFrom() answer questions about the statement
 * outside its brackets, strings and comments, as the rows show. plainColumns() splits an
 * ordering's terms into simple column names and directions. Each data table feeds in statements
 * whose strings, quoted names, comments or subqueries hold words that would mislead a search of
 * the raw text.
 */
#include "TestMain.h"
#include "data/SqlText.h"

using namespace Qt::StringLiterals;

// Reading statement text: literals, quoted names, comments and brackets never mislead the
// readers of a statement's ordering, folding and limit.
class SqlTextTest : public QObject {
    Q_OBJECT
private slots:
    void tokens_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("kinds");   // W word, S 'text', N quoted name, ( ) , and G any other sign
        // Bracket depth per token: an open bracket carries the depth outside it and a close
        // bracket the depth after it. In "f(1,(2))" the depths run 0 0 1 1 1 2 1 0.
        QTest::addColumn<QString>("depths");
        // Numbers count as words, "x.y" is a word, a sign and a word, and doubled quotes stay
        // inside their text or name.
        QTest::newRow("every kind") << u"SELECT 'it''s', \"a\"\"b\", [c d], `e`, x.y FROM t WHERE f(1,(2))=3"_s
                                    << u"W S , N , N , N , W G W W W W W ( W , ( W ) ) G W"_s
                                    << u"0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 1 1 2 1 0 0 0"_s;
        // Line comments end at a line break and block comments at the closing mark; quotes inside
        // either start nothing.
        QTest::newRow("comments and blanks go")
            << u"a -- b 'c\n/* d \"e */ f\t\r\n-- last"_s << u"W W"_s << u"0 0"_s;
        QTest::newRow("a quote left open runs to the end") << u"a 'b c) d"_s << u"W S"_s << u"0 0"_s;
        QTest::newRow("a comment left open runs to the end") << u"a /* b ( c"_s << u"W"_s << u"0"_s;
        // A close bracket with no open one keeps the depth at 0 rather than going below it.
        QTest::newRow("a stray close bracket") << u") a ( b"_s << u") W ( W"_s << u"0 0 0 1"_s;
    }
    void tokens()
    {
        QFETCH(QString, sql);
        QFETCH(QString, kinds);
        QFETCH(QString, depths);
        QStringList k, d;
        for (const SqlText::Token &t : SqlText::tokens(sql)) {
            // The letters are indexed by the token's kind, so they must follow the order of
            // SqlText's kind values.
            static const char *const letters[] = {"W", "S", "N", "(", ")", ",", "G"};
            k << QString::fromLatin1(letters[t.kind]);
            d << QString::number(t.depth);
        }
        QCOMPARE(k.join(u' '), kinds);
        QCOMPARE(d.join(u' '), depths);
    }

    // One table of statements: their own ordering's terms ("-" for none), whether they
    // fold rows, limit them, are a select, and a "SELECT * FROM" written with blanks.
    void readers_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("order");
        QTest::addColumn<bool>("folds");
        QTest::addColumn<bool>("limits");
        QTest::addColumn<bool>("select");
        QTest::addColumn<bool>("selectAll");
        QTest::newRow("plain") << u"SELECT * FROM sp ORDER BY id"_s << u"id"_s << false << false << true << true;
        QTest::newRow("lines and case") << u"select *\nfrom sp\nwhere kcsl>0\norder  by\n ppgg desc, id"_s
                                        << u"ppgg desc, id"_s << false << false << true << true;
        // Without blanks around the star, afterSelectAllFrom reports nothing, though the statement
        // is still a select.
        QTest::newRow("no blanks around the star") << u"select*from sp"_s << u"-"_s << false << false << true << false;
        // Words inside a text never count as an ordering, a limit or a union.
        QTest::newRow("searched text") << u"SELECT * FROM sp WHERE ppgg LIKE '%order by x limit 1 union%' ORDER BY txm"_s
                                       << u"txm"_s << false << false << true << true;
        QTest::newRow("doubled quote in a text") << u"SELECT * FROM sp WHERE ppgg='it''s ORDER BY x' ORDER BY id"_s
                                                 << u"id"_s << false << false << true << true;
        // A text left open runs to the end, hiding the ORDER BY inside it.
        QTest::newRow("text left open") << u"SELECT * FROM sp WHERE ppgg='x ORDER BY id"_s << u"-"_s << false
                                        << false << true << true;
        QTest::newRow("quote in a comment") << u"SELECT * FROM sp -- don't\nORDER BY id"_s << u"id"_s << false
                                            << false << true << true;
        QTest::newRow("ordering in a comment") << u"SELECT * FROM sp /* ORDER BY id LIMIT 1 */ WHERE id>0"_s << u"-"_s
                                               << false << false << true << true;
        // An ordering and a limit inside brackets belong to the subquery, not to the statement.
        QTest::newRow("subquery ordered and limited")
            << u"SELECT * FROM sp WHERE id IN (SELECT id FROM sp ORDER BY id LIMIT 5)"_s << u"-"_s << false << false
            << true << true;
        QTest::newRow("subquery folds") << u"SELECT * FROM sp WHERE txm IN (SELECT DISTINCT txm FROM xsglc) ORDER BY id"_s
                                        << u"id"_s << false << false << true << true;
        // When a limit follows, ordering reports none, since that ordering chooses which rows come
        // back.
        QTest::newRow("ordering that picks rows") << u"SELECT * FROM sp ORDER BY id DESC LIMIT 10"_s << u"-"_s
                                                  << false << true << true << true;
        QTest::newRow("limit and offset") << u"SELECT * FROM sp LIMIT 5 OFFSET 10"_s << u"-"_s << false << true
                                          << true << true;
        // limitx is a whole word, so it is not LIMIT; and a named column list is not "SELECT *
        // FROM".
        QTest::newRow("a name holding the word") << u"SELECT limitx FROM t ORDER BY limitx"_s << u"limitx"_s << false
                                                 << false << true << false;
        QTest::newRow("distinct") << u"SELECT DISTINCT lb FROM sp"_s << u"-"_s << true << false << true << false;
        // GROUP and BY split by a comment still fold rows.
        QTest::newRow("grouped") << u"SELECT lb, count(*) FROM sp GROUP /* by lb */ BY lb ORDER BY lb"_s << u"lb"_s
                                 << true << false << true << false;
        // A UNION counts as folding; the ordering after it is still read.
        QTest::newRow("compound") << u"SELECT a FROM t UNION ALL SELECT a FROM u ORDER BY 1"_s << u"1"_s << true
                                  << false << true << false;
        // Keywords inside quoted names are names, not keywords.
        QTest::newRow("quoted names") << u"SELECT \"order\", [group by], `union` FROM t ORDER BY \"order\""_s
                                      << u"\"order\""_s << false << false << true << false;
        // A leading comment stops neither afterSelect nor afterSelectAllFrom.
        QTest::newRow("leading comment") << u"/* list */ SELECT * FROM sp"_s << u"-"_s << false << false << true << true;
        QTest::newRow("a change") << u"UPDATE sp SET ppgg='select' WHERE id=1"_s << u"-"_s << false << false << false
                                  << false;
    }
    void readers()
    {
        QFETCH(QString, sql);
        QFETCH(QString, order);
        QFETCH(bool, folds);
        QFETCH(bool, limits);
        QFETCH(bool, select);
        QFETCH(bool, selectAll);
        const SqlText::Ordering o = SqlText::ordering(sql);
        // termsAt marks where the terms begin. Here they run to the end of the statement, so the
        // trimmed rest must equal the expected terms: for "SELECT * FROM sp ORDER BY id" the rest
        // is "id".
        QCOMPARE(o.at >= 0 ? sql.mid(o.termsAt).trimmed() : u"-"_s, order);
        if (o.at >= 0)
            QVERIFY(sql.mid(o.at, 5).compare(u"order"_s, Qt::CaseInsensitive) == 0);
        QCOMPARE(SqlText::foldsRows(sql), folds);
        QCOMPARE(SqlText::limitsRows(sql), limits);
        // afterSelect gives the position just past the SELECT keyword, or a negative value for
        // other statements.
        const qsizetype after = SqlText::afterSelect(sql);
        QCOMPARE(after >= 0, select);
        if (select)
            QVERIFY(sql.left(after).trimmed().endsWith(u"select"_s, Qt::CaseInsensitive));
        // afterSelectAllFrom gives the position where the table name begins after "SELECT * FROM",
        // or a negative value; every accepted row names sp.
        const qsizetype rest = SqlText::afterSelectAllFrom(sql);
        QCOMPARE(rest >= 0, selectAll);
        if (selectAll)
            QVERIFY(sql.mid(rest).startsWith(u"sp"_s));
    }

    // Each row gives ordering terms, the plain columns expected and their directions, "+"
    // ascending and "-" descending. An empty list means the terms were refused as a whole.
    void plainColumns_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("directions");
        // Only bare ASCII names and double-quoted names without a doubled quote are accepted; a
        // term with no direction counts as ascending.
        QTest::newRow("quoted and bare") << u"\"kcsl\" ASC, id"_s << QStringList{u"\"kcsl\""_s, u"id"_s} << u"+ +"_s;
        QTest::newRow("descending, the row id last") << u"\"mc\" desc,__rid__"_s
                                                     << QStringList{u"\"mc\""_s, u"__rid__"_s} << u"- +"_s;
        // A comment between a name and its direction is dropped.
        QTest::newRow("a comment between") << u"id /* newest */ DESC"_s << QStringList{u"id"_s} << u"-"_s;
        // Anything else refuses all the terms: a table-qualified column, an expression, an extra
        // comma, two directions, a non-ASCII or bracketed name, or empty input.
        QTest::newRow("a table's column") << u"sp.id"_s << QStringList() << QString();
        QTest::newRow("an expression") << u"lower(mc), id"_s << QStringList() << QString();
        QTest::newRow("a comma too many") << u"id,"_s << QStringList() << QString();
        QTest::newRow("two directions") << u"id ASC DESC"_s << QStringList() << QString();
        QTest::newRow("a name beyond ASCII") << u"金额"_s << QStringList() << QString();
        QTest::newRow("a quote inside the name") << u"\"a\"\"b\""_s << QStringList() << QString();
        QTest::newRow("a bracketed name") << u"[mc]"_s << QStringList() << QString();
        QTest::newRow("nothing") << QString() << QStringList() << QString();
    }
    void plainColumns()
    {
        QFETCH(QString, order);
        QFETCH(QStringList, columns);
        QFETCH(QString, directions);
        // plainColumns fills descending with one entry per returned column; on refusal it stays
        // empty, as the empty directions show.
        std::vector<bool> descending;
        QCOMPARE(SqlText::plainColumns(order, descending), columns);
        QStringList d;
        for (bool desc : descending)
            d << (desc ? u"-"_s : u"+"_s);
        QCOMPARE(d.join(u' '), directions);
    }
};
ODV_TEST(SqlTextTest)

#include "tst_sqltext.moc"
