/*
 * Tests the gift screens over three seeded zp rows with positive, zero and negative sl. It checks
 * the list window's panel totals and the red marking of rows with sl at or below zero, adding and
 * modifying through the entry dialog with rounding and a duplicate refusal, deleting, querying by
 * stock and by name, the picker handing a gift over, and printing. Modal dialogs are driven by
 * functions queued on ModalDriver, and the list's sl and je totals are read from status panels 2
 * and 4.
 */
#include "GoodsFixture.h"
#include "Picks.h"
#include "TestMain.h"
#include "masterdata/GiftQueryDialog.h"
#include "masterdata/GiftDialog.h"
#include "masterdata/GiftListWindow.h"
#include "masterdata/GiftPicker.h"
#include "print/ListLayout.h"
#include "print/Report.h"
#include "print/ReportItem.h"
#include "ui/DbGrid.h"
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
struct GiftFx : GoodsFx {
    GiftFx()
    {
        // sl 5, 0 and -2 with je 50, 0 and -80 give totals of 3 and -30.
        db.exec(u"INSERT INTO zp (txm, ppgg, dw, sl, jg, je, jfjs) VALUES "
                "('A1', '靠枕', '个', 5, 10, 50, 100), "
                "('B2', '水杯', '个', 0, 3, 0, 20), "
                "('C3', '毛毯', '条', -2, 40, -80, 500)"_s);
    }
    // Sums of the rows the list's dataset holds.
    QPair<QString, QString> shownSums()
    {
        // Recomputes the sl and je sums from the dataset's rows, so a panel can be checked against
        // them.
        Decimal sl, je;
        Dataset *q = dm()->gifts;
        for (int r = 0; r < q->recordCount(); ++r) {
            sl += Dataset::toDecimal(q->valueAt(r, q->fieldIndex(u"sl"_s)));
            je += Dataset::toDecimal(q->valueAt(r, q->fieldIndex(u"je"_s)));
        }
        return {sl.toString(), je.toString()};
    }
};

// The list as the menu opens it (the entry dialog reports its totals to that one).
GiftListWindow *openList()
{
    GiftListWindow::openWindow();
    // Returns the window openWindow placed in giftListWindow, not a new one.
    return giftListWindow.data();
}

bool red(DbGrid *g, int row)
{
    // A row counts as red when its first column's foreground colour equals Qt::red.
    return g->model()->index(row, 0).data(Qt::ForegroundRole).value<QColor>() == QColor(Qt::red);
}

// Drives the entry dialog the list opens.
std::function<void(QDialog *)> entry(const std::function<void(GiftDialog *)> &drive)
{
    // Fails the driver before calling drive if the modal dialog is not a GiftDialog.
    return [drive](QDialog *d) {
        auto *dlg = qobject_cast<GiftDialog *>(d);
        QVERIFY(dlg);
        drive(dlg);
    };
}
} // namespace

class GiftsTest : public QObject {
    Q_OBJECT
private slots:
    void listShowsTotalsAndRedStock()
    {
        GiftFx fx;
        Shown<GiftListWindow> w(openList());
        // Panel 2 is the sl total 5+0-2=3, panel 4 the je total 50+0-80=-30, and panel 6 holds its
        // fixed text.
        QCOMPARE(w->panelText(2), u"3"_s);
        QCOMPARE(w->panelText(4), u"-30"_s);
        QCOMPARE(w->panelText(6), u"默认显示全部库存"_s);
        const QStringList codes = GoodsFx::shown(fx.dm()->gifts, u"txm"_s);
        QCOMPARE(codes, (QStringList{u"A1"_s, u"B2"_s, u"C3"_s}));
        // Only A1, with sl 5, is not red; the rows with 0 and -2 both are.
        QVERIFY(!red(w->grid, 0));
        QVERIFY(red(w->grid, 1));
        QVERIFY(red(w->grid, 2));
    }

    void addRoundsRefusesAndStaysOpen()
    {
        GiftFx fx;
        Shown<GiftListWindow> w(openList());
        fx.modal.drivers.push_back(entry([&](GiftDialog *dlg) {
            QCOMPARE(dlg->windowTitle(), u"新增赠品资料"_s);
            // A new gift starts with code 无 and stock 0; saving with stock 0 is refused and focus
            // moves to the stock.
            QCOMPARE(dlg->codeEdit->text(), u"无"_s);
            QCOMPARE(dlg->stockEdit->text(), u"0"_s);
            dlg->nameEdit->setText(u"  抱枕 "_s);
            dlg->unitEdit->setText(u"个"_s);
            dlg->saveButton->click();
            QCOMPARE(fx.msgs.last(), u"数量不可为0！"_s);
            QCOMPARE(dlg->focusWidget(), dlg->stockEdit);

            dlg->stockEdit->setText(u"4"_s);
            // 2.126 is rounded to 2.13 on save, giving je 4 × 2.13 = 8.52.
            dlg->unitCostEdit->setText(u"2.126"_s);
            dlg->pointsEdit->setText(u"30"_s);
            QApplication::setActiveWindow(dlg);
            dlg->pointsEdit->setFocus();
            QTest::keyClick(dlg->pointsEdit, Qt::Key_Return);   // the last field saves
            QCOMPARE(dlg->unitCostEdit->text(), u"2.13"_s);
            QVERIFY(dlg->isVisible());
            QCOMPARE(dlg->codeEdit->text(), u"无"_s);
            // Totals now include the new row: sl 3+4=7 and je -30+8.52=-21.48; the dialog stays
            // open and keeps its code.
            QCOMPARE(w->panelText(2), u"7"_s);
            QCOMPARE(w->panelText(4), u"-21.48"_s);

            // The same name, code and unit again.
            fx.msgs.clear();
            // Same name, code 无 and unit as the saved row are refused with a warning, and focus
            // goes to the code.
            dlg->nameEdit->setText(u"抱枕"_s);
            dlg->unitEdit->setText(u"个"_s);
            dlg->stockEdit->setText(u"0.5"_s);
            dlg->saveButton->click();
            QCOMPARE(fx.msgs.last(), u"商品不可重复！"_s);
            QCOMPARE(fx.msgs.shown.back().kind, Msg::Warning);
            QCOMPARE(dlg->focusWidget(), dlg->codeEdit);
            // With a new code the row saves: 0.5 × 2.13 = 1.065, stored as 1.06.
            dlg->codeEdit->setText(u"P2"_s);
            dlg->saveButton->click();
            dlg->reject();
        }));
        w->addButton->click();
        // Both rows are found under the untrimmed name's trimmed form, so the name was stored
        // trimmed.
        const auto rows = fx.dm()->connection.rows(u"SELECT txm, sl, jg, je, jfjs FROM zp WHERE ppgg='抱枕' ORDER BY id"_s);
        QCOMPARE(rows.size(), 2);
        auto texts = [](const QVariantList &r) {
            QStringList o;
            for (const QVariant &v : r)
                o << Dataset::toText(v);
            return o;
        };
        QCOMPARE(texts(rows[0]), (QStringList{u"无"_s, u"4"_s, u"2.13"_s, u"8.52"_s, u"30"_s}));
        QCOMPARE(texts(rows[1]), (QStringList{u"P2"_s, u"0.5"_s, u"2.13"_s, u"1.06"_s, u"30"_s}));
        // Panel 2 must agree with the dataset's own sum after both adds.
        QCOMPARE(w->panelText(2), fx.shownSums().first);
    }

    void modifyAndDeleteKeepTheTotals()
    {
        GiftFx fx;
        Shown<GiftListWindow> w(openList());
        // Makes A1 current so that modify edits it.
        fx.dm()->gifts->setCurrentIndex(0);
        fx.modal.drivers.push_back(entry([&](GiftDialog *dlg) {
            QCOMPARE(dlg->windowTitle(), u"修改赠品资料"_s);
            QCOMPARE(dlg->nameEdit->text(), u"靠枕"_s);
            QCOMPARE(dlg->stockEdit->text(), u"5"_s);
            // sl 6 at jg 10 gives je 60; a modification closes the dialog, and totals become 4 and
            // -20.
            dlg->stockEdit->setText(u"6"_s);
            dlg->saveButton->click();
            QVERIFY(!dlg->isVisible());
        }));
        w->modifyButton->click();
        QCOMPARE(fx.value(u"SELECT je FROM zp WHERE txm='A1'"_s), u"60"_s);
        QCOMPARE(w->panelText(2), u"4"_s);
        QCOMPARE(w->panelText(4), u"-20"_s);

        // The confirmation is answered Ok; removing the current A1, with 6 and 60, leaves totals
        // of -2 and -80.
        fx.msgs.answers.push_back(QMessageBox::Ok);
        w->deleteButton->click();
        QCOMPARE(fx.msgs.last(), u"确定要删除此赠品么？"_s);
        QCOMPARE(fx.count(u"zp"_s), 2);
        QCOMPARE(w->panelText(2), u"-2"_s);
        QCOMPARE(w->panelText(4), u"-80"_s);
    }

    void queryByStock_data()
    {
        // choice is an index into the query dialog's stock combo, whose default is its first
        // entry.
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("sl");
        QTest::newRow("all") << 0 << QString() << QStringList{u"A1"_s, u"B2"_s, u"C3"_s} << u"3"_s;
        QTest::newRow("above 0") << 1 << QString() << QStringList{u"A1"_s} << u"5"_s;
        QTest::newRow("0") << 2 << QString() << QStringList{u"B2"_s} << u"0"_s;
        QTest::newRow("below 0") << 3 << QString() << QStringList{u"C3"_s} << u"-2"_s;
        // A name part on its own, with all stocks, matches B2 only.
        QTest::newRow("name") << 0 << u"杯"_s << QStringList{u"B2"_s} << u"0"_s;
    }
    void queryByStock()
    {
        QFETCH(int, choice);
        QFETCH(QString, name);
        QFETCH(QStringList, codes);
        QFETCH(QString, sl);
        GiftFx fx;
        Shown<GiftListWindow> w(openList());
        // Fills and runs the query dialog the list's query button opens; panel 2 then totals only
        // the listed rows.
        fx.modal.drivers.push_back([&](QDialog *d) {
            auto *q = qobject_cast<GiftQueryDialog *>(d);
            QVERIFY(q);
            QCOMPARE(q->stockChoice->currentText(), u"全部"_s);
            q->stockChoice->setCurrentIndex(choice);
            q->nameEdit->setText(name);
            q->queryButton->click();
        });
        w->queryButton->click();
        QCOMPARE(GoodsFx::shown(fx.dm()->gifts, u"txm"_s), codes);
        QCOMPARE(w->panelText(2), sl);
    }

    void pickerHandsTheGiftOver()
    {
        GiftFx fx;
        {
            GiftPicker picker;
            Picks<PickedGift> picks(&picker, &GiftPicker::picked);
            picker.show();
            QCOMPARE(picker.windowTitle(), u"选择赠品资料"_s);
            // The name search narrows gifts to C3, whose code, name, unit and points xuan hands
            // over once.
            picker.nameSearch->setText(u"毯"_s);
            QCOMPARE(fx.dm()->gifts->recordCount(), 1);
            picker.xuan->click();
            QCOMPARE(picks.values.size(), 1);
            const PickedGift &g = picks.values[0];
            QCOMPARE((QStringList{g.code, g.name, g.unit, g.points}), (QStringList{u"C3"_s, u"毛毯"_s, u"条"_s, u"500"_s}));
        }
        // No gift: the warning, and nothing handed over.
        GiftPicker picker;
        Picks<PickedGift> picks(&picker, &GiftPicker::picked);
        picker.show();
        // A code nothing matches leaves no row, so xuan warns and emits nothing; Escape then
        // closes the picker.
        QTest::keyClicks(picker.codeSearch, u"nothing"_s);
        picker.xuan->click();
        QCOMPARE(fx.msgs.last(), u"没有增品可选择！"_s);
        QTest::keyClick(&picker, Qt::Key_Escape);
        QVERIFY(picks.values.isEmpty());
    }

    void printUsesTheGiftTitles()
    {
        GiftFx fx;
        // The driver reads the layout's texts while the dialog opened by printing is showing.
        createListLayouts();
        Shown<GiftListWindow> w(openList());
        QString title, column2, total;
        fx.modal.drivers.push_back([&](QDialog *) {
            title = giftListLayout->QRLdw->text();
            column2 = giftListLayout->element(u"QRL2"_s)->text();
            total = giftListLayout->e1->text();
        });
        w->printButton->click();
        // The title is danwei's mcdy followed by a fixed suffix, and the total is the sl sum, 3.
        QCOMPARE(title, fx.value(u"SELECT mcdy FROM danwei"_s) + u"赠品库存表"_s);
        QCOMPARE(column2, u"赠品名称"_s);
        QCOMPARE(total, u"3"_s);
    }
};

ODV_TEST(GiftsTest)
#include "tst_gifts.moc"
