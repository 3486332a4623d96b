/*
 * Checks the goods list window against a small or a large sp table. The checks cover its grid
 * columns and colouring, the category tree filter, the guards on empty data, deleting, discount
 * flags, the entry, query, print and picture dialogs it opens, and closing. ListFx seeds four
 * goods in three categories, one holding a quote. Tests open GoodsListWindow through Shown and
 * drive it by buttons, actions, signals, key clicks and queued modal drivers. They then read the
 * dataset, the status panels, the grid model and the table. StockView stands in for the stock
 * list, so GoodsQueryDialog can also be tested in its stock mode.
 */
#include "GoodsFixture.h"
#include "TestMain.h"
#include "admin/logic/Session.h"
#include "app/MainWindow.h"
#include "masterdata/CategoryTree.h"
#include "masterdata/GoodsQueryDialog.h"
#include "masterdata/GoodsListWindow.h"
#include "masterdata/GoodsDialog.h"
#include "masterdata/GoodsPictureViewer.h"
#include "print/ListLayout.h"
#include "print/ReportItem.h"
#include "ui/DbGrid.h"
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// The goods list on a few goods in three categories (one with a quote in its name).
struct ListFx : GoodsFx {
    ListFx()
    {
        // The doubled quote writes the single category Kid's.
        db.exec(u"INSERT INTO lb (lb) VALUES ('床单'),('Kid''s'),('被套')"_s);
        // Goods 1 and 4 fall under 床单, 2 under Kid's and 3 under 被套. Goods 2 also gets 30 and the
        // 不打折 flag.
        goods(u"1"_s, u"全棉床单"_s, u"条"_s, u"床单"_s);
        goods(u"2"_s, u"Kid's 被"_s, u"床"_s, u"Kid's"_s, u"30"_s, u"不打折"_s);
        goods(u"3"_s, u"蚕丝被"_s, u"床"_s, u"被套"_s);
        goods(u"4"_s, u"床单 1.8"_s, u"条"_s, u"床单"_s);
    }
    // Searches all tree levels for an exact caption. value(0) gives null when nothing matches,
    // which tests use to check absence.
    QTreeWidgetItem *node(GoodsListWindow *w, const QString &caption)
    {
        auto items = w->categoryTree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        return items.value(0);
    }
    void click(GoodsListWindow *w, QTreeWidgetItem *item)
    {
        w->categoryTree->setCurrentItem(item);
        emit w->categoryTree->itemClicked(item, 0);
    }
};

// A list window standing in for the stock view (its status bar has five panels).
class StockView : public ListWindow {
public:
    // Panels 0 and 2 take the first two captions. Panels 2 and 4 have empty captions, and the
    // stock query writes its quantity and amount totals there.
    StockView() : ListWindow(u"TFkcfx1"_s, u"当前库存"_s, DM1->stockView, DM1->stockViewModel)
    {
        setStatusPanels({u"记录数："_s, u"数量："_s, QString(), u"金额："_s, QString()});
    }
};
} // namespace

class GoodsListTest : public QObject {
    Q_OBJECT
private slots:
    // Opening registers the window in goodsListWindow, loads every goods, shows the row count in
    // panel 1 and builds the tree under one root.
    void opensOnAllGoodsWithItsTree()
    {
        ListFx fx;
        Shown<GoodsListWindow> w(new GoodsListWindow);
        QCOMPARE(goodsListWindow.data(), w.get());
        QCOMPARE(GoodsFx::shown(fx.dm()->goods, u"txm"_s), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
        QCOMPARE(w->panelText(0), u"记录数："_s);
        QCOMPARE(w->panelText(1), u"4"_s);
        QCOMPARE(w->categoryTree->topLevelItemCount(), 1);
        QTreeWidgetItem *root = w->categoryTree->topLevelItem(0);
        QCOMPARE(root->text(0), u"全部类别"_s);
        QStringList children;
        for (int i = 0; i < root->childCount(); ++i)
            children << root->child(i)->text(0);
        // The categories appear in the order they were inserted in ListFx.
        QCOMPARE(children, (QStringList{u"床单"_s, u"Kid's"_s, u"被套"_s}));
        // Each title stands over its own column's values (the second row: Kid's).
        QAbstractItemModel *m = w->grid->model();
        const QList<std::pair<QString, QString>> under = {{u"编码"_s, u"2"_s},     {u"商品名称"_s, u"Kid's 被"_s},
                                                          {u"单位"_s, u"床"_s},     {u"销售单价"_s, u"30"_s},
                                                          {u"打折标记"_s, u"不打折"_s}, {u"类别"_s, u"Kid's"_s}};
        // Finds each column by its header title; on a repeated title the last column wins. Model
        // row 1 is goods 2.
        for (const auto &[title, value] : under) {
            int col = -1;
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->headerData(c, Qt::Horizontal).toString() == title)
                    col = c;
            QVERIFY2(col >= 0, qPrintable(title));
            QCOMPARE(m->index(1, col).data().toString(), value);
        }
        // "不打折" rows are red in every column, the others are not.
        for (int c = 0; c < m->columnCount(); ++c) {
            QCOMPARE(m->index(1, c).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
            QVERIFY(!m->index(0, c).data(Qt::ForegroundRole).isValid());
        }
        // Categories added while the window is open appear only in a new window.
        fx.db.exec(u"INSERT INTO lb (lb) VALUES ('毛巾')"_s);
        QVERIFY(!fx.node(w.get(), u"毛巾"_s));
    }

    // A value stored beyond the amounts' range (by an older program) leaves the list
    // readable: every row shows, the wrong field empty, a box says which row it is, no
    // rule reckons with it, and modifying the row writes a right value over it.
    void amountStoredBeyondTheRange()
    {
        ListFx fx;
        // Stores a kcje beyond the amounts' range on goods 3, which is row 3 in id order.
        fx.db.exec(u"UPDATE sp SET kcje=922337203685477.5296 WHERE txm='3'"_s);
        Shown<GoodsListWindow> w(new GoodsListWindow);
        // The box comes after the window opens, so QTRY polls the event loop until it appears. The
        // text names the row by its 1-based number and its code.
        QTRY_COMPARE(fx.msgs.texts(), QStringList{u"以下数值"_s + Decimal::rangeText()
                                                  + u"，无法显示，请修改：\n第3行（编码：3）的“库存金额”"_s});
        QCOMPARE(GoodsFx::shown(fx.dm()->goods, u"txm"_s), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
        QAbstractItemModel *m = w->grid->model();
        const int kcje = w->grid->columnOf(u"kcje"_s);
        // Only the bad cell is empty; the rest of the row and the next row's kcje show normally.
        QCOMPARE(m->index(2, kcje).data().toString(), QString());
        QCOMPARE(m->index(2, 1).data().toString(), u"蚕丝被"_s);
        QCOMPARE(m->index(3, kcje).data().toString(), fx.value(u"SELECT kcje FROM sp WHERE txm='4'"_s));
        Dataset *sp = fx.dm()->goods;
        sp->setCurrentIndex(2);
        try {
            // Reading the bad field throws DecimalError, naming the row and the column. QFAIL
            // catches a read that does not throw.
            sp->dec(u"kcje"_s);
            QFAIL("read");
        } catch (const DecimalError &e) {
            QCOMPARE(e.message(), u"第3行的“kcje”"_s + Decimal::rangeText() + u"，请先修改该行！"_s);
        }

        fx.msgs.clear();
        // The driver answers the modify dialog with stock 3 and cost 20. The save writes 3 × 20 =
        // 60 over the bad value.
        fx.modal.drivers.push_back([](QDialog *d) {
            auto *e = qobject_cast<GoodsDialog *>(d);
            e->stockEdit->setText(u"3"_s);
            e->unitCostEdit->setText(u"20"_s);
            e->saveButton->click();
        });
        w->modifyButton->click();
        QCOMPARE(fx.value(u"SELECT kcje FROM sp WHERE txm='3'"_s), u"60"_s);
        // processEvents lets any delayed box appear before the check that none came.
        sp->reopen({u"SELECT * FROM sp"_s, u"order by id"_s});   // read again: nothing to tell
        QCoreApplication::processEvents();
        QVERIFY2(fx.msgs.shown.empty(), qPrintable(fx.msgs.texts().join(u'|')));
    }

    // The count panel comes from a count query, not from the rows loaded so far. The dataset can
    // still fetch more rows while the grid holds fewer than 1000.
    void largeCatalogueIsCountedWithoutReadingItAll()
    {
        GoodsFx fx;
        {
            // One transaction for 1000 inserts; goods i has code i, and odd i fall under 床单.
            Transaction t(fx.dm()->connection);
            for (int i = 0; i < 1000; ++i)
                fx.goods(QString::number(i), u"G%1"_s.arg(i), u"件"_s, i % 2 ? u"床单"_s : u"被套"_s);
            t.commit();
        }
        Shown<GoodsListWindow> w(new GoodsListWindow);
        QCOMPARE(w->panelText(1), u"1000"_s);
        QVERIFY(fx.dm()->goods->canFetchMore());
        QVERIFY(w->grid->model()->rowCount() < 1000);
        // Deleting reads the rest first and counts what is left.
        fx.dm()->goods->setCurrentIndex(5);
        // Deleting loads every remaining row, so the grid then matches the table's 999.
        w->deleteButton->click();
        QCOMPARE(w->panelText(1), u"999"_s);
        QCOMPARE(w->grid->model()->rowCount(), 999);
        QCOMPARE(fx.count(u"sp"_s), 999);
        QCOMPARE(fx.value(u"SELECT count(*) FROM sp WHERE txm='5'"_s), u"0"_s);
    }

    void treeClickListsACategoryAsTyped()
    {
        ListFx fx;
        Shown<GoodsListWindow> w(new GoodsListWindow);
        // A category holding a quote filters correctly.
        fx.click(w.get(), fx.node(w.get(), u"Kid's"_s));
        QCOMPARE(GoodsFx::shown(fx.dm()->goods, u"txm"_s), QStringList{u"2"_s});
        QCOMPARE(w->panelText(1), u"1"_s);
        fx.click(w.get(), fx.node(w.get(), u"床单"_s));
        QCOMPARE(GoodsFx::shown(fx.dm()->goods, u"txm"_s), (QStringList{u"1"_s, u"4"_s}));
        fx.click(w.get(), fx.node(w.get(), u"全部类别"_s));
        QCOMPARE(GoodsFx::shown(fx.dm()->goods, u"txm"_s), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
        QCOMPARE(w->panelText(1), u"4"_s);
        // A click that leaves nothing selected changes nothing.
        w->categoryTree->clearSelection();
        emit w->categoryTree->itemClicked(fx.node(w.get(), u"床单"_s), 0);
        QCOMPARE(GoodsFx::shown(fx.dm()->goods, u"txm"_s), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    }

    // Each action is run twice: once with the dataset closed and once on an empty result. A closed
    // dataset always gives the same warning. An empty result gives the action's own text, and
    // export gives nothing.
    void guards_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("empty");
        QTest::newRow("picture") << u"SBpic"_s << u"没有数据可看图，请先查询！"_s;
        QTest::newRow("modify") << u"SB55"_s << u"没有数据可修改，请先查询！"_s;
        QTest::newRow("delete") << u"SB66"_s << u"没有数据可删除，请先查询！"_s;
        QTest::newRow("print") << u"SB88"_s << u"没有数据可打印，请先查询！"_s;
        QTest::newRow("delete menu") << u"N2"_s << u"没有数据可删除，请先查询！"_s;
        QTest::newRow("not discounted") << u"N3"_s << u"没有商品可修改！"_s;
        QTest::newRow("discounted") << u"N4"_s << u"没有商品可修改！"_s;
        QTest::newRow("export") << u"SB99"_s << QString();
    }
    void guards()
    {
        QFETCH(QString, action);
        QFETCH(QString, empty);
        ListFx fx;
        ShellSpy shell;
        Shown<GoodsListWindow> w(new GoodsListWindow);
        // Looks for a tool button by object name first and falls back to a menu action of that
        // name.
        auto run = [&] {
            if (auto *b = w->findChild<QToolButton *>(action))
                b->click();
            else
                w->findChild<QAction *>(action)->trigger();
        };
        fx.dm()->goods->close();
        run();
        // An always-false condition opens the dataset with no rows.
        fx.dm()->goods->reopen(u"SELECT * FROM sp WHERE 1=0"_s);
        run();
        QStringList expected{u"数据表未打开，请先查询！"_s};
        if (!empty.isEmpty())
            expected << empty;
        QCOMPARE(fx.msgs.texts(), expected);
        // The first box is a warning titled 警告; the four goods are untouched.
        QCOMPARE(fx.msgs.shown[0].title, u"警告"_s);
        QCOMPARE(fx.count(u"sp"_s), 4);
    }

    void deleteLeavesTheDocumentsAlone()
    {
        ListFx fx;
        fx.db.exec(u"INSERT INTO cgfx (shbj,rq,txm,ppgg,dw,jg,sl,je) VALUES ('已审核','2024-01-01','1','全棉床单','条',5,2,10)"_s);
        fx.db.exec(u"INSERT INTO xsfx (dh,rq,txm,ppgg,dw,sl,jg,je) VALUES ('XS','2024-01-02','1','全棉床单','条',1,10,10)"_s);
        Shown<GoodsListWindow> w(new GoodsListWindow);
        // Answers are consumed in order: the first delete is cancelled, the second confirmed.
        fx.msgs.answers = {QMessageBox::Cancel, QMessageBox::Ok};
        w->deleteButton->click();
        QCOMPARE(fx.count(u"sp"_s), 4);
        w->deleteButton->click();
        // The current row was index 0, so goods 1 goes and the count panel drops to 3.
        QCOMPARE(fx.column(u"sp"_s, u"txm"_s), (QStringList{u"2"_s, u"3"_s, u"4"_s}));
        QCOMPARE(w->panelText(1), u"3"_s);
        const QString question = u"确定要删除此商品么？\n\n一旦删除，对应的库存资料也会删除  "_s;
        QCOMPARE(fx.msgs.texts(), (QStringList{question, question}));
        QCOMPARE(fx.msgs.shown[0].kind, Msg::Question);
        // The purchase and sales rows for code 1 remain after the goods is deleted.
        QCOMPARE(fx.count(u"cgfx"_s) + fx.count(u"xsfx"_s), 2);
    }

    void discountFlags()
    {
        ListFx fx;
        Shown<GoodsListWindow> w(new GoodsListWindow);
        Dataset *sp = fx.dm()->goods;
        // Goods 1 starts flagged 打折.
        sp->setCurrentIndex(0);
        w->noDiscountItem->trigger();
        QCOMPARE(fx.value(u"SELECT ztbj FROM sp WHERE txm='1'"_s), u"不打折"_s);
        w->noDiscountItem->trigger();
        // Setting 不打折 on a goods already flagged that way only shows a message.
        QCOMPARE(fx.msgs.texts(), QStringList{u"“不打折”标记，无须修改！"_s});
        w->discountItem->trigger();
        w->discountItem->trigger();
        QCOMPARE(fx.value(u"SELECT ztbj FROM sp WHERE txm='1'"_s), u"打折"_s);
        // The two discountItem triggers add no box: one message in total.
        QCOMPARE(fx.msgs.shown.size(), size_t(1));
    }

    // A grid double click opens the dialog in modify mode on the current row. The add button opens
    // it empty in add mode.
    void addAndModifyOpenTheEntryDialog()
    {
        ListFx fx;
        Shown<GoodsListWindow> w(new GoodsListWindow);
        fx.dm()->goods->setCurrentIndex(1);
        QStringList seen;
        fx.modal.drivers.push_back([&](QDialog *d) {
            auto *e = qobject_cast<GoodsDialog *>(d);
            QCOMPARE(d->windowTitle(), u"修改商品资料"_s);
            QCOMPARE(e->mode(), EntryDialog::Mode::Modify);
            for (QLineEdit *x : e->edits())
                seen << x->text();
            e->nameEdit->setText(u"Kid's 被 改"_s);
            e->saveButton->click();
        });
        // A double click on the grid modifies.
        emit w->grid->doubleClicked(w->grid->model()->index(1, 0));
        // The thirteen edits in order: the four key fields, the seven numbers, the description and
        // the picture path.
        QCOMPARE(seen, (QStringList{u"Kid's"_s, u"Kid's 被"_s, u"2"_s, u"床"_s, u"5"_s, u"30"_s, u"1"_s, u"0.05"_s,
                                    u"2"_s, u"4.5"_s, u"0.1"_s, u"desc"_s, QString()}));
        QCOMPARE(fx.value(u"SELECT ppgg FROM sp WHERE txm='2'"_s), u"Kid's 被 改"_s);
        // Modifying through the dialog leaves the 不打折 flag in place.
        QCOMPARE(fx.value(u"SELECT ztbj FROM sp WHERE txm='2'"_s), u"不打折"_s);
        // The grid shows the change at once.
        QCOMPARE(w->grid->model()->index(1, 1).data().toString(), u"Kid's 被 改"_s);

        fx.modal.drivers.push_back([&](QDialog *d) {
            auto *e = qobject_cast<GoodsDialog *>(d);
            QCOMPARE(d->windowTitle(), u"新增商品资料"_s);
            QCOMPARE(e->mode(), EntryDialog::Mode::Add);
            QStringList init;
            for (QLineEdit *x : e->edits())
                init << x->text();
            // An add starts with empty text fields, 无 as code and 0 in every number edit.
            QCOMPARE(init, (QStringList{QString(), QString(), u"无"_s, QString(), u"0"_s, u"0"_s, u"0"_s, u"0"_s,
                                        u"0"_s, u"0"_s, u"0"_s, QString(), QString()}));
            e->categoryEdit->setText(u"被套"_s);
            e->nameEdit->setText(u"新被"_s);
            e->unitEdit->setText(u"床"_s);
            e->saveButton->click();
        });
        w->addButton->click();
        QCOMPARE(fx.count(u"sp"_s), 5);
        // The new row reaches the grid, but panel 1 keeps the old count.
        QCOMPARE(w->grid->model()->rowCount(), 5);
        // Adding does not refresh the count.
        QCOMPARE(w->panelText(1), u"4"_s);
    }

    void queryFiltersTheList_data()
    {
        // The stock index picks the condition: 0 any stock, 1 above zero, 2 zero, 3 below zero.
        QTest::addColumn<QStringList>("fields");   // code, name, category
        QTest::addColumn<int>("stock");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("everything") << QStringList{{}, {}, {}} << 0 << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s};
        QTest::newRow("name with a quote") << QStringList{{}, u"Kid's"_s, {}} << 0 << QStringList{u"2"_s};
        // 床 matches part of the category 床单 only. The unit 床 of goods 2 and 3 does not count.
        QTest::newRow("category part") << QStringList{{}, {}, u"床"_s} << 0 << QStringList{u"1"_s, u"4"_s};
        QTest::newRow("stock above 0") << QStringList{{}, {}, {}} << 1 << QStringList{u"1"_s, u"2"_s};
        QTest::newRow("stock 0") << QStringList{{}, {}, {}} << 2 << QStringList{u"3"_s};
        QTest::newRow("stock below 0") << QStringList{u"4"_s, {}, {}} << 3 << QStringList{u"4"_s};
    }
    void queryFiltersTheList()
    {
        QFETCH(QStringList, fields);
        QFETCH(int, stock);
        QFETCH(QStringList, found);
        ListFx fx;
        fx.db.exec(u"UPDATE sp SET kcsl=0 WHERE txm='3'"_s);
        fx.db.exec(u"UPDATE sp SET kcsl=-1 WHERE txm='4'"_s);
        // A goods without a category is never found by a query.
        fx.db.exec(u"INSERT INTO sp (txm,ppgg,dw,kcsl) VALUES ('5','无类别','条',1)"_s);
        Shown<GoodsListWindow> w(new GoodsListWindow);
        fx.modal.drivers.push_back([&](QDialog *d) {
            auto *q = qobject_cast<GoodsQueryDialog *>(d);
            QCOMPARE(d->windowTitle(), u"按条件查询"_s);
            q->codeEdit->setText(fields[0]);
            q->nameEdit->setText(fields[1]);
            q->categoryEdit->setText(fields[2]);
            q->stockChoice->setCurrentIndex(stock);
            q->stockChoice->setFocus();
            // Enter in the stock choice runs the query and closes the dialog.
            QTest::keyClick(q->stockChoice, Qt::Key_Return);
            QVERIFY(!q->isVisible());
        });
        w->queryButton->click();
        QCOMPARE(GoodsFx::shown(fx.dm()->goods, u"txm"_s), found);
        // A query refreshes the count panel to the number found.
        QCOMPARE(w->panelText(1), QString::number(found.size()));
    }

    void stockQueryTotalsHiddenWithoutPriceRight_data()
    {
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("value");
        QTest::newRow("shows prices") << u"显示价格"_s << u"18"_s;
        QTest::newRow("hides prices") << u"不显价格"_s << QString();
    }
    void stockQueryTotalsHiddenWithoutPriceRight()
    {
        QFETCH(QString, right);
        QFETCH(QString, value);
        ListFx fx;
        // Sets the current clerk with or without the StockPrices right.
        Session::current().set(u"店员"_s, right == u"显示价格"_s ? QList{Session::Right::StockPrices}
                                                               : QList<Session::Right>{});
        StockView view;
        // In stock mode the query fills the given list, here StockView. Panel 2 holds the quantity
        // total; panel 4 holds the amount total only with the right.
        GoodsQueryDialog q(GoodsRows::Stock);
        q.setList(&view);
        q.show();
        q.categoryEdit->setText(u"床"_s);
        q.queryButton->click();
        QCOMPARE(view.panelText(2), u"4"_s);
        QCOMPARE(view.panelText(4), value);
        QCOMPARE(GoodsFx::shown(fx.dm()->stockView, u"txm"_s), (QStringList{u"1"_s, u"4"_s}));
        // The goods list's dataset is not touched.
        QVERIFY(!fx.dm()->goods->isOpen());
    }

    void enterInTheGridMovesToTheNextColumn()
    {
        ListFx fx;
        Shown<GoodsListWindow> w(new GoodsListWindow);
        w->grid->setFocus();
        w->grid->setCurrentIndex(w->grid->model()->index(2, 0));
        // Enter moves one column right without leaving the row. Two presses go from column 0 to
        // column 2, and unlike a double click it opens no dialog.
        QTest::keyClick(w->grid, Qt::Key_Return);
        QTest::keyClick(w->grid, Qt::Key_Return);
        QCOMPARE(w->grid->currentIndex().column(), 2);
        QCOMPARE(w->grid->currentIndex().row(), 2);
        QVERIFY(fx.modal.opened.isEmpty());
    }

    void printExportAndClose()
    {
        ListFx fx;
        ShellSpy shell;
        // The print layouts must exist before printing reads goodsListLayout.
        createListLayouts();
        Shown<GoodsListWindow> w(new GoodsListWindow);
        QString title;
        // The driver runs while the print dialog is open and reads the title label: the company
        // name from danwei.mcdy followed by 商品价格表.
        fx.modal.drivers.push_back([&title](QDialog *) { title = goodsListLayout->QRLdw->text(); });
        w->printButton->click();
        QCOMPARE(title, fx.value(u"SELECT mcdy FROM danwei"_s) + u"商品价格表"_s);
        w->exportButton->click();
        // Export sends one request to the shell and shows no message.
        QCOMPARE(shell.requests.size(), 1);
        QVERIFY(fx.msgs.shown.empty());
        w->importButton->click();
        QCOMPARE(fx.modal.opened.size(), 2);
        QCOMPARE(fx.modal.opened.last(), u"TFdr1"_s);

        // Escape closes the window. Running the deferred deletes then destroys it, which clears
        // goodsListWindow and closes the goods dataset.
        QTest::keyClick(w->grid, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!goodsListWindow);
        QVERIFY(!fx.dm()->goods->isOpen());
    }

    // The viewer shows the current goods and steps the list's dataset with its four buttons.
    void pictureViewerStepsTheList()
    {
        ListFx fx;
        Shown<GoodsListWindow> w(new GoodsListWindow);
        fx.dm()->goods->setCurrentIndex(2);
        fx.modal.drivers.push_back([&](QDialog *d) {
            auto *v = qobject_cast<GoodsPictureViewer *>(d);
            QCOMPARE(v->txm->text(), u"3"_s);
            QCOMPARE(v->ppgg->text(), u"蚕丝被"_s);
            QCOMPARE(v->lb->text(), u"被套"_s);
            QCOMPARE(v->xj->text(), u"10"_s);
            QCOMPARE(v->kcsl->text(), u"2"_s);
            QCOMPARE(v->dw->text(), u"床"_s);
            // Starting in the middle row, all four buttons are enabled.
            for (QPushButton *b : {v->firstButton, v->previousButton, v->nextButton, v->lastButton})
                QVERIFY(b->isEnabled());
            auto states = [v] {
                return QList<bool>{v->firstButton->isEnabled(), v->previousButton->isEnabled(), v->nextButton->isEnabled(), v->lastButton->isEnabled()};
            };
            // First disables first and previous. Next re-enables them, and the grid's current row
            // follows.
            v->firstButton->click();
            QCOMPARE(states(), (QList<bool>{false, false, true, true}));
            QCOMPARE(v->txm->text(), u"1"_s);
            v->nextButton->click();
            QCOMPARE(states(), (QList<bool>{true, true, true, true}));
            QCOMPARE(v->txm->text(), u"2"_s);
            // The list follows the viewer.
            QCOMPARE(w->grid->currentIndex().row(), 1);
            v->lastButton->click();
            QCOMPARE(states(), (QList<bool>{true, true, false, false}));
            QCOMPARE(v->txm->text(), u"4"_s);
            v->previousButton->click();
            QCOMPARE(v->txm->text(), u"3"_s);
            QCOMPARE(states(), (QList<bool>{true, true, true, true}));
            // Stepping back onto row 1 leaves every button enabled. Only the further move before
            // the first row disables first and previous.
            v->previousButton->click();
            v->previousButton->click();
            QCOMPARE(v->txm->text(), u"1"_s);
            QCOMPARE(states(), (QList<bool>{true, true, true, true}));
            v->previousButton->click();   // a move before the first row
            QCOMPARE(states(), (QList<bool>{false, false, true, true}));
            v->nextButton->click();
            v->nextButton->click();
            v->nextButton->click();
            // Likewise, only the move past the last row disables next and last; the row stays at
            // code 4.
            v->nextButton->click();   // past the last row
            QCOMPARE(v->txm->text(), u"4"_s);
            QCOMPARE(states(), (QList<bool>{true, true, false, false}));
            v->closeButton->click();
        });
        w->pictureButton->click();
        QCOMPARE(fx.modal.opened, QStringList{u"TFtjsp2"_s});
        // After closing, the dataset stays at the last row the viewer showed.
        QCOMPARE(fx.dm()->goods->currentIndex(), 3);
    }
};

ODV_TEST(GoodsListTest)
#include "tst_goodslist.moc"
