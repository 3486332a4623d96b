/*
 * Tests the goods picker and its sales-counter variant against the three goods PickerFx seeds.
 * Typing into the name and code boxes narrows the goods dataset, a tree click lists one category,
 * and selecting either emits a picked goods row or appends a line to the current bill. Each test
 * builds its own fixture and picker. A modal dialog is driven by a lambda queued on
 * fx.modal.drivers before the button that opens it is clicked, and messages are read back from
 * fx.msgs. Bill registers itself in its constructor as the SalesLineSink the counter picker writes
 * to.
 */
#include "GoodsFixture.h"
#include "Picks.h"
#include "TestMain.h"
#include "masterdata/CategoryTree.h"
#include "masterdata/GoodsSearch.h"
#include "masterdata/SalesLineSink.h"
#include "masterdata/GoodsPicker.h"
#include "masterdata/CounterGoodsPicker.h"
#include "masterdata/GoodsDialog.h"
#include "ui/Conditions.h"
#include "ui/DbGrid.h"
#include "ui/PickerPanel.h"
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
// Seeds goods in entry order 6901, 6902, 7001; 6901 and 7001 share a category and a part of their
// name. Only 6902 gets the sixth argument, and the sales test expects it to keep its price of 30
// under a 0.8 discount and to be painted red.
struct PickerFx : GoodsFx {
    PickerFx()
    {
        // Both categories the goods name are inserted, so the category tree has these nodes to
        // click.
        db.exec(u"INSERT INTO lb (lb) VALUES ('床单'),('被套')"_s);
        // code, name, unit, category, jj 5, xj, kcjg 4.5 (see GoodsFx::goods)
        goods(u"6901"_s, u"全棉床单"_s, u"条"_s, u"床单"_s, u"12.35"_s);
        goods(u"6902"_s, u"O'Neil 被"_s, u"床"_s, u"被套"_s, u"30"_s, u"不打折"_s);
        goods(u"7001"_s, u"磨毛床单"_s, u"条"_s, u"床单"_s);
    }
    QTreeWidgetItem *node(CategoryTree *tree, const QString &caption)
    {
        // Takes the first exact match anywhere in the tree; value(0) yields nullptr when nothing
        // matches, so a wrong caption reaches click as null.
        return tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    }
    void click(CategoryTree *tree, const QString &caption)
    {
        // Sets the current item before emitting itemClicked, so the picker's handler sees the same
        // node whether it reads the signal's argument or the tree's current item.
        QTreeWidgetItem *n = node(tree, caption);
        tree->setCurrentItem(n);
        emit tree->itemClicked(n, 0);
    }
};

// The least a sales bill under entry offers the sales goods picker.
struct Bill : SalesLineSink {
    // Returned by billNumber; salesPickerAddsLinesToTheBill opens billLines on this same dh, so
    // the lines written under it are the ones refreshTotals sums.
    QString dh = u"XS202401010001"_s;
    // One means no member discount; the sales test lowers it to 0.8.
    Decimal zk = Decimal(1);
    QString dj = u"金卡"_s;
    // Running totals of sl, je and bcjf over the bill's lines, recomputed from scratch on each
    // refresh.
    Decimal E1, E2, bcjf;
    // Counts refreshTotals calls, one per line added.
    int refreshed = 0;
    // salesPickerNeedsAnOpenBill expects SalesLineSink::current() to be null again once a Bill
    // goes out of scope.
    Bill() { becomeCurrent(); }
    QString billNumber() const override { return dh; }
    Decimal memberDiscount() const override { return zk; }
    QString memberLevel() const override { return dj; }
    void refreshTotals() override
    {
        ++refreshed;
        // Reset first, so each refresh sums every row rather than adding to the last totals. For
        // three lines of sl 1, je 9.88 and bcjf 0.99, this gives 3, 29.64 and 2.97.
        E1 = E2 = bcjf = Decimal();
        Dataset *c = DM1->billLines;
        for (int r = 0; r < c->recordCount(); ++r) {
            E1 += Dataset::toDecimal(c->valueAt(r, c->fieldIndex(u"sl"_s)));
            E2 += Dataset::toDecimal(c->valueAt(r, c->fieldIndex(u"je"_s)));
            bcjf += Dataset::toDecimal(c->valueAt(r, c->fieldIndex(u"bcjf"_s)));
        }
    }
};
} // namespace

class GoodsPickerTest : public QObject {
    Q_OBJECT
private slots:
    void searchNarrowsAsYouType()
    {
        PickerFx fx;
        GoodsPicker picker;
        // Stale text set before show checks that showing clears it.
        picker.nameSearch->setText(u"stale"_s);
        picker.show();
        // Showing empties both boxes and lists every goods in entry order.
        QCOMPARE(picker.nameSearch->text(), QString());
        QCOMPARE(GoodsFx::shown(fx.dm()->goods, u"txm"_s), (QStringList{u"6901"_s, u"6902"_s, u"7001"_s}));
        // insert, keyClicks and setText each go through a different edit path; each must rerun the
        // search. Both boxes apply together, so 床 plus code 69 leaves only 6901.
        picker.nameSearch->insert(u"床"_s);   // as typed
        QCOMPARE(GoodsFx::shown(fx.dm()->goods, u"txm"_s), (QStringList{u"6901"_s, u"7001"_s}));
        QTest::keyClicks(picker.codeSearch, u"69"_s);
        QCOMPARE(GoodsFx::shown(fx.dm()->goods, u"txm"_s), QStringList{u"6901"_s});
        picker.nameSearch->setText(u"O'Neil"_s);
        QCOMPARE(GoodsFx::shown(fx.dm()->goods, u"txm"_s), QStringList{u"6902"_s});
        picker.nameSearch->clear();
        picker.codeSearch->clear();
        QCOMPARE(GoodsFx::shown(fx.dm()->goods, u"txm"_s), (QStringList{u"6901"_s, u"6902"_s, u"7001"_s}));

        // A tree click empties the boxes and lists the category without ordering.
        picker.nameSearch->setText(u"全棉"_s);
        fx.click(picker.categoryTree, u"床单"_s);
        QCOMPARE(picker.nameSearch->text(), QString());
        QCOMPARE(GoodsFx::shown(fx.dm()->goods, u"txm"_s), (QStringList{u"6901"_s, u"7001"_s}));
        // After a tree click, focus moves to the grid.
        QCOMPARE(picker.focusWidget(), picker.grid);
        // The root node lists every goods again.
        fx.click(picker.categoryTree, u"全部类别"_s);
        QCOMPARE(GoodsFx::shown(fx.dm()->goods, u"txm"_s), (QStringList{u"6901"_s, u"6902"_s, u"7001"_s}));
    }

    // A text held by many of the first goods is searched in entry order, stopping at the
    // first rows; a rarer one through the index. Both list exactly the goods that match,
    // in entry order, also past the first rows read.
    void searchesFindTheSameRowsEitherWay_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("common");
        // Of the 900 goods below, 740 are named 全棉床单 and 160 天丝被. That is what makes 棉 common and
        // 丝 rare.
        QTest::newRow("most goods") << u"棉"_s << true;
        QTest::newRow("a few late goods") << u"丝"_s << false;
        // Only i 777 ends in #0777; it is past 700 and not a multiple of 5, so it is a 天丝被.
        QTest::newRow("one goods") << u"#0777"_s << false;
        QTest::newRow("none") << u"麻"_s << false;
    }
    void searchesFindTheSameRowsEitherWay()
    {
        QFETCH(QString, text);
        QFETCH(bool, common);
        GoodsFx fx;
        {
            Transaction t(fx.dm()->connection);
            // Codes run from 6900000 to 6900899; one transaction keeps the 900 inserts together.
            for (int i = 0; i < 900; ++i)
                fx.db.exec(u"INSERT INTO sp (txm, ppgg, dw, lb) VALUES ('%1', '%2 #%3', '条', '床单')"_s
                               .arg(6900000 + i)
                               .arg(i % 5 == 0 || i < 700 ? u"全棉床单"_s : u"天丝被"_s)
                               .arg(i, 4, 10, QChar(u'0')));
            t.commit();
        }
        // The common flag comes from the same Conditions query the picker builds from the name
        // box.
        QCOMPARE(GoodsSearch::isCommon(Conditions().like(u"ppgg"_s, text).query({})), common);
        GoodsPicker picker;
        picker.show();
        picker.nameSearch->setText(text);
        // The expected ids come from a plain LIKE on sp. Both the scan path and the index path
        // must match it row for row.
        const QStringList want = fx.column(u"sp"_s, u"id"_s, u"WHERE ppgg like '%"_s + text + u"%'"_s);
        QCOMPARE(GoodsFx::shown(fx.dm()->goods, u"id"_s), want);
    }

    // Select hands the goods row over once, with both prices; an empty list refuses.
    void selectHandsTheGoodsOver()
    {
        PickerFx fx;
        GoodsPicker picker;
        Picks<PickedGoods> picks(&picker, &GoodsPicker::picked);
        picker.show();
        // A code nothing holds empties the list, so select must refuse and leave the picker open.
        picker.codeSearch->setText(u"no such code"_s);
        picker.xuan->click();
        QCOMPARE(fx.msgs.texts(), QStringList{u"没有商品可选择！"_s});
        QVERIFY(picker.isVisible());
        QVERIFY(picks.values.isEmpty());
        picker.codeSearch->clear();
        // Row 1 is 6902; Return on the focused grid selects like the button does.
        fx.dm()->goods->setCurrentIndex(1);
        picker.grid->setFocus();
        QTest::keyClick(picker.grid, Qt::Key_Return);
        QVERIFY(!picker.isVisible());
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        QCOMPARE(picks.values.size(), 1);
        const PickedGoods &g = picks.values[0];
        // The price handed over is the fixture's fixed jj of 5, not the 30 given as xj; cost is
        // kcjg 4.5.
        QCOMPARE((QStringList{g.code, g.name, g.unit, g.price, g.cost}),
                 (QStringList{u"6902"_s, u"O'Neil 被"_s, u"床"_s, u"5"_s, u"4.5"_s}));
        // The goods list's dataset stays open.
        QVERIFY(fx.dm()->goods->isOpen());
    }

    void columnsByPositionAndAddingGoods()
    {
        PickerFx fx;
        GoodsPicker picker;
        // Hiding by position before show still holds after show; column 4 is jj, and column 5
        // stays shown.
        picker.setColumnVisible(4, false);
        picker.show();
        QCOMPARE(picker.grid->columns().at(4).field, u"jj"_s);
        QVERIFY(picker.grid->isColumnHidden(4));
        QVERIFY(!picker.grid->isColumnHidden(5));
        // Queued before xin is clicked, since the goods dialog runs modally and only a queued
        // driver can fill and save it.
        fx.modal.drivers.push_back([](QDialog *d) {
            auto *e = qobject_cast<GoodsDialog *>(d);
            QCOMPARE(e->windowTitle(), u"新增商品资料"_s);
            e->categoryEdit->setText(u"床单"_s);
            e->nameEdit->setText(u"新床单"_s);
            e->unitEdit->setText(u"条"_s);
            e->saveButton->click();
        });
        picker.xin->click();
        // The saved goods appears as a fourth row and becomes the dataset's current row.
        QCOMPARE(picker.grid->model()->rowCount(), 4);
        QCOMPARE(fx.dm()->goods->text(u"ppgg"_s), u"新床单"_s);
    }

    void salesPickerAddsLinesToTheBill()
    {
        PickerFx fx;
        // Opens the lines of the bill Bill reports, so the new lines appear in billLines for
        // refreshTotals.
        fx.dm()->billLines->reopen(u"SELECT * FROM xsglc WHERE dh='XS202401010001' AND bj='dz'"_s);
        Bill bill;
        bill.zk = Decimal::fromString(u"0.8"_s);
        Shown<CounterGoodsPicker> picker(new CounterGoodsPicker);
        // counterGoodsPicker tracks the open counter picker; the end of this test expects it to
        // clear once the picker is deleted.
        QCOMPARE(counterGoodsPicker.data(), picker.get());
        QCOMPARE(picker->grid->model()->rowCount(), 3);
        // Discountable goods at 12.35 with 0.8: 9.88; three selections, three lines.
        for (int i = 0; i < 3; ++i)
            picker->xuan->click();
        // Unlike GoodsPicker, the counter picker stays open after each selection.
        QVERIFY(picker->isVisible());
        QCOMPARE(fx.column(u"xsglc"_s, u"jg"_s), (QStringList{u"9.88"_s, u"9.88"_s, u"9.88"_s}));
        QCOMPARE(bill.E1.toString(), u"3"_s);
        QCOMPARE(bill.E2.toString(), u"29.64"_s);
        QCOMPARE(bill.bcjf.toString(), u"2.97"_s);   // 3 x (9.88 x 0.1 = 0.988 -> 0.99)
        QCOMPARE(bill.refreshed, 3);
        const auto line = fx.dm()->connection.rows(u"SELECT dh,bj,txm,ppgg,dw,zkbj,sl,yjg,zk,jg,je,jfjs,bcjf,cbjg,cbje,maoli "
                                               u"FROM xsglc ORDER BY id LIMIT 1"_s)[0];
        QStringList texts;
        for (const QVariant &v : line)
            texts << Dataset::toText(v);
        // yjg 12.35 × zk 0.8 gives jg 9.88. The cost is 4.5, so cbje is 4.5 for one unit and maoli
        // is 9.88 − 4.5 = 5.38.
        QCOMPARE(texts, (QStringList{u"XS202401010001"_s, u"dz"_s, u"6901"_s, u"全棉床单"_s, u"条"_s, u"打折"_s, u"1"_s,
                                     u"12.35"_s, u"0.8"_s, u"9.88"_s, u"9.88"_s, u"0.1"_s, u"0.99"_s, u"4.5"_s,
                                     u"4.5"_s, u"5.38"_s}));

        // Goods never discounted keep their price; the walk-in customer earns nothing.
        bill.dj = u"无卡顾客"_s;
        // Row 1 is 6902. The walk-in level makes its bcjf 0, and it keeps jg 30 although zk is
        // still 0.8.
        fx.dm()->goods->setCurrentIndex(1);
        picker->grid->setFocus();
        QTest::keyClick(picker->grid, Qt::Key_Return);
        QCOMPARE(fx.value(u"SELECT jg FROM xsglc WHERE txm='6902'"_s), u"30"_s);
        QCOMPARE(fx.value(u"SELECT bcjf FROM xsglc WHERE txm='6902'"_s), u"0"_s);
        // The fourth line brings sl's total from 3 to 4.
        QCOMPARE(bill.E1.toString(), u"4"_s);
        // The not-discounted row is red.
        QCOMPARE(picker->grid->model()->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        // Nothing in this test raised a message.
        QVERIFY(fx.msgs.shown.empty());

        // Closing keeps the goods dataset open and clears the reference.
        QTest::keyClick(picker->nameSearch, Qt::Key_Escape);
        // Escape closes the picker, which is then deleted later. counterGoodsPicker reads null
        // only after the deferred delete has run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!counterGoodsPicker);
        QVERIFY(fx.dm()->goods->isOpen());
    }

    void salesPickerNeedsAnOpenBill()
    {
        PickerFx fx;
        // With no Bill alive there is no current sink, so select refuses before it writes any
        // line.
        fx.dm()->billLines->reopen(u"SELECT * FROM xsglc"_s);
        Shown<CounterGoodsPicker> picker(new CounterGoodsPicker);
        picker->xuan->click();
        QCOMPARE(fx.msgs.texts(), QStringList{u"请先打开销售单！"_s});
        QCOMPARE(fx.count(u"xsglc"_s), 0);
        {
            // With a bill current but the list empty, the empty-list refusal is shown instead.
            Bill bill;
            picker->codeSearch->setText(u"none"_s);
            picker->xuan->click();
            QCOMPARE(fx.msgs.last(), u"没有商品可选择！"_s);
        }
        // The bill was destroyed at the end of the block, and no current sink remains.
        QVERIFY(!SalesLineSink::current());
        QCOMPARE(fx.count(u"xsglc"_s), 0);
    }
};

ODV_TEST(GoodsPickerTest)
#include "tst_goodspicker.moc"
