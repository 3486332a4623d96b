/*
 * Drives the goods entry dialog through its widgets and checks what it writes into the sp table
 * and what it shows afterwards. Each test builds an EntryFx, which reopens the goods dataset and
 * shows a GoodsDialog in add or modify mode. The test then fills edits, clicks save or presses
 * keys, and compares the stored row, the texts recorded in the fixture's msgs and the focused
 * widget. The picker tests queue drivers on the fixture's modal, so the category, unit and file
 * dialogs are answered as soon as they open.
 */
#include "GoodsFixture.h"
#include "TestMain.h"
#include "masterdata/GoodsPicture.h"
#include "masterdata/UnitList.h"
#include "masterdata/CategoryList.h"
#include "masterdata/GoodsDialog.h"
#include "ui/DbGrid.h"
#include <QFileDialog>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// The entry dialog as the goods list opens it, on the goods as the list loads them.
struct EntryFx : GoodsFx {
    // Owned by the fixture, so the dialog is destroyed with it at the end of each test.
    std::unique_ptr<GoodsDialog> dlg;
    explicit EntryFx(bool add = true)
    {
        // The query and its order clause are passed as a pair. Modify tests rely on the id order:
        // current index 0 is the row with id 1.
        dm()->goods->reopen({u"SELECT * FROM sp"_s, u"order by id"_s});
        if (add) {
            // forAdd hands back a raw pointer with no parent, and reset takes ownership of it.
            dlg.reset(GoodsDialog::forAdd(nullptr));
        } else {
            // A modify dialog is built directly and switched to Modify mode. No current row is
            // chosen here; tests set one on the dataset before saving.
            dlg = std::make_unique<GoodsDialog>();
            dlg->setMode(EntryDialog::Mode::Modify);
        }
        // Showing the dialog and making it active lets focus move and key clicks reach its edits;
        // every focusWidget comparison depends on this.
        dlg->show();
        QApplication::setActiveWindow(dlg.get());
    }
    // The first four edits are set verbatim, surrounding spaces included, so any trimming seen in
    // the table is done by the dialog.
    void fill(const QString &lb, const QString &ppgg, const QString &txm, const QString &dw)
    {
        dlg->categoryEdit->setText(lb);
        dlg->nameEdit->setText(ppgg);
        dlg->codeEdit->setText(txm);
        dlg->unitEdit->setText(dw);
    }
    // Clicks the real save button, so the save goes through the same checks a user's click would.
    void save() { dlg->saveButton->click(); }
    // Returns the first matching row as text, in the column order of the SELECT below. Returns an
    // empty list when nothing matches, so a comparison fails cleanly instead of indexing past the
    // end.
    QStringList row(const QString &where)
    {
        QStringList out;
        // These fifteen columns appear in the same order as the expected lists: the four key
        // fields, then the seven numbers, the computed amount kcje after kcsl and kcjg, the
        // description, bz and the flag ztbj.
        const auto r = dm()->connection.rows(u"SELECT lb,ppgg,txm,dw,jj,xj,slt,jet,kcsl,kcjg,kcje,jfjs,ms,bz,ztbj FROM sp "_s + where);
        if (!r.isEmpty())
            for (const QVariant &v : r[0])
                out << Dataset::toText(v);
        return out;
    }
};
} // namespace

class GoodsEntryTest : public QObject {
    Q_OBJECT
private slots:
    // Adding trims the text fields, rounds the purchase price, computes kcje and flags the goods
    // as 打折 by default. The dialog then stays open for the next goods.
    void addStoresTheRowAndStaysOpen()
    {
        EntryFx fx;
        QCOMPARE(fx.dlg->windowTitle(), u"新增商品资料"_s);
        QCOMPARE(fx.dlg->codeEdit->text(), u"无"_s);
        QCOMPARE(fx.dlg->focusWidget(), fx.dlg->categoryEdit);
        fx.fill(u" 床单 "_s, u" 全棉床单 1.8米 "_s, u" 6901 "_s, u"条"_s);
        // These fill edits 4 to 10 in the order jj, xj, slt, jet, kcsl, kcjg, jfjs. The row then
        // stores 12.346 as 12.35 and kcje as 3 × 2.5 = 7.5.
        const QStringList numbers{u"12.346"_s, u"25"_s, u"1"_s, u"0.05"_s, u"3"_s, u"2.5"_s, u"0.1"_s};
        const QList<QLineEdit *> edits = fx.dlg->edits();
        // Relies on edits() listing the seven number edits at positions 4 to 10.
        for (int i = 0; i < numbers.size(); ++i)
            edits[4 + i]->setText(numbers[i]);
        fx.dlg->descriptionEdit->setText(u" 柔软 "_s);
        // Enter in the last edit saves.
        fx.dlg->pictureEdit->setFocus();
        QTest::keyClick(fx.dlg->pictureEdit, Qt::Key_Return);
        QVERIFY(fx.msgs.shown.empty());
        QCOMPARE(fx.row(u"WHERE txm='6901'"_s),
                 (QStringList{u"床单"_s, u"全棉床单 1.8米"_s, u"6901"_s, u"条"_s, u"12.35"_s, u"25"_s, u"1"_s, u"0.05"_s,
                              u"3"_s, u"2.5"_s, u"7.5"_s, u"0.1"_s, u"柔软"_s, QString(), u"打折"_s}));
        // The rounded price shows in its edit; the dialog waits for the next goods.
        QCOMPARE(fx.dlg->purchasePriceEdit->text(), u"12.35"_s);
        // After an add, the code resets to 无 and focus goes to the name. The category keeps its
        // untrimmed text and the numbers keep their values, ready for a similar goods.
        QVERIFY(fx.dlg->isVisible());
        QCOMPARE(fx.dlg->codeEdit->text(), u"无"_s);
        QCOMPARE(fx.dlg->focusWidget(), fx.dlg->nameEdit);
        QCOMPARE(fx.dlg->categoryEdit->text(), u" 床单 "_s);
        QCOMPARE(fx.dlg->stockEdit->text(), u"3"_s);
        // The list's dataset shows the new row at once.
        QCOMPARE(GoodsFx::shown(fx.dm()->goods, u"txm"_s), QStringList{u"6901"_s});

        // Goods without a code: "无", again only when the name or the unit differs.
        fx.save();
        // Same code, name and unit as the row just stored, so this save is refused and focus goes
        // to the code edit.
        fx.save();
        QCOMPARE(fx.msgs.texts(), QStringList{u"商品不可重复！"_s});
        QCOMPARE(fx.dlg->focusWidget(), fx.dlg->codeEdit);
        // Changing only the unit makes the key differ, so the third row is stored.
        fx.dlg->unitEdit->setText(u"套"_s);
        fx.save();
        QCOMPARE(fx.column(u"sp"_s, u"txm"_s), (QStringList{u"6901"_s, u"无"_s, u"无"_s}));
        QCOMPARE(fx.column(u"sp"_s, u"dw"_s), (QStringList{u"条"_s, u"条"_s, u"套"_s}));
        // The refusal at the second save is the only message of the whole test.
        QCOMPARE(fx.msgs.texts(), QStringList{u"商品不可重复！"_s});
    }

    // All four saves share the category. The second and third saves each differ from the first in
    // one of name or code. The fourth repeats the first exactly and is the one refused.
    void keyRuleAllowsTheSameCodeWithAnotherNameOrUnit()
    {
        EntryFx fx;
        fx.fill(u"床单"_s, u"A"_s, u"100"_s, u"条"_s);
        fx.save();
        fx.fill(u"床单"_s, u"B"_s, u"100"_s, u"条"_s);
        fx.save();
        fx.fill(u"床单"_s, u"A"_s, u"101"_s, u"条"_s);
        fx.save();
        fx.fill(u"床单"_s, u"A"_s, u"100"_s, u"条"_s);
        fx.save();
        QCOMPARE(fx.count(u"sp"_s), 3);
        QCOMPARE(fx.msgs.texts(), QStringList{u"商品不可重复！"_s});
    }

    // Apostrophes in every key field must survive both the insert and the duplicate lookup.
    void quotesAreStoredAndFoundAsTyped()
    {
        EntryFx fx;
        fx.fill(u"O'Brien's"_s, u"Kid's 'best' sheet"_s, u"69'01"_s, u"pc'"_s);
        fx.save();
        // Row id 1 is the only row; mid(0, 4) keeps just the four key fields.
        QCOMPARE(fx.row(u"WHERE id=1"_s).mid(0, 4), (QStringList{u"O'Brien's"_s, u"Kid's 'best' sheet"_s, u"69'01"_s, u"pc'"_s}));
        fx.fill(u"O'Brien's"_s, u"Kid's 'best' sheet"_s, u"69'01"_s, u"pc'"_s);
        fx.save();
        QCOMPARE(fx.count(u"sp"_s), 1);
        QCOMPARE(fx.msgs.texts(), QStringList{u"商品不可重复！"_s});
    }

    // focus is the objectName of the edit that should hold focus after the refusal: Edit1 is the
    // category, Edit2 the name, Edit4 the unit, Edit6 the sale price.
    void refusalsComeFirstAndWriteNothing_data()
    {
        QTest::addColumn<QString>("lb");
        QTest::addColumn<QString>("ppgg");
        QTest::addColumn<QString>("dw");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no category") << u" "_s << u"A"_s << u"条"_s << u"1"_s << u"类别不可为空！"_s << u"Edit1"_s;
        QTest::newRow("no name") << u"床单"_s << u"  "_s << u"条"_s << u"1"_s << u"品名规格型号不可为空！"_s << u"Edit2"_s;
        QTest::newRow("no unit") << u"床单"_s << u"A"_s << QString() << u"1"_s << u"计量单位不可为空！"_s << u"Edit4"_s;
        // setText skips the key filter that typing goes through, so the check at save time must
        // catch pasted text.
        QTest::newRow("pasted text") << u"床单"_s << u"A"_s << u"条"_s << u"abc"_s
                                     << u"“销售单价”不是有效的数字，请重新输入！"_s << u"Edit6"_s;
        QTest::newRow("two points") << u"床单"_s << u"A"_s << u"条"_s << u"1.2.3"_s
                                    << u"“销售单价”不是有效的数字，请重新输入！"_s << u"Edit6"_s;
        QTest::newRow("pasted minus") << u"床单"_s << u"A"_s << u"条"_s << u"-5"_s
                                      << u"“销售单价”不可为负数，请重新输入！"_s << u"Edit6"_s;
        // The number check runs before the empty-field checks: an empty category and "1e3"
        // together report only the number, so the exponent form is not accepted.
        QTest::newRow("bad number before empty category") << QString() << u"A"_s << u"条"_s << u"1e3"_s
                                      << u"“销售单价”不是有效的数字，请重新输入！"_s << u"Edit6"_s;
    }
    void refusalsComeFirstAndWriteNothing()
    {
        QFETCH(QString, lb);
        QFETCH(QString, ppgg);
        QFETCH(QString, dw);
        QFETCH(QString, price);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        EntryFx fx;
        // The code is a fixed "1", so only the fetched fields can cause the refusal.
        fx.fill(lb, ppgg, u"1"_s, dw);
        fx.dlg->salePriceEdit->setText(price);
        fx.save();
        QCOMPARE(fx.msgs.texts(), QStringList{message});
        QCOMPARE(fx.dlg->focusWidget()->objectName(), focus);
        QCOMPARE(fx.count(u"sp"_s), 0);
        // Browse state shows the refused save left no pending insert open on the list's dataset.
        QCOMPARE(fx.dm()->goods->state(), Dataset::Browse);
        // A refusal leaves the bad text in place for the user to correct.
        QCOMPARE(fx.dlg->salePriceEdit->text(), price);
    }

    void numberEditsTakeOnlyWhatANumberHas()
    {
        EntryFx fx;
        QLineEdit *e = fx.dlg->purchasePriceEdit;
        e->setFocus();
        e->clear();
        // The key filter drops the minus sign, the letters and the second point: "-1a2.3.4b" keeps
        // 1, 2, '.', 3 and 4, giving "12.34".
        QTest::keyClicks(e, u"-1a2.3.4b"_s);
        QCOMPARE(e->text(), u"12.34"_s);
        // An emptied number edit shows 0 once focus leaves it.
        e->clear();
        fx.dlg->salePriceEdit->setFocus();
        QCOMPARE(e->text(), u"0"_s);
        // An erased code shows "无" and typing replaces it.
        fx.dlg->codeEdit->setFocus();
        fx.dlg->codeEdit->selectAll();
        QTest::keyClick(fx.dlg->codeEdit, Qt::Key_Backspace);
        QCOMPARE(fx.dlg->codeEdit->text(), u"无"_s);
        QTest::keyClicks(fx.dlg->codeEdit, u"77"_s);
        QCOMPARE(fx.dlg->codeEdit->text(), u"77"_s);
    }

    // Typed by keys: the opening stock's value may reach the amounts' range's end and is
    // stored as it is; a price or a product beyond it is refused before anything is
    // written.
    void amountsAtTheRangesEnd_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");   // "" when saved
        // 2 × 274877906944 = 549755813888, the kcje expected on save. Adding 0.01 to the price
        // makes the product 549755813888.02, which is refused.
        QTest::newRow("value at the end") << u"2"_s << u"274877906944"_s << QString();
        QTest::newRow("value past the end") << u"2"_s << u"274877906944.01"_s
                                            << u"库存数量与库存单价之积超出允许的范围，请重新输入！"_s;
        QTest::newRow("price past the end") << u"1"_s << u"549755813888.0001"_s
                                            << u"“库存单价”超出允许的范围，请重新输入！"_s;
        QTest::newRow("the price that came back changed") << u"1"_s << u"533280000000888.8"_s
                                                          << u"“库存单价”超出允许的范围，请重新输入！"_s;
    }
    void amountsAtTheRangesEnd()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, message);
        EntryFx fx;
        fx.fill(u"床单"_s, u"A"_s, u"1"_s, u"条"_s);
        QTest::keyClicks(fx.dlg->stockEdit, quantity);
        QTest::keyClicks(fx.dlg->unitCostEdit, price);
        // Confirms that every typed character was kept, so the refusal comes from the save check
        // and not from the filter.
        QCOMPARE(fx.dlg->unitCostEdit->text(), price);
        fx.save();
        if (message.isEmpty()) {
            QVERIFY(fx.msgs.shown.empty());
            // For "value at the end" this is 2 × 274877906944. The price column must hold the
            // typed text unchanged.
            QCOMPARE(fx.value(u"SELECT kcje FROM sp"_s), u"549755813888"_s);
            QCOMPARE(fx.value(u"SELECT kcjg FROM sp"_s), price);
        } else {
            QCOMPARE(fx.msgs.texts(), QStringList{message});
            QCOMPARE(fx.count(u"sp"_s), 0);
        }
    }

    // A modify save overwrites the current row, skips the duplicate test, closes the dialog and
    // leaves ztbj as it was.
    void modifyChangesTheCurrentRowAndKeepsItsFlag()
    {
        EntryFx fx(false);
        fx.goods(u"1"_s, u"A"_s, u"条"_s, u"床单"_s, u"10"_s, u"不打折"_s);
        fx.goods(u"2"_s, u"B"_s, u"条"_s, u"床单"_s);
        // Reopened after inserting so the dataset holds both rows; index 0 is then id 1.
        fx.dm()->goods->reopen({u"SELECT * FROM sp"_s, u"order by id"_s});
        fx.dm()->goods->setCurrentIndex(0);
        // Another row's key: modifying makes no uniqueness test.
        fx.fill(u"被套"_s, u"B"_s, u"2"_s, u"条"_s);
        const QList<QLineEdit *> edits = fx.dlg->edits();
        // Sets every number edit to 4, so kcje becomes 4 × 4 = 16.
        for (int i = 4; i < 11; ++i)
            edits[i]->setText(u"4"_s);
        fx.save();
        QVERIFY(fx.msgs.shown.empty());
        // Unlike adding, a modify save closes the dialog.
        QVERIFY(!fx.dlg->isVisible());
        QCOMPARE(fx.row(u"WHERE id=1"_s),
                 (QStringList{u"被套"_s, u"B"_s, u"2"_s, u"条"_s, u"4"_s, u"4"_s, u"4"_s, u"4"_s, u"4"_s, u"4"_s,
                              u"16"_s, u"4"_s, QString(), QString(), u"不打折"_s}));
    }

    // Enter in an empty category edit, and the unit button, each open a list dialog; its select
    // button writes the chosen value back into the dialog.
    void pickersWriteIntoTheDialog()
    {
        EntryFx fx;
        fx.db.exec(u"INSERT INTO lb (lb) VALUES ('床单'),('被套')"_s);
        fx.db.exec(u"INSERT INTO dw (dw) VALUES ('条')"_s);
        // Enter in the empty category opens the category list; its select fills Edit1.
        fx.modal.drivers.push_back([](QDialog *d) {
            auto *list = qobject_cast<CategoryList *>(d);
            QVERIFY(list);
            list->dataset()->setCurrentIndex(1);
            list->xuan->click();
        });
        fx.dlg->categoryEdit->setFocus();
        QTest::keyClick(fx.dlg->categoryEdit, Qt::Key_Return);
        QCOMPARE(fx.dlg->categoryEdit->text(), u"被套"_s);
        // Enter in a filled category moves on.
        QTest::keyClick(fx.dlg->categoryEdit, Qt::Key_Return);
        QCOMPARE(fx.dlg->focusWidget(), fx.dlg->nameEdit);
        // The unit button opens the unit list; its select fills Edit4.
        fx.modal.drivers.push_back([](QDialog *d) { qobject_cast<UnitList *>(d)->xuan->click(); });
        fx.dlg->pickUnitButton->click();
        QCOMPARE(fx.dlg->unitEdit->text(), u"条"_s);
        // The object names of the modal dialogs, in the order they opened.
        QCOMPARE(fx.modal.opened, (QStringList{u"TFlb1"_s, u"TFdw1"_s}));
    }

    // The preview follows each change of the path edit. Each format loads; a broken, missing or
    // empty path clears the picture without a message.
    void picturePreview()
    {
        EntryFx fx;
        QTemporaryDir dir;
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::blue);
        const QString jpg = dir.filePath(u"a.jpg"_s), png = dir.filePath(u"b.png"_s), bmp = dir.filePath(u"c.bmp"_s);
        QVERIFY(img.save(jpg) && img.save(png) && img.save(bmp));
        // A .jpg name with text content, so the format is judged by content and loading fails.
        const QString broken = dir.filePath(u"d.jpg"_s);
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
        f.close();
        for (const QString &good : {jpg, png, bmp}) {
            fx.dlg->pictureEdit->setText(good);
            QVERIFY2(fx.dlg->picture->hasPicture(), qPrintable(good));
            QVERIFY(!fx.dlg->picture->pixmap().isNull());
            for (const QString &bad : {broken, dir.filePath(u"missing.png"_s), QString()}) {
                // Setting a good path before each bad one ensures every bad path has a loaded
                // picture to clear.
                fx.dlg->pictureEdit->setText(good);
                fx.dlg->pictureEdit->setText(bad);
                QVERIFY(!fx.dlg->picture->hasPicture());
                QVERIFY(fx.dlg->picture->pixmap().isNull());
            }
        }
        QVERIFY(fx.msgs.shown.empty());

        // The picture button puts the chosen file's path into Edit13.
        fx.modal.drivers.push_back([&](QDialog *d) {
            auto *fd = qobject_cast<QFileDialog *>(d);
            QCOMPARE(fd->objectName(), u"OpenDialog1"_s);
            fd->setDirectory(dir.path());
            fd->findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(u"b.png"_s);
            d->accept();
        });
        fx.dlg->pickPictureButton->click();
        // Only the file name is compared, since the edit may hold the path in another form than
        // dir.filePath.
        QCOMPARE(QFileInfo(fx.dlg->pictureEdit->text()).fileName(), u"b.png"_s);
        QVERIFY(fx.dlg->picture->hasPicture());
    }
};

ODV_TEST(GoodsEntryTest)
#include "tst_goodsentry.moc"
