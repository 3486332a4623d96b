/*
 * Tests the sales detail, sales statistics and commission windows against rows written straight
 * into xsfx. The Shop fixture adds sale() to insert one detail row and statistics() to queue a
 * driver for the modal query dialog and then click the statistics button, so the driver must be
 * queued before the click. Its destructor closes whichever of the global windows are still open.
 * The tests check that each statistics row drills down to the detail rows it counted, the key
 * order and blank filters, exact decimal totals of a large result that is only partly fetched,
 * cost columns hidden from non-administrators, the guard messages, and the commission arithmetic
 * over keys in any order.
 */
#include "Fixture.h"
#include "SalesFixture.h"
#include "ShopFixture.h"
#include "TestMain.h"
#include "app/MainWindow.h"
#include "data/Dataset.h"
#include "data/Schema.h"
#include "data/Sql.h"
#include "data/DataModule.h"
#include "sales/SalesDetailQueryDialog.h"
#include "sales/SalesDetailWindow.h"
#include "sales/SalesStatisticsWindow.h"
#include "sales/CommissionWindow.h"
#include "sales/logic/Commission.h"
#include "ui/DbGrid.h"
#include "ui/Sums.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// Dates are relative to the day of the run, so filters such as "last week" still hold whenever the
// test runs.
QString day(int offset) { return QDate::currentDate().addDays(offset).toString(u"yyyy-MM-dd"_s); }

// The sales details, statistics and commission windows.
struct Shop : ShopFixture {
    using ShopFixture::ShopFixture;
    ~Shop()
    {
        for (QWidget *w : std::initializer_list<QWidget *>{salesDetailWindow, salesStatisticsWindow, commissionWindow})
            if (w)
                w->close();
    }
    // A sales detail row: date offset, code, name, quantity, amount, member, salesperson.
    void sale(int offset, const QString &txm, const QString &ppgg, const QString &sl, const QString &je,
              const QString &hybm, const QString &jsr)
    {
        // sl and je are spliced in as SQL numbers, while the texts are bound. jg and cbjg are 1,
        // so cbje equals sl and maoli is je − sl. For example, sl 2 and je 20 give cbje 2 and
        // maoli 18.
        db.dm()->connection.exec(u"INSERT INTO xsfx (dh,rq,txm,ppgg,dw,sl,jg,je,cbjg,cbje,maoli,hybm,hymc,jsr) VALUES "
                                 u"('XS1',?,?,?,'个',%1,1,%2,1,%1,(%2)-(%1),?,'某',?)"_s.arg(sl, je),
                                 {day(offset), txm, ppgg, hybm, jsr});
    }
    // Runs the statistics dialog of the open statistics window.
    void statistics(int grouping, int type = 0, bool dated = false, const QString &party = {})
    {
        // The driver runs once the dialog shows modally. grouping indexes the three radios: 0 for
        // ungrouped, 1 by party, 2 by handler. The start date is a week back and only counts when
        // dated. Return in the employee field ends the dialog.
        modal.drivers.push_back([=](QDialog *d) {
            auto *q = qobject_cast<SalesStatisticsQueryDialog *>(d);
            QVERIFY(q);
            // The dialog must open with focus on the ungrouped radio.
            QCOMPARE(q->focusWidget(), q->ungroupedRadio);
            QRadioButton *rb[] = {q->ungroupedRadio, q->byPartyRadio, q->byHandlerRadio};
            rb[grouping]->setChecked(true);
            q->kindCombo->setCurrentIndex(type);
            q->partyEdit->setText(party);
            q->fromDate->setDate(QDate::currentDate().addDays(-7));
            q->dateCheck->setChecked(dated);
            q->employeeEdit->setFocus();
            QTest::keyClick(q->employeeEdit, Qt::Key_Return);
        });
        salesStatisticsWindow->statisticsButton->click();
    }
};

// Seven rows: quantities 2+1+4−1+3+5+1 = 15 and amounts 195.9, so cbje totals 15 and maoli 180.9.
// One row is 30 days old, one is a return, one has quotes in its code, name, member and handler,
// and one has no member.
void seedSales(Shop &s)
{
    s.sale(0, u"6901"_s, u"纯棉枕套"_s, u"2"_s, u"20"_s, u"8001"_s, u"王五"_s);
    s.sale(-3, u"6901"_s, u"纯棉枕套"_s, u"1"_s, u"10.05"_s, u"8001"_s, u"赵六"_s);
    s.sale(-30, u"6901"_s, u"纯棉枕套"_s, u"4"_s, u"40"_s, u"8001"_s, u"王五"_s);   // outside the last week
    s.sale(0, u"6901"_s, u"纯棉枕套"_s, u"-1"_s, u"-10"_s, u"8001"_s, u"王五"_s);   // a return
    s.sale(0, u"6901"_s, u"纯棉枕套"_s, u"3"_s, u"30.3"_s, u"8002"_s, u"王五"_s);
    s.sale(0, u"7'01"_s, u"O'Neil 枕"_s, u"5"_s, u"55.55"_s, u"88'01"_s, u"O'Hara"_s);
    s.sale(0, u"6902"_s, u"蚕丝被"_s, u"1"_s, u"50"_s, QString(), u"王五"_s);       // no card at all
}
} // namespace

class SalesStatisticsTest : public QObject {
    Q_OBJECT
private slots:
    // Every statistics row, whatever grouping, type, dates and filter, drills down to
    // exactly the detail rows it counted: their totals are the row's.
    void drillDownListsWhatTheRowCounted_data()
    {
        QTest::addColumn<int>("grouping");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("dated");
        QTest::addColumn<QString>("party");
        QTest::addColumn<int>("rows");
        QTest::newRow("ungrouped") << 0 << 0 << false << QString() << 3;
        QTest::newRow("by member") << 1 << 0 << false << QString() << 4;
        QTest::newRow("by member, last week") << 1 << 0 << true << QString() << 4;
        QTest::newRow("by handler, returns") << 2 << 2 << false << QString() << 1;
        QTest::newRow("by handler, sales") << 2 << 1 << false << QString() << 4;
        // The filter 8'0 contains a quote and must match only member 88'01, a single row.
        QTest::newRow("member with a quote") << 1 << 0 << false << u"8'0"_s << 1;
    }
    void drillDownListsWhatTheRowCounted()
    {
        QFETCH(int, grouping);
        QFETCH(int, type);
        QFETCH(bool, dated);
        QFETCH(QString, party);
        QFETCH(int, rows);
        Shop s;
        seedSales(s);
        s.main->salesStatisticsAction->trigger();
        QVERIFY(salesStatisticsWindow);
        s.statistics(grouping, type, dated, party);
        // 统计完毕！ is the last message once a run completes.
        QCOMPARE(s.msgs.last(), u"统计完毕！"_s);
        Dataset *t = s.db.dm()->salesStatistics;
        QCOMPARE(t->recordCount(), rows);
        // The fenzu column is hidden only for ungrouped runs. When grouped, its title names the
        // grouping.
        QCOMPARE(salesStatisticsWindow->grid->isColumnHidden(salesStatisticsWindow->grid->columnOf(u"fenzu"_s)), grouping == 0);
        if (grouping)
            QCOMPARE(salesStatisticsWindow->grid->columns().value(salesStatisticsWindow->grid->columnOf(u"fenzu"_s)).title,
                     grouping == 1 ? u"会员卡号"_s : u"经办人"_s);
        Decimal total;
        for (int r = 0; r < rows; ++r) {
            t->setCurrentIndex(r);
            const QString zsl = t->text(u"zsl"_s), zje = t->text(u"zje"_s), zcb = t->text(u"zcb"_s);
            total += t->dec(u"zje"_s);
            // Drilling down opens the detail window on the current row. Its quantity, amount and
            // cost panels must equal the row's zsl, zje and zcb, and summing the listed rows' sl
            // again must give zsl.
            salesStatisticsWindow->detailButton->click();
            QVERIFY(salesDetailWindow);
            QCOMPARE(salesDetailWindow->panelText(2), zsl);
            QCOMPARE(salesDetailWindow->panelText(4), zje);
            QCOMPARE(salesDetailWindow->panelText(5), zcb);
            const QList<Decimal> back = Sums::ofRows(*s.db.dm()->salesDetails, {u"sl"_s});
            QCOMPARE(back[0].toString(), zsl);
        }
        // The statistics window's panel 3 holds the sum of zje over all rows.
        QCOMPARE(salesStatisticsWindow->panelText(3), total.toString());
    }

    // Statistics rows come in key order within each group, however the rows were entered,
    // and blank filters leave out rows without a member or a handler, for every grouping.
    void rowsInKeyOrder_data()
    {
        QTest::addColumn<int>("grouping");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("ungrouped") << 0 << QStringList{u"|A|a|x|9"_s, u"|A|a|y|3"_s, u"|A|b|x|2"_s, u"|B|a|x|1"_s};
        QTest::newRow("by member") << 1 << QStringList{u"m1|A|a|x|4"_s, u"m1|A|b|x|2"_s, u"m2|A|a|x|5"_s,
                                                       u"m2|A|a|y|3"_s, u"m2|B|a|x|1"_s};
        QTest::newRow("by handler") << 2 << QStringList{u"h1|A|a|x|4"_s, u"h1|A|a|y|3"_s, u"h1|B|a|x|1"_s,
                                                        u"h2|A|a|x|5"_s, u"h2|A|b|x|2"_s};
    }
    void rowsInKeyOrder()
    {
        QFETCH(int, grouping);
        QFETCH(QStringList, rows);
        Shop s;
        // Each row is txm, ppgg, dw, member, handler, entered out of key order. The last two rows
        // lack a member or a handler.
        const char *seed[][5] = {{"B", "a", "x", "m2", "h1"}, {"A", "b", "x", "m1", "h2"}, {"A", "a", "y", "m2", "h1"},
                                 {"A", "a", "x", "m1", "h1"}, {"A", "a", "x", "m2", "h2"}, {"C", "a", "x", "", "h1"},
                                 {"C", "a", "x", "m1", ""}};
        // sl counts up 1 to 7, so each quantity tells which rows were merged. For example,
        // ungrouped A|a|x is 9, from rows 4 and 5.
        int sl = 0;
        for (const auto &r : seed)
            s.db.dm()->connection.exec(
                u"INSERT INTO xsfx (dh,rq,txm,ppgg,dw,sl,je,cbje,maoli,hybm,jsr) VALUES ('XS1',?,?,?,?,%1,%1,0,%1,"
                u"nullif(?,''),nullif(?,''))"_s.arg(++sl),
                {day(0), QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]),
                 QString::fromUtf8(r[3]), QString::fromUtf8(r[4])});
        s.main->salesStatisticsAction->trigger();
        QVERIFY(salesStatisticsWindow);
        // compute is called directly, without the dialog. A default LineFilter sets no dates and
        // no filters.
        salesStatisticsWindow->compute(LineFilter{}, Grouping(grouping));
        Dataset *t = s.db.dm()->salesStatistics;
        QStringList got;
        for (int r = 0; r < t->recordCount(); ++r) {
            t->setCurrentIndex(r);
            got << (grouping ? t->text(u"fenzu"_s) : QString()) + u'|' + t->text(u"txm"_s) + u'|' + t->text(u"ppgg"_s)
                       + u'|' + t->text(u"dw"_s) + u'|' + t->text(u"zsl"_s);
        }
        QCOMPARE(got, rows);
        // 1+2+3+4+5 = 15: rows 6 and 7, worth 13 together, are left out under every grouping.
        QCOMPARE(salesStatisticsWindow->panelText(2), u"15"_s);
    }

    // A result longer than a list reads at once is read as it is scrolled; its totals come
    // from the detail rows and are exactly what its rows add up to, for each grouping,
    // over the whole history and over a period, amounts that no binary fraction holds
    // and returns among them.
    void totalsOfALargeResult_data()
    {
        QTest::addColumn<int>("grouping");
        QTest::addColumn<bool>("dated");
        for (int g = 0; g < 3; ++g)
            for (bool dated : {false, true})
                QTest::addRow("grouping %d%s", g, dated ? ", last week" : "") << g << dated;
    }
    void totalsOfALargeResult()
    {
        QFETCH(int, grouping);
        QFETCH(bool, dated);
        Shop s;
        // exact holds, in order, the sums of sl, je, cbje and je − cbje, kept as Decimal.
        Decimal exact[4];
        {
            Transaction tx(s.db.dm()->connection);
            // 3000 rows in one transaction. Dates cycle over the last 20 days, and every ninth row
            // is a return with a negative amount. Codes K0000 to K0999 give 1000 goods keys. For
            // example, i = 123 gives sl 4, je 23.23 and cbje 0.3.
            for (int i = 0; i < 3000; ++i) {
                const int offset = -(i % 20);
                const QString sl = i % 9 == 0 ? u"-1"_s : QString::number(i % 4 + 1);
                const QString je = u"%1.%2"_s.arg(i % 9 == 0 ? -(i % 50) : i % 50).arg(i % 100, 2, 10, QChar(u'0'));
                const QString cbje = u"0.%1"_s.arg(i % 10);
                s.db.exec(u"INSERT INTO xsfx (dh,rq,txm,ppgg,dw,sl,je,cbje,maoli,hybm,jsr) VALUES "
                          u"('XS1',%1,%2,'品','个',%3,%4,%5,%4-%5,%6,%7)"_s
                              .arg(Sql::q(day(offset)), Sql::q(u"K%1"_s.arg(i % 1000, 4, 10, QChar(u'0'))), sl, je, cbje,
                                   Sql::q(i % 2 ? u"m1"_s : u"m2"_s), Sql::q(i % 3 ? u"h1"_s : u"h2"_s)));
                // For a dated run, only rows from the last 7 days count toward the expected
                // totals.
                if (!dated || offset >= -7) {
                    const Decimal v[4] = {Decimal::fromString(sl), Decimal::fromString(je), Decimal::fromString(cbje),
                                          Decimal::fromString(je) - Decimal::fromString(cbje)};
                    for (int k = 0; k < 4; ++k)
                        exact[k] += v[k];
                }
            }
            tx.commit();
        }
        s.main->salesStatisticsAction->trigger();
        QVERIFY(salesStatisticsWindow);
        LineFilter f;
        f.dated = dated;
        f.from = QDate::currentDate().addDays(-7);
        f.to = QDate::currentDate();
        salesStatisticsWindow->compute(f, Grouping(grouping));
        Dataset *t = s.db.dm()->salesStatistics;
        // Part of the result is still unread, yet the panels must already show the full totals, so
        // these cannot come from the fetched rows.
        QVERIFY(t->canFetchMore());   // not read whole for its totals
        // Summing every row of the result must give the same exact totals as the panels.
        const QList<Decimal> rows = Sums::ofRows(*t, {u"zsl"_s, u"zje"_s, u"zcb"_s, u"zmaoli"_s});
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(salesStatisticsWindow->panelText(2 + k), exact[k].toString());
            QCOMPARE(rows[k].toString(), exact[k].toString());
        }
    }

    // Someone other than the administrator never sees cost or margin: the detail list on
    // opening, after a query and after a drill-down, and the statistics.
    void costsOnlyForTheAdministrator_data()
    {
        QTest::addColumn<QString>("user");
        QTest::newRow("administrator") << QString::fromUtf16(Schema::AdminName);
        QTest::newRow("cashier") << u"收银员"_s;
    }
    void costsOnlyForTheAdministrator()
    {
        QFETCH(QString, user);
        // Shop(user) opens the fixture as that user. Only the name Schema::AdminName counts as
        // administrator here.
        const bool admin = user == QString::fromUtf16(Schema::AdminName);
        Shop s(user);
        seedSales(s);
        auto costsShown = [&](DbGrid *g, const QString &a, const QString &b) {
            return !g->isColumnHidden(g->columnOf(a)) && !g->isColumnHidden(g->columnOf(b));
        };
        SalesDetailWindow::openWindow();
        QCOMPARE(costsShown(salesDetailWindow->grid, u"cbje"_s, u"maoli"_s), admin);
        // On opening, panel 5 reads 10, which equals the cost of the five rows dated today (2 − 1
        // + 3 + 5 + 1).
        QCOMPARE(salesDetailWindow->panelText(5), admin ? u"10"_s : QString());
        // The query dialog is ended by Return in Edit3 with its other fields as they are. The
        // result is all seven seeded rows.
        s.modal.drivers.push_back([](QDialog *d) {
            auto *e = d->findChild<QLineEdit *>(u"Edit3"_s);
            e->setFocus();
            QTest::keyClick(e, Qt::Key_Return);
        });
        salesDetailWindow->queryButton->click();
        QCOMPARE(s.db.dm()->salesDetails->recordCount(), 7);
        QCOMPARE(salesDetailWindow->panelText(2), u"15"_s);
        // 180.9 is the margin of all rows: 195.9 in amounts less 15 in cost.
        QCOMPARE(salesDetailWindow->panelText(6), admin ? u"180.9"_s : QString());
        QCOMPARE(costsShown(salesDetailWindow->grid, u"cbje"_s, u"maoli"_s), admin);

        SalesStatisticsWindow::openWindow();
        QCOMPARE(costsShown(salesStatisticsWindow->grid, u"zcb"_s, u"zmaoli"_s), admin);
        s.statistics(0);
        QCOMPARE(costsShown(salesStatisticsWindow->grid, u"zcb"_s, u"zmaoli"_s), admin);
        QCOMPARE(salesStatisticsWindow->panelText(4), admin ? u"15"_s : QString());
        QCOMPARE(salesStatisticsWindow->panelText(5), admin ? u"180.9"_s : QString());
        // The cost column is forced visible first, so the drill-down must hide it again for a
        // non-administrator.
        salesDetailWindow->grid->setColumnVisible(u"cbje"_s, true);
        salesStatisticsWindow->detailButton->click();
        QCOMPARE(costsShown(salesDetailWindow->grid, u"cbje"_s, u"maoli"_s), admin);
        QCOMPARE(salesDetailWindow->panelText(5).isEmpty(), !admin);
    }

    // The dialog closes the last statistics (their totals stay); another grouping clears
    // the totals; the guards say "请先统计".
    void dialogAndGuards()
    {
        Shop s;
        seedSales(s);
        SalesStatisticsWindow::openWindow();
        QCOMPARE(salesStatisticsWindow->panelText(2), QString());
        // Before any run, each of the three buttons only shows the guard message.
        for (QToolButton *b : {salesStatisticsWindow->detailButton, salesStatisticsWindow->printButton, salesStatisticsWindow->exportButton}) {
            s.msgs.clear();
            b->click();
            QCOMPARE(s.msgs.texts(), QStringList{u"数据表未打开，请先统计！"_s});
        }
        s.statistics(0);
        QCOMPARE(salesStatisticsWindow->panelText(2), u"15"_s);
        // A driver that does nothing closes the dialog without computing. The table is closed, yet
        // the last totals stay.
        s.modal.drivers.push_back([](QDialog *) {});   // closed without computing
        salesStatisticsWindow->statisticsButton->click();
        QVERIFY(!s.db.dm()->salesStatistics->isOpen());
        QCOMPARE(salesStatisticsWindow->panelText(2), u"15"_s);
        // Checking the RB3 radio changes the grouping. Even without a new run, this clears the
        // totals and shows the fenzu column.
        s.modal.drivers.push_back([](QDialog *d) { d->findChild<QRadioButton *>(u"RB3"_s)->setChecked(true); });
        salesStatisticsWindow->statisticsButton->click();
        QCOMPARE(salesStatisticsWindow->panelText(2), QString());
        QVERIFY(!salesStatisticsWindow->grid->isColumnHidden(salesStatisticsWindow->grid->columnOf(u"fenzu"_s)));
        // Escape closes the window, and QTRY waits until its global pointer becomes null.
        QTest::keyClick(salesStatisticsWindow, Qt::Key_Escape);
        QTRY_VERIFY(!salesStatisticsWindow);
    }

    // Commission per handler: quantity × slt + amount × jet; returns reduce it; a key two
    // goods rows share counts once (the first row's factors); a blank factor is 0; a sale
    // whose key has no goods row earns nothing.
    void commission()
    {
        Shop s;
        // A key's first sp row sets its factors. The extra 6901 row with 9 and 9 comes later and
        // must be ignored. A NULL slt counts as 0.
        s.db.exec(u"UPDATE sp SET slt=1, jet=0.05 WHERE txm='6901'"_s);
        s.db.exec(u"UPDATE sp SET slt=NULL, jet=0.1, dw='个' WHERE txm='6902'"_s);
        s.db.exec(u"INSERT INTO sp (txm,ppgg,dw,slt,jet) VALUES ('6901','纯棉枕套','个',9,9)"_s);
        s.sale(0, u"6901"_s, u"纯棉枕套"_s, u"10"_s, u"200"_s, u"0"_s, u"王五"_s);
        s.sale(0, u"6901"_s, u"纯棉枕套"_s, u"4"_s, u"80"_s, u"0"_s, u"赵六"_s);
        s.sale(0, u"6901"_s, u"纯棉枕套"_s, u"-1"_s, u"-20"_s, u"0"_s, u"赵六"_s);
        s.sale(0, u"6902"_s, u"蚕丝被"_s, u"1"_s, u"50"_s, u"0"_s, u"赵六"_s);
        // No goods row exists for 9999, so 钱七 earns nothing and has no row in the result.
        s.sale(0, u"9999"_s, u"无此商品"_s, u"1"_s, u"50"_s, u"0"_s, u"钱七"_s);
        s.sale(-40, u"6901"_s, u"纯棉枕套"_s, u"1"_s, u"20"_s, u"0"_s, u"王五"_s);
        s.main->commissionAction->trigger();
        QVERIFY(commissionWindow);
        QCOMPARE(commissionWindow->panelText(2), u"0.00"_s);
        // With the date range on, the 40-day-old sale falls outside. Tracing the factors: 王五 earns
        // 10×1 + 200×0.05 = 10/10/20, and 赵六 earns (4−1+0) and (4−1+5), which is 3/8/11. The total
        // is 31.
        commissionWindow->dateRangeCheck->setChecked(true);
        commissionWindow->computeButton->click();
        QCOMPARE(s.msgs.last(), u"统计完毕！"_s);
        Dataset *c = s.db.dm()->commissions;
        QStringList rows;
        for (int r = 0; r < c->recordCount(); ++r) {
            c->setCurrentIndex(r);
            rows << c->text(u"yuangong"_s) + u' ' + c->text(u"sltc"_s) + u'/' + c->text(u"jetc"_s) + u'/' + c->text(u"ztc"_s);
        }
        QCOMPARE(rows, (QStringList{u"王五 10/10/20"_s, u"赵六 3/8/11"_s}));
        QCOMPARE(commissionWindow->panelText(4), u"31"_s);
        // A handler filter containing SQL text must match nothing and leave xsfx with all six
        // rows.
        commissionWindow->employeeEdit->setText(u"'; drop table xsfx; --"_s);
        commissionWindow->computeButton->click();
        QCOMPARE(c->recordCount(), 0);
        QCOMPARE(SalesFx::text(s.db, u"SELECT count(*) FROM xsfx"_s), u"6"_s);
    }

    // The sales and the goods are met in key order as the engine orders text, byte by
    // byte (capitals before small letters, Chinese after both, full-width signs after
    // Chinese, characters beyond the first 65,536 last): every sale of a key that has goods counts, whatever keys without goods
    // lie between, and only a key's first goods row prices it.
    void commissionOverKeysInEveryOrder()
    {
        Shop s;
        s.db.exec(u"DELETE FROM sp"_s);
        // Six priced keys with slt 1 and jet 0.1, each sale 1 × 10, so each sale earns 1 + 1 = 2.
        // The keys go from capitals to small letters, Chinese, full-width signs and a character
        // beyond the first 65,536.
        const QStringList priced = {u"B1"_s, u"a1"_s, u"b1"_s, u"中1"_s, u"！1"_s, u"\U00020000"_s};
        for (const QString &txm : priced)
            s.db.exec(u"INSERT INTO sp (txm,ppgg,dw,slt,jet) VALUES (%1,'品','个',1,0.1)"_s.arg(Sql::q(txm)));
        s.db.exec(u"INSERT INTO sp (txm,ppgg,dw,slt,jet) VALUES ('b1','品','个',9,9)"_s);    // a later row of a key
        // The key is txm, ppgg and dw together, so a1 with 另品 is a separate key whose factors are
        // 2 and 0.
        s.db.exec(u"INSERT INTO sp (txm,ppgg,dw,slt,jet) VALUES ('a1','另品','个',2,NULL)"_s);   // another name, another key
        for (const QString &txm : priced + QStringList{u"A1"_s, u"Z9"_s, u"a0"_s, u"中0"_s, u"！0"_s, u"\U00020001"_s})
            for (const QString &jsr : {u"甲"_s, u"乙"_s})
                s.sale(0, txm, u"品"_s, u"1"_s, u"10"_s, u"0"_s, jsr);
        // 乙 earns 6 + 3×2 = 12 by quantity and 6 + 0 = 6 by amount, 18 in all.
        s.sale(0, u"a1"_s, u"另品"_s, u"3"_s, u"30"_s, u"0"_s, u"乙"_s);
        // For 甲: a dw that matches no goods row and a NULL code earn nothing, and the B1 return
        // takes 1 + 1 off. That leaves 5/5/10, for a total of 28 together with 乙.
        s.db.exec(u"INSERT INTO xsfx (rq,txm,ppgg,dw,sl,je,jsr) VALUES (%1,'b1','品','件',5,50,'甲'),"
                  u"(%1,NULL,'品','个',5,50,'甲'),(%1,'B1','品','个',-1,-10,'甲')"_s.arg(Sql::q(day(0))));
        QStringList rows;
        for (const Commission::Row &r : Commission::compute(s.db.dm()->connection, QString(), false, {}, {}))
            rows << r.yuangong + u' ' + r.sltc.toString() + u'/' + r.jetc.toString() + u'/' + r.ztc.toString();
        QCOMPARE(rows, (QStringList{u"乙 12/6/18"_s, u"甲 5/5/10"_s}));
        // The list shows them as computed, and sorts them.
        s.main->commissionAction->trigger();
        commissionWindow->computeButton->click();
        Dataset *c = s.db.dm()->commissions;
        QCOMPARE(c->recordCount(), 2);
        QCOMPARE(c->text(u"yuangong"_s), u"乙"_s);
        QCOMPARE(commissionWindow->panelText(4), u"28"_s);
        // Sorting by ztc ascending puts 甲, with 10, ahead of 乙.
        c->sortBy(u"ztc ASC"_s);
        c->first();
        QCOMPARE(c->text(u"yuangong"_s) + c->text(u"ztc"_s), u"甲10"_s);
    }
};

ODV_TEST(SalesStatisticsTest)
#include "tst_salesstats.moc"
