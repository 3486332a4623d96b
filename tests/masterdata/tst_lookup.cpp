/*
 * Runs four lookup lists through one data-driven test: categories, units, stock-in kinds and
 * stock-out kinds. Each row gives a list's table, column, sorting, whether it has a modify menu,
 * and its texts. makeList turns the row's kind number into a list; enter types a value into a
 * LookupEntry and saves it with Enter. Two further tests cover the category list's rename and the
 * StockKindDialog, which writes to whichever kind's table it is given.
 */
#include "GoodsFixture.h"
#include "Picks.h"
#include "TestMain.h"
#include "masterdata/StockOutKindList.h"
#include "masterdata/UnitList.h"
#include "masterdata/CategoryList.h"
#include "masterdata/StockInKindList.h"
#include "masterdata/StockKindDialog.h"
#include "ui/DbGrid.h"
#include <QAction>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
LookupList *makeList(int kind)
{
    // Kinds 0 to 3 match family_data's rows; any other number also yields a stock-out list.
    switch (kind) {
    case 0: return new CategoryList;
    case 1: return new UnitList;
    case 2: return new StockInKindList;
    default: return new StockOutKindList;
    }
}

// Types into the add dialog's edit and presses Enter (which saves).
void enter(LookupEntry *d, const QString &text)
{
    d->valueEdit->setText(text);
    // Enter saves without a button click, and the dialog stays open for the next value.
    QTest::keyClick(d->valueEdit, Qt::Key_Return);
}
} // namespace

class LookupListTest : public QObject {
    Q_OBJECT
private slots:
    void family_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("sorts");
        QTest::addColumn<bool>("modifies");
        // Order: empty select, empty delete, delete question, empty value, duplicate, dialog
        // object name, dialog title.
        QTest::addColumn<QStringList>("texts");   // select/delete empty, question, empty, duplicate, dialog
        QTest::newRow("categories") << 0 << u"lb"_s << u"lb"_s << true << true
            << QStringList{u"没有类别可选择！"_s, u"没有类别可删除！"_s, u"确定要删除此类别么？"_s,
                           u"类别不可为空！"_s, u"类别不可重复！"_s, u"TFtjlb1"_s, u"新增商品类别"_s};
        QTest::newRow("units") << 1 << u"dw"_s << u"dw"_s << false << true
            << QStringList{u"没有单位可选择！"_s, u"没有单位可删除！"_s, u"确定要删除此单位么？"_s,
                           u"单位不可为空！"_s, u"单位不可重复！"_s, u"TFtjdw1"_s, u"新增计量单位"_s};
        QTest::newRow("stock-in kinds") << 2 << u"rklx"_s << u"lx"_s << true << false
            << QStringList{u"没有类型可选择！"_s, u"没有类型可删除！"_s, u"确定要删除此类型么？"_s,
                           u"类型不可为空！"_s, u"类型不可重复！"_s, u"TFtjcklx1"_s, u"新增入库类型"_s};
        // Stock-out shares the stock-in messages and dialog object name, and differs only in table
        // and title.
        QTest::newRow("stock-out kinds") << 3 << u"cklx"_s << u"lx"_s << true << false
            << QStringList{u"没有类型可选择！"_s, u"没有类型可删除！"_s, u"确定要删除此类型么？"_s,
                           u"类型不可为空！"_s, u"类型不可重复！"_s, u"TFtjcklx1"_s, u"新增出库类型"_s};
    }

    void family()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(bool, sorts);
        QFETCH(bool, modifies);
        QFETCH(QStringList, texts);
        GoodsFx fx;
        Shown<LookupList> list(makeList(kind));
        Picks<QString> picks(list.get(), &LookupList::picked);

        // Empty list: select and delete refuse, nothing closes.
        list->xuan->click();
        list->chu->click();
        // Each refusal adds one message, in click order.
        QCOMPARE(fx.msgs.texts(), (QStringList{texts[0], texts[1]}));
        QVERIFY(list->isVisible());
        fx.msgs.clear();

        // Adds: trimmed, one after another with Enter; blanks and duplicates refused.
        fx.modal.drivers.push_back([&](QDialog *d) {
            auto *e = qobject_cast<LookupEntry *>(d);
            QCOMPARE(d->objectName(), texts[5]);
            QCOMPARE(d->windowTitle(), texts[6]);
            QCOMPARE(e->valueEdit, d->focusWidget());
            // Saved trimmed, and the edit is cleared for the next entry.
            enter(e, u"  O'Neil 床 "_s);
            QCOMPARE(e->valueEdit->text(), QString());
            QVERIFY(e->isVisible());
            enter(e, u"第二"_s);
            // Equals the trimmed first value, so it is refused as a duplicate (a warning). The
            // spaces-only entry is refused as empty (info).
            enter(e, u"O'Neil 床"_s);
            enter(e, u"   "_s);
            QTest::keyClick(e->valueEdit, Qt::Key_Escape);
            QVERIFY(!e->isVisible());
        });
        list->xin->click();
        QCOMPARE(fx.column(table, column), (QStringList{u"O'Neil 床"_s, u"第二"_s}));
        QCOMPARE(fx.msgs.texts(), (QStringList{texts[4], texts[3]}));
        QCOMPARE(fx.msgs.shown[0].kind, Msg::Warning);
        QCOMPARE(fx.msgs.shown[1].kind, Msg::Info);
        QCOMPARE(GoodsFx::shown(list->dataset(), column), (QStringList{u"O'Neil 床"_s, u"第二"_s}));
        fx.msgs.clear();

        QCOMPARE(list->grid->columns().size(), 1);
        emit list->grid->horizontalHeader()->sectionClicked(0);
        // Clicking the header sorts only categories and the two kinds; units keep entry order.
        QCOMPARE(list->dataset()->sortText(), sorts ? column + u" ASC"_s : QString());
        // Only categories and units have a popup menu.
        QCOMPARE(list->popupMenu != nullptr, modifies);

        // Delete asks; Cancel keeps the row, OK deletes it.
        list->dataset()->locate(column, u"第二"_s);
        // Answers are used in order: Cancel for the first delete, then Ok.
        fx.msgs.answers = {QMessageBox::Cancel, QMessageBox::Ok};
        list->chu->click();
        QCOMPARE(fx.count(table), 2);
        list->chu->click();
        QCOMPARE(fx.column(table, column), QStringList{u"O'Neil 床"_s});
        QCOMPARE(fx.msgs.texts(), (QStringList{texts[2], texts[2]}));
        QCOMPARE(fx.msgs.shown[0].kind, Msg::Question);

        // Select hands the value to the opener and closes.
        QVERIFY(picks.values.isEmpty());
        list->dataset()->first();
        // Return on the grid picks the current row, the first one.
        QTest::keyClick(list->grid, Qt::Key_Return);
        QCOMPARE(picks.values, QStringList{u"O'Neil 床"_s});
        QVERIFY(!list->isVisible());
    }

    void modifyRenamesWithoutCheckingDuplicates()
    {
        GoodsFx fx;
        fx.db.exec(u"INSERT INTO lb (lb) VALUES ('床单'),('被套')"_s);
        fx.goods(u"1"_s, u"全棉床单"_s, u"条"_s, u"床单"_s);
        Shown<CategoryList> list(new CategoryList);
        fx.modal.drivers.push_back([&](QDialog *d) {
            auto *e = qobject_cast<LookupEntry *>(d);
            QCOMPARE(d->windowTitle(), u"修改商品类别"_s);
            // Modify opens on the current row's value.
            QCOMPARE(e->valueEdit->text(), u"床单"_s);
            enter(e, u" 被套 "_s);
            QVERIFY(!e->isVisible());
        });
        list->modifyItem->trigger();
        // Both rows now read 被套 and no message appeared, so a rename skips the duplicate check.
        QCOMPARE(fx.column(u"lb"_s, u"lb"_s), (QStringList{u"被套"_s, u"被套"_s}));
        QVERIFY(fx.msgs.shown.empty());
        // Goods keep the name they were given.
        QCOMPARE(fx.column(u"sp"_s, u"lb"_s), QStringList{u"床单"_s});

        // Modify on an empty list refuses.
        fx.db.exec(u"DELETE FROM lb"_s);
        // Reopened so the dataset is empty like the table it reads.
        list->dataset()->reopen(u"SELECT * FROM lb"_s);
        list->modifyItem->trigger();
        QCOMPARE(fx.msgs.last(), u"没有类别可修改！"_s);
    }

    // One dialog class adds to the table of the kind it was opened for, under that kind's
    // title.
    void stockKindDialogAddsToItsKind()
    {
        GoodsFx fx;
        // Both kind datasets are reopened ordered by id, so rows the dialogs add show in entry
        // order.
        fx.dm()->stockInKinds->reopen(u"SELECT * FROM rklx order by id"_s);
        fx.dm()->stockOutKinds->reopen(u"SELECT * FROM cklx order by id"_s);
        // The kind passed in picks the table, the title and the label text.
        StockKindDialog out(StockOutKindList::kind());
        out.show();
        QVERIFY(out.kindLabel->isVisible());
        QCOMPARE(out.kindLabel->text(), u"出库类型"_s);
        enter(&out, u"报损"_s);
        StockKindDialog in(StockInKindList::kind());
        in.show();
        QCOMPARE(in.kindLabel->text(), u"入库类型"_s);
        enter(&in, u"报损"_s);
        // Only this second 报损 in the stock-in table is refused; the same text was already in the
        // stock-out table. So duplicates are checked within one kind's table.
        enter(&in, u"报损"_s);
        QCOMPARE(fx.column(u"cklx"_s, u"lx"_s), QStringList{u"报损"_s});
        QCOMPARE(fx.column(u"rklx"_s, u"lx"_s), QStringList{u"报损"_s});
        QCOMPARE(fx.msgs.texts(), QStringList{u"类型不可重复！"_s});
        // The kind's list shows what was added.
        QCOMPARE(GoodsFx::shown(fx.dm()->stockInKinds, u"lx"_s), QStringList{u"报损"_s});
    }
};

ODV_TEST(LookupListTest)
#include "tst_lookup.moc"
