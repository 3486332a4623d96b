/*
 * Checks the purchase statistics window against five fixed purchase rows: the query dialog's
 * grouping, type and date filters, the per-row totals, red negatives, the print layout and the
 * drill-down into the purchase list. purchases dates its rows relative to today, so the date
 * filter is checked without fixed dates. rows flattens the statistics dataset into sorted strings,
 * so row order does not matter. Each statistics run queues a driver on fx.modal.drivers before
 * statisticsButton is clicked, because the query dialog runs modally inside that click. The
 * drill-down reads the purchase list window that detailButton opens and the purchases dataset
 * behind it.
 */
#include "ExchangeFixture.h"
#include "TestMain.h"
#include "print/ListLayout.h"
#include "print/ReportItem.h"
#include "stock/PurchaseListWindow.h"
#include "stock/PurchaseStatisticsWindow.h"
#include "stock/PurchaseStatisticsQueryDialog.h"
#include "ui/DbGrid.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// Today minus back days, in the yyyy-MM-dd form the windows show; day(30) is the date 30 days ago.
QString day(int back) { return QDate::currentDate().addDays(-back).toString(u"yyyy-MM-dd"_s); }

// Purchases of 枕头 from two suppliers by two handlers, and of 被子 one old purchase and a
// return of more than that.
void purchases(ExchangeFx &fx)
{
    // The rows fall at 0, 5 and 40 days back, so a 30-day range drops only the old 被子 purchase;
    // the -3 return outweighs that single unit, so G2 stays negative whether or not the dates are
    // limited.
    fx.db.exec(u"INSERT INTO cgfx (shbj, rq, ghs, jsr, txm, ppgg, dw, jg, sl, je) VALUES "
               "('已审核', '%1', '甲厂', '李四', 'G1', '枕头', '个', 10, 10, 100), "
               "('已审核', '%2', '甲厂', '王五', 'G1', '枕头', '个', 10, 5, 50), "
               "('已审核', '%1', '乙''厂', '李四', 'G1', '枕头', '个', 12, 2, 24), "
               "('已审核', '%3', '甲厂', '李四', 'G2', '被子', '条', 200, 1, 200), "
               "('已审核', '%1', '甲厂', '李四', 'G2', '被子', '条', 200, -3, -600)"_s
                   .arg(day(0), day(5), day(40)));
}

// The statistics rows as "fenzu|txm|zsl|zje", sorted.
QStringList rows(Dataset *ds, bool grouped)
{
    // The grouped form puts fenzu first; sorting makes the comparison independent of the order the
    // statistics query returns.
    QStringList out;
    for (int r = 0; r < ds->recordCount(); ++r) {
        auto f = [&](const char *name) { return Dataset::toText(ds->valueAt(r, ds->fieldIndex(QLatin1String(name)))); };
        out << (grouped ? f("fenzu") + u'|' : QString()) + f("txm") + u'|' + f("zsl") + u'|' + f("zje");
    }
    out.sort();
    return out;
}

// True when the row's first cell is drawn in red, which the tests expect exactly for negative
// quantities.
bool red(DbGrid *g, int row)
{
    return g->model()->index(row, 0).data(Qt::ForegroundRole).value<QColor>() == QColor(Qt::red);
}

// Opens the window through its static entry point and returns the global pointer that call fills.
PurchaseStatisticsWindow *openStatistics()
{
    PurchaseStatisticsWindow::openWindow();
    return purchaseStatisticsWindow.data();
}
} // namespace

class PurchaseStatsTest : public QObject {
    Q_OBJECT
private slots:
    // By supplier within the ticked dates: one row per supplier and goods, the return
    // bringing 被子 below 0 in red; the totals are those of the rows.
    void bySupplierWithinDates()
    {
        ExchangeFx fx;
        purchases(fx);
        Shown<PurchaseStatisticsWindow> w(openStatistics());
        // Before any statistics are run, both totals read 0 and the grouping column is hidden.
        QCOMPARE(w->panelText(2), u"0"_s);
        QCOMPARE(w->panelText(3), u"0"_s);
        QVERIFY(w->grid->isColumnHidden(w->grid->columnOf(u"fenzu"_s)));

        fx.modal.drivers.push_back([&](QDialog *p) {
            auto *d = qobject_cast<PurchaseStatisticsQueryDialog *>(p);
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), u"按条件统计"_s);
            QCOMPARE(d->byPartyRadio->text(), u"厂商分组统计"_s);
            QCOMPARE(d->kindCombo->itemText(1), u"进货"_s);
            // By supplier, all types, from 30 days ago to today: the 40-day-old 被子 purchase drops
            // out.
            d->byPartyRadio->setChecked(true);
            d->dateCheck->setChecked(true);
            d->fromDate->setDate(QDate::currentDate().addDays(-30));
            d->queryButton->click();
        });
        w->statisticsButton->click();
        QCOMPARE(fx.msgs.last(), u"统计完毕！"_s);
        Dataset *ds = fx.dm()->purchaseStatistics;
        // G1 at 甲厂 adds 10 + 5 = 15 for 150; G2 keeps only today's return of -3 for -600.
        QCOMPARE(rows(ds, true), (QStringList{u"乙'厂|G1|2|24"_s, u"甲厂|G1|15|150"_s, u"甲厂|G2|-3|-600"_s}));
        // Panel 2 sums the quantities 2 + 15 - 3 = 14, and panel 3 sums the amounts 24 + 150 - 600
        // = -426.
        QCOMPARE(w->panelText(2), u"14"_s);
        QCOMPARE(w->panelText(3), u"-426"_s);
        // The window shows the chosen range, which ends today.
        QCOMPARE(w->rq1->text(), day(30));
        QCOMPARE(w->rq2->text(), day(0));
        const int fenzu = w->grid->columnOf(u"fenzu"_s);
        QVERIFY(!w->grid->isColumnHidden(fenzu));
        QCOMPARE(w->grid->model()->headerData(fenzu, Qt::Horizontal).toString(), u"厂商"_s);
        // Each row is red exactly when its quantity is negative, checked row by row against the
        // dataset.
        for (int r = 0; r < ds->recordCount(); ++r)
            QCOMPARE(red(w->grid, r), Dataset::toDecimal(ds->valueAt(r, ds->fieldIndex(u"zsl"_s))).isNegative());

        // The print: its title, the grouping heading and the totals of the window.
        createListLayouts();
        QString title, heading, e1, e2;
        fx.modal.drivers.push_back([&](QDialog *) {
            title = purchaseStatisticsLayout->QRLdw->text();
            heading = purchaseStatisticsLayout->element(u"QRL6"_s)->text();
            e1 = purchaseStatisticsLayout->e1->text();
            e2 = purchaseStatisticsLayout->e2->text();
        });
        // The print carries the same totals as panels 2 and 3 and names the grouping in its
        // heading.
        w->printButton->click();
        QCOMPARE(title, fx.val(u"SELECT mcdy FROM danwei"_s) + u"采购统计表"_s);
        QCOMPARE(heading, u"厂商"_s);
        QCOMPARE(e1, u"14"_s);
        QCOMPARE(e2, u"-426"_s);
    }

    // Returns only, by handler, over the whole history; choosing another grouping empties
    // the window until the statistics run again.
    void returnsByHandlerAndRegrouping()
    {
        ExchangeFx fx;
        purchases(fx);
        Shown<PurchaseStatisticsWindow> w(openStatistics());
        fx.modal.drivers.push_back([&](QDialog *p) {
            auto *d = qobject_cast<PurchaseStatisticsQueryDialog *>(p);
            // Returns only, grouped by handler, with no date range: only 李四's -3 return of G2 is
            // left.
            d->byHandlerRadio->setChecked(true);
            d->kindCombo->setCurrentIndex(2);   // 退货
            d->queryButton->click();
        });
        w->statisticsButton->click();
        QCOMPARE(rows(fx.dm()->purchaseStatistics, true), (QStringList{u"李四|G2|-3|-600"_s}));
        const int fenzu = w->grid->columnOf(u"fenzu"_s);
        // The grouping column's header follows the chosen grouping.
        QCOMPARE(w->grid->model()->headerData(fenzu, Qt::Horizontal).toString(), u"经办人"_s);
        QCOMPARE(w->panelText(3), u"-600"_s);
        QVERIFY(red(w->grid, 0));

        // Filters are text: a quote finds its supplier, a statement in a box finds nothing.
        auto bySupplierText = [&](const QString &text) {
            // Only the supplier text is set; the result is read without fenzu.
            fx.modal.drivers.push_back([=](QDialog *p) {
                auto *d = qobject_cast<PurchaseStatisticsQueryDialog *>(p);
                d->partyEdit->setText(text);
                d->queryButton->click();
            });
            w->statisticsButton->click();
            return rows(fx.dm()->purchaseStatistics, false);
        };
        // The quote in 乙' matches 乙'厂 as text, which yields its single G1 purchase: 2 for 24.
        QCOMPARE(bySupplierText(u"乙'"_s), QStringList{u"G1|2|24"_s});
        // The statement matches nothing, and the next check shows all five purchase rows still
        // there.
        QCOMPARE(bySupplierText(u"'; drop table cgfx; --"_s), QStringList());
        QCOMPARE(fx.val(u"SELECT count(*) FROM cgfx"_s), u"5"_s);

        // Choosing another grouping and cancelling closes the statistics dataset, zeroes the
        // totals and hides the grouping column, so detail has nothing to open.
        fx.modal.drivers.push_back([&](QDialog *p) {
            auto *d = qobject_cast<PurchaseStatisticsQueryDialog *>(p);
            d->byHandlerRadio->setChecked(true);
            d->ungroupedRadio->setChecked(true);
            d->reject();
        });
        w->statisticsButton->click();
        QVERIFY(!fx.dm()->purchaseStatistics->isOpen());
        QCOMPARE(w->panelText(2), u"0"_s);
        QCOMPARE(w->panelText(3), u"0"_s);
        QVERIFY(w->grid->isColumnHidden(fenzu));
        fx.msgs.clear();
        w->detailButton->click();
        QCOMPARE(fx.msgs.last(), u"数据表未打开，请先统计！"_s);
    }
    // The drill-down lists exactly the purchases a statistics row counted (its supplier,
    // goods, dates and type), with their totals; a quote in the supplier stays text.
    void drillListsTheRowsCounted()
    {
        ExchangeFx fx;
        purchases(fx);
        Shown<PurchaseStatisticsWindow> w(openStatistics());
        // grouping 1 is by supplier, 2 by handler, and any other value ungrouped; type is the kind
        // combo's index; dated turns the 30-day range on.
        auto run = [&](int grouping, int type, bool dated) {
            fx.modal.drivers.push_back([=](QDialog *p) {
                auto *d = qobject_cast<PurchaseStatisticsQueryDialog *>(p);
                (grouping == 1 ? d->byPartyRadio : grouping == 2 ? d->byHandlerRadio : d->ungroupedRadio)->setChecked(true);
                d->kindCombo->setCurrentIndex(type);
                d->dateCheck->setChecked(dated);
                d->fromDate->setDate(QDate::currentDate().addDays(-30));
                d->queryButton->click();
            });
            w->statisticsButton->click();
        };
        // Makes current the first row matching txm, and also fenzu unless it is null, then drills
        // down and lists the purchases shown as ghs|sl; if no row matches, the last row stays
        // current.
        auto drill = [&](const QString &fenzu, const QString &txm) {
            Dataset *ds = fx.dm()->purchaseStatistics;
            for (int r = 0; r < ds->recordCount(); ++r) {
                ds->setCurrentIndex(r);
                if (ds->text(u"txm"_s) == txm && (fenzu.isNull() || ds->text(u"fenzu"_s) == fenzu))
                    break;
            }
            w->detailButton->click();
            QStringList out;
            // A sentinel entry makes a missing purchase list fail the comparison instead of
            // dereferencing a null window.
            if (!purchaseListWindow)
                return QStringList{u"no purchase list"_s};
            Dataset *l = fx.dm()->purchases;
            for (int r = 0; r < l->recordCount(); ++r)
                out << Dataset::toText(l->valueAt(r, l->fieldIndex(u"ghs"_s))) + u'|'
                           + Dataset::toText(l->valueAt(r, l->fieldIndex(u"sl"_s)));
            return out;
        };
        run(1, 0, true);
        // By supplier, all types, last 30 days: 甲厂's G1 drills down to its two purchases, 10 and
        // 5.
        QCOMPARE(drill(u"甲厂"_s, u"G1"_s), (QStringList{u"甲厂|10"_s, u"甲厂|5"_s}));
        // The window the first drill opened; the later drills are checked through this same
        // pointer.
        Shown<PurchaseListWindow> list(purchaseListWindow.data());
        // The list's totals match the statistics row: quantity 15, amount 150.
        QCOMPARE(list->panelText(2), u"15"_s);
        QCOMPARE(list->panelText(4), u"150"_s);
        QCOMPARE(drill(u"甲厂"_s, u"G2"_s), QStringList{u"甲厂|-3"_s});   // not the older purchase
        QCOMPARE(drill(u"乙'厂"_s, u"G1"_s), QStringList{u"乙'厂|2"_s});

        run(2, 2, false);   // returns by handler, whole history
        // The handler grouping drills down by 李四 and lists the return under its supplier, for a
        // total of -600.
        QCOMPARE(drill(u"李四"_s, u"G2"_s), QStringList{u"甲厂|-3"_s});
        QCOMPARE(list->panelText(4), u"-600"_s);
        run(0, 1, false);   // purchases only, no grouping
        // Purchases only, without dates: the single G2 purchase of 1 from 40 days back, and not
        // the return.
        QCOMPARE(drill(QString(), u"G2"_s), QStringList{u"甲厂|1"_s});
        QCOMPARE(list->panelText(2), u"1"_s);
    }
};

ODV_TEST(PurchaseStatsTest)
#include "tst_purchasestats.moc"
