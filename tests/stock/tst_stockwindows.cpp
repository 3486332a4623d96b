#include "Fixture.h"
#include "TestMain.h"
#include "app/MainWindow.h"
#include "data/Dataset.h"
#include "data/Schema.h"
#include "data/Sql.h"
#include "data/DataModule.h"
#include "masterdata/CategoryTree.h"
#include "masterdata/LookupList.h"
#include "masterdata/GoodsListWindow.h"
#include "print/ListLayout.h"
#include "print/ReportItem.h"
#include "stock/PurchaseListWindow.h"
#include "stock/StockOutListWindow.h"
#include "stock/PurchaseQueryDialog.h"
#include "stock/StockViewWindow.h"
#include "stock/StockInListWindow.h"
#include "stock/PurchaseDialog.h"
#include "stock/StockInDialog.h"
#include "stock/UnitConversionDialog.h"
#include "stock/RestockDialog.h"
#include "ui/DbGrid.h"
#include "ui/Fonts.h"
#include "ui/SearchPicker.h"
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {
// The main window after a login (the administrator, or "仓管" with no rights), on a few
// goods, a supplier, an employee and the stock kinds.
//   6901 枕套 个 床品: stock 10 at 100.00 (cost 10), purchase price 12
//   6902 毛巾 条 毛巾: stock 10 at 40.00 (cost 4), purchase price 5
//   6903 浴巾 箱 毛巾: stock 5 at 240.00 (cost 48); 6913 浴巾 条 毛巾: stock 0 (cost 4)
struct StockFx {
    TestDb db;
    MsgSpy msgs;
    ModalDriver modal;
    std::unique_ptr<MainWindow> main;

    explicit StockFx(const QString &user = QString::fromUtf16(Schema::AdminName))
    {
        db.exec(u"INSERT INTO sp (txm,ppgg,dw,lb,jj,xj,kcsl,kcjg,kcje) VALUES "
                u"('6901','枕套','个','床品',12,20,10,10,100),"
                u"('6902','毛巾','条','毛巾',5,8,10,4,40),"
                u"('6903','浴巾','箱','毛巾',60,90,5,48,240),"
                u"('6913','浴巾','条','毛巾',5,8,0,4,0)"_s);
        db.exec(u"INSERT INTO lb (lb) VALUES ('床品'),('毛巾')"_s);
        db.exec(u"INSERT INTO ghs (mc,lxr) VALUES ('甲厂','老李')"_s);
        db.exec(u"INSERT INTO yg (xm,xb) VALUES ('王五','男')"_s);
        db.exec(u"INSERT INTO rklx (lx) VALUES ('盘盈')"_s);
        db.exec(u"INSERT INTO cklx (lx) VALUES ('报损')"_s);
        db.exec(u"INSERT INTO yhsz (yhmc,yhmm) VALUES ('仓管','1')"_s);
        db.dm()->operators->reopen(u"select * from yhsz where yhmc="_s + Sql::q(user));
        main = std::make_unique<MainWindow>();
        main->show();
        main->activateWindow();
        (void)QTest::qWaitForWindowActive(main.get());   // offscreen windows need not become active
    }
    ~StockFx()
    {
        for (QWidget *w : std::initializer_list<QWidget *>{purchaseListWindow, stockInListWindow, stockOutListWindow, stockViewWindow})
            if (w)
                w->close();
    }
    QString val(const QString &sql) { return Dataset::toText(db.scalar(sql)); }
    QString stock(const QString &txm, const QString &dw)
    {
        const auto r = db.dm()->connection.rows(u"SELECT kcsl,kcjg,kcje FROM sp WHERE txm='%1' AND dw='%2'"_s.arg(txm, dw));
        return Dataset::toDecimal(r[0][0]).toString() + u'/' + Dataset::toDecimal(r[0][1]).format2() + u'/'
               + Dataset::toDecimal(r[0][2]).format2();
    }
    // The next modal picker selects its first row.
    void pickFirst()
    {
        modal.drivers.push_back([](QDialog *d) {
            if (auto *p = qobject_cast<SearchPicker *>(d))
                p->xuan->click();
            else if (auto *l = qobject_cast<LookupList *>(d))
                l->xuan->click();
        });
    }
};

void type(QWidget *w, const QString &text)
{
    w->setFocus();
    auto *e = qobject_cast<QLineEdit *>(w);
    if (e)
        e->selectAll();
    // Chinese comes from the input method, a whole text at a time.
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 128;
    if (ascii || !e)
        QTest::keyClicks(w, text);
    else
        e->insert(text);
}
void enter(QWidget *w)
{
    w->setFocus();
    QTest::keyClick(w, Qt::Key_Return);
}
} // namespace

class StockWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // A purchase keyed in through the pickers and the code, un-audited, modified; the
    // refusals before anything is written.
    void purchaseByKeys()
    {
        StockFx f;
        f.main->purchasesAction->trigger();
        PurchaseListWindow *l = purchaseListWindow;
        QVERIFY(l);
        QCOMPARE(l->windowTitle(), u"采购入库"_s);
        QCOMPARE(l->panelText(2), u"0"_s);

        QStringList seen;
        f.modal.drivers.push_back([&](QDialog *d) {
            auto *e = qobject_cast<PurchaseDialog *>(d);
            QVERIFY(e);
            QCOMPARE(e->windowTitle(), u"新增采购入库"_s);
            QCOMPARE(e->focusWidget(), e->partyEdit);
            f.pickFirst();
            enter(e->partyEdit);   // empty: the supplier picker
            QCOMPARE(e->partyEdit->text(), u"甲厂"_s);
            enter(e->partyEdit);
            QCOMPARE(e->focusWidget(), e->handlerEdit);
            f.pickFirst();
            enter(e->handlerEdit);
            QCOMPARE(e->handlerEdit->text(), u"王五"_s);

            // Refusals: no goods, then a pasted quantity that is no number, then 0.
            e->saveButton->click();
            type(e->codeEdit, u"6901"_s);
            QCOMPARE(e->goodsNameEdit->text(), u"枕套"_s);
            QCOMPARE(e->unitEdit->text(), u"个"_s);
            QCOMPARE(e->priceEdit->text(), u"12"_s);
            e->quantityEdit->setText(u"5-"_s);
            e->saveButton->click();
            e->quantityEdit->setText(u"0"_s);
            e->saveButton->click();
            seen = f.msgs.texts();

            enter(e->codeEdit);
            QCOMPARE(e->focusWidget(), e->priceEdit);
            type(e->priceEdit, u"13"_s);
            enter(e->priceEdit);
            type(e->quantityEdit, u"5"_s);
            QCOMPARE(e->amountEdit->text(), u"65.00"_s);
            enter(e->quantityEdit);
            type(e->remarkEdit, u"春季'补"_s);
            enter(e->remarkEdit);   // saves and stays for the next line
            QCOMPARE(e->partyEdit->text(), u"甲厂"_s);
            QCOMPARE(e->handlerEdit->text(), u"王五"_s);
            QVERIFY(e->codeEdit->text().isEmpty());
            QCOMPARE(e->quantityEdit->text(), u"0"_s);
            QCOMPARE(e->focusWidget(), e->codeEdit);
            QTest::keyClick(e, Qt::Key_Escape);
        });
        l->addButton->click();
        QCOMPARE(seen, (QStringList{u"商品不可为空！"_s, u"“采购数量”不是有效的数字，请重新输入！"_s, u"数量不可为0！"_s}));
        QCOMPARE(f.stock(u"6901"_s, u"个"_s), u"15/11.00/165.00"_s);
        QCOMPARE(f.val(u"SELECT shbj||ghs||jsr||sl||'/'||je||bz FROM cgfx"_s), u"已审核甲厂王五5.0/65.0春季'补"_s);
        QCOMPARE(l->grid->model()->rowCount(), 1);
        QCOMPARE(l->panelText(2), u"5"_s);
        QCOMPARE(l->panelText(4), u"65"_s);

        // Un-audit, then modify: 3 at 13.
        f.msgs.clear();
        l->unauditButton->click();
        QCOMPARE(f.msgs.texts(), QStringList{u"确定要反审么？"_s});
        QCOMPARE(f.stock(u"6901"_s, u"个"_s), u"10/10.00/100.00"_s);
        QCOMPARE(l->grid->model()->data(l->grid->model()->index(0, 0), Qt::BackgroundRole).value<QColor>(),
                 Fonts::unaudited());
        f.modal.drivers.push_back([](QDialog *d) {
            auto *e = qobject_cast<PurchaseDialog *>(d);
            QCOMPARE(e->windowTitle(), u"修改采购入库"_s);
            QCOMPARE(e->priceEdit->text(), u"13"_s);   // the row's price, not the catalogue's
            QCOMPARE(e->focusWidget(), e->codeEdit);
            type(e->priceEdit, u"12.345"_s);   // saved "0.00", half to even
            type(e->quantityEdit, u"3"_s);
            enter(e->quantityEdit);
            enter(e->remarkEdit);
        });
        emit l->grid->rowDoubleClicked();
        QCOMPARE(f.stock(u"6901"_s, u"个"_s), u"13/10.54/137.02"_s);
        QCOMPARE(l->panelText(4), u"37.02"_s);
        QCOMPARE(f.val(u"SELECT shbj||jg||'/'||je FROM cgfx"_s), u"已审核12.34/37.02"_s);

        // Print: the list's rows and totals under "采购明细表" (the preview is closed unseen).
        l->printButton->click();
        QVERIFY(stockLinesLayout->QRLdw->text().endsWith(u"采购明细表"_s));
        QCOMPARE(stockLinesLayout->e1->text(), u"3"_s);
        QCOMPARE(stockLinesLayout->e2->text(), u"37.02"_s);

        // The query: returns only (none), then everything from the supplier.
        f.modal.drivers.push_back([](QDialog *d) {
            auto *q = qobject_cast<PurchaseQueryDialog *>(d);
            q->kindCombo->setCurrentIndex(2);
            enter(q->kindCombo);
            QCOMPARE(q->focusWidget(), q->supplierEdit);
            q->employeeEdit->setFocus();
            enter(q->employeeEdit);
        });
        l->queryButton->click();
        QCOMPARE(l->grid->model()->rowCount(), 0);
        QCOMPARE(l->panelText(2), u"0"_s);
        QTest::keyClick(l, Qt::Key_Escape);
        QTRY_VERIFY(!purchaseListWindow);
    }

    // A posting that fails halfway (the goods row refuses the update) leaves neither the
    // purchase row nor the goods row changed; the dialog keeps what was typed.
    void failedPostingWritesNothing()
    {
        StockFx f;
        f.db.failOn(u"no_stock"_s, u"BEFORE UPDATE OF kcsl ON sp"_s, u"stock locked"_s);
        f.main->purchasesAction->trigger();
        QString code;
        f.modal.drivers.push_back([&](QDialog *d) {
            auto *e = qobject_cast<PurchaseDialog *>(d);
            e->partyEdit->setText(u"甲厂"_s);
            e->handlerEdit->setText(u"王五"_s);
            type(e->codeEdit, u"6901"_s);
            type(e->quantityEdit, u"5"_s);
            e->saveButton->click();
            code = e->codeEdit->text();
            QTest::keyClick(e, Qt::Key_Escape);
        });
        purchaseListWindow->addButton->click();
        QCOMPARE(f.msgs.shown.size(), size_t(1));
        QCOMPARE(f.msgs.shown[0].kind, Msg::Error);
        QVERIFY(f.msgs.last().contains(u"stock locked"_s));
        QCOMPARE(code, u"6901"_s);
        QCOMPARE(f.val(u"SELECT count(*) FROM cgfx"_s), u"0"_s);
        QCOMPARE(purchaseListWindow->grid->model()->rowCount(), 0);
        QCOMPARE(f.stock(u"6901"_s, u"个"_s), u"10/10.00/100.00"_s);
    }

    // A code typed into the purchase dialog is looked up on its own: the goods list open
    // beside it keeps every row.
    void typedCodeLeavesTheGoodsListAlone()
    {
        StockFx f;
        f.main->goodsAction->trigger();
        QVERIFY(goodsListWindow);
        QCOMPARE(goodsListWindow->grid->model()->rowCount(), 4);
        f.main->purchasesAction->trigger();
        QString price;
        f.modal.drivers.push_back([&](QDialog *d) {
            auto *e = qobject_cast<PurchaseDialog *>(d);
            type(e->codeEdit, u"6902"_s);
            price = e->priceEdit->text();
            QTest::keyClick(e, Qt::Key_Escape);
        });
        purchaseListWindow->addButton->click();
        QCOMPARE(price, u"5"_s);
        QCOMPARE(goodsListWindow->grid->model()->rowCount(), 4);
        goodsListWindow->close();
    }

    // Stock-in at cost through its type list; stock-out beyond the stock.
    void stockInAndOut()
    {
        StockFx f;
        f.main->stockInAction->trigger();
        QVERIFY(stockInListWindow);
        f.modal.drivers.push_back([&](QDialog *d) {
            auto *e = qobject_cast<StockInDialog *>(d);
            QVERIFY(e);
            QCOMPARE(e->windowTitle(), u"新增其他入库"_s);
            e->saveButton->click();   // no type
            f.pickFirst();
            enter(e->partyEdit);       // the type list
            QCOMPARE(e->partyEdit->text(), u"盘盈"_s);
            enter(e->partyEdit);
            f.pickFirst();
            enter(e->handlerEdit);
            type(e->codeEdit, u"6902"_s);
            QCOMPARE(e->priceEdit->text(), u"4");   // the unit cost
            type(e->priceEdit, u"6"_s);
            type(e->quantityEdit, u"5"_s);
            enter(e->remarkEdit);
            QTest::keyClick(e, Qt::Key_Escape);
        });
        stockInListWindow->addButton->click();
        QCOMPARE(f.msgs.texts().value(0), u"入库类型不可为空！"_s);
        QCOMPARE(f.stock(u"6902"_s, u"条"_s), u"15/4.00/60.00"_s);
        QCOMPARE(f.val(u"SELECT lx||jg||'/'||je FROM rkfx"_s), u"盘盈6.0/30.0"_s);
        f.msgs.clear();
        stockInListWindow->unauditButton->click();
        QCOMPARE(f.stock(u"6902"_s, u"条"_s), u"10/4.00/40.00"_s);
        QTest::keyClick(stockInListWindow, Qt::Key_Escape);
        QTRY_VERIFY(!stockInListWindow);

        f.main->stockOutAction->trigger();
        QVERIFY(stockOutListWindow);
        f.modal.drivers.push_back([&](QDialog *d) {
            auto *e = qobject_cast<StockEntry *>(d);
            QCOMPARE(e->objectName(), u"TFtjck1"_s);
            f.pickFirst();
            enter(e->partyEdit);
            QCOMPARE(e->partyEdit->text(), u"报损"_s);
            f.pickFirst();
            e->pickHandlerButton->click();
            type(e->codeEdit, u"6902"_s);
            type(e->quantityEdit, u"12"_s);
            enter(e->remarkEdit);
            QTest::keyClick(e, Qt::Key_Escape);
        });
        stockOutListWindow->addButton->click();
        QCOMPARE(f.stock(u"6902"_s, u"条"_s), u"-2/4.00/-8.00"_s);
        QCOMPARE(stockOutListWindow->panelText(4), u"48"_s);
        // Deleting an audited row leaves its posting in stock.
        stockOutListWindow->deleteItem->trigger();
        QCOMPARE(f.val(u"SELECT count(*) FROM ckfx"_s), u"0"_s);
        QCOMPARE(stockOutListWindow->panelText(2), u"0"_s);
        QCOMPARE(f.stock(u"6902"_s, u"条"_s), u"-2/4.00/-8.00"_s);
    }

    // A goods pick fills the code, name, unit and the price the entry posts at (the
    // purchase price for purchases, the unit cost otherwise). Purchases and conversions
    // look a changed code up again at once; the other entries once the code is entered.
    void goodsPickedIntoTheEntries_data()
    {
        QTest::addColumn<QString>("opener");   // the menu item or button opening the list
        QTest::addColumn<QString>("add");      // the list's button opening the entry
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("edits");   // code, name, unit (, price)
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<bool>("scans");
        const QStringList four{u"Edit4"_s, u"Edit5"_s, u"Edit6"_s, u"Edit7"_s};
        QTest::newRow("purchase") << u"N301"_s << u"SB44"_s << u"TFtjcg1"_s << four
                                  << QStringList{u"6903"_s, u"浴巾"_s, u"箱"_s, u"60"_s} << true;
        QTest::newRow("stock-in") << u"N303"_s << u"SB44"_s << u"TFtjrk1"_s << four
                                  << QStringList{u"6903"_s, u"浴巾"_s, u"箱"_s, u"48"_s} << false;
        QTest::newRow("stock-out") << u"N304"_s << u"SB44"_s << u"TFtjck1"_s << four
                                   << QStringList{u"6903"_s, u"浴巾"_s, u"箱"_s, u"48"_s} << false;
        QTest::newRow("conversion") << u"SpeedButton6"_s << u"SB66"_s << u"TFxgkcfx2"_s
                                    << QStringList{u"Edit5"_s, u"Edit6"_s, u"Edit7"_s}
                                    << QStringList{u"6903"_s, u"浴巾"_s, u"箱"_s} << true;
    }
    void goodsPickedIntoTheEntries()
    {
        QFETCH(QString, opener);
        QFETCH(QString, add);
        QFETCH(QString, entry);
        QFETCH(QStringList, edits);
        QFETCH(QStringList, values);
        QFETCH(bool, scans);
        StockFx f;
        if (auto *a = f.main->findChild<QAction *>(opener))
            a->trigger();
        else
            f.main->findChild<QAbstractButton *>(opener)->click();
        QStringList shown;
        QString afterTyping;
        f.modal.drivers.push_back([&](QDialog *d) {
            QCOMPARE(d->objectName(), entry);
            auto edit = [d](const QString &name) { return d->findChild<QLineEdit *>(name); };
            f.modal.drivers.push_back([](QDialog *p) {
                auto *picker = qobject_cast<SearchPicker *>(p);
                QVERIFY(picker->dataset()->locate(u"txm"_s, u"6903"_s));
                picker->xuan->click();
            });
            enter(edit(edits[0]));   // nothing keyed: the goods picker
            for (const QString &name : edits)
                shown << edit(name)->text();
            edit(edits[0])->setText(u"6901"_s);   // without entering the edit
            afterTyping = edit(edits[1])->text();
            QTest::keyClick(d, Qt::Key_Escape);
        });
        f.main->findChild<QAbstractButton *>(add)->click();
        QCOMPARE(f.modal.opened, (QStringList{entry, u"TFsp2"_s}));
        QCOMPARE(shown, values);
        QCOMPARE(afterTyping, scans ? u"枕套"_s : u"浴巾"_s);
    }

    // The stock view: totals, a category, zeroing it, restock and conversion.
    void stockView()
    {
        StockFx f;
        f.main->stockButton->click();
        StockViewWindow *v = stockViewWindow;
        QVERIFY(v);
        QCOMPARE(v->windowTitle(), u"库存明细表"_s);
        QCOMPARE(v->grid->model()->rowCount(), 4);
        QCOMPARE(v->panelText(2), u"25"_s);
        QCOMPARE(v->panelText(4), u"380"_s);

        // Restock of the towel (double click): 10 at 5.00 on 10 / 40.00.
        v->dataset()->setCurrentIndex(1);
        f.modal.drivers.push_back([&](QDialog *d) {
            auto *r = qobject_cast<RestockDialog *>(d);
            QVERIFY(r);
            QCOMPARE(r->focusWidget(), r->ghs);
            QCOMPARE(r->dateEdit->date(), QDate::currentDate());
            QCOMPARE(r->kcsl->text(), u"10"_s);
            f.pickFirst();
            enter(r->ghs);
            enter(r->ghs);
            QCOMPARE(r->focusWidget(), r->cgsl);
            type(r->cgsl, u"10"_s);
            enter(r->cgsl);
        });
        emit v->grid->rowDoubleClicked();
        QVERIFY(stockViewWindow);
        QCOMPARE(f.stock(u"6902"_s, u"条"_s), u"20/4.50/90.00"_s);
        QCOMPARE(v->dataset()->dec(u"kcsl"_s), Decimal::fromString(u"20"));
        QCOMPARE(f.val(u"SELECT rq||ghs||jsr||jg||'/'||sl||bz FROM cgfx"_s),
                 QDate::currentDate().toString(u"yyyy-MM-dd"_s) + u"甲厂系统管理员5.0/10.0补货"_s);

        // Convert 2 boxes (base 12) into pieces; the view then shows the target row.
        v->dataset()->setCurrentIndex(2);
        f.modal.drivers.push_back([](QDialog *d) {
            auto *c = qobject_cast<UnitConversionDialog *>(d);
            QVERIFY(c);
            QCOMPARE(c->unitEdit->text(), u"箱"_s);
            c->saveButton->click();
            type(c->targetCodeEdit, u"6903"_s);   // the same goods in the same unit
            c->saveButton->click();
            type(c->targetCodeEdit, u"6913"_s);
            QCOMPARE(c->targetUnitEdit->text(), u"条"_s);
            enter(c->targetCodeEdit);
            type(c->baseEdit, u"12"_s);
            enter(c->baseEdit);
            type(c->quantityEdit, u"2"_s);
            QCOMPARE(c->resultEdit->text(), u"24.00"_s);
            enter(c->quantityEdit);
        });
        f.msgs.clear();
        v->convertButton->click();
        QCOMPARE(f.msgs.texts(), (QStringList{u"换算商品不可为空！"_s, u"计量单位相同，不可转换！"_s}));
        QVERIFY(stockViewWindow);
        QCOMPARE(f.stock(u"6903"_s, u"箱"_s), u"3/48.00/144.00"_s);
        QCOMPARE(f.stock(u"6913"_s, u"条"_s), u"24/4.00/96.00"_s);
        QCOMPARE(v->grid->model()->rowCount(), 1);
        QCOMPARE(v->panelText(2), u"24"_s);

        // The category 毛巾, zeroed: the others keep their stock, unit costs stay.
        QTreeWidgetItem *towels = v->categoryTree->topLevelItem(0)->child(1);
        QCOMPARE(towels->text(0), u"毛巾"_s);
        v->categoryTree->setCurrentItem(towels);
        emit v->categoryTree->nodeClicked(towels);
        QCOMPARE(v->grid->model()->rowCount(), 3);
        QCOMPARE(v->panelText(2), u"47"_s);
        f.msgs.clear();
        v->zeroButton->click();
        QCOMPARE(f.msgs.last(), u"确定要归零本批库存么？\n\n1、一旦归零，当前显示的这批库存会统一为0  \n\n"
                                u"2、归零只对当前显示的这批库存操作，建议先查询后归零"_s);
        QCOMPARE(f.val(u"SELECT group_concat(kcsl||'/'||kcjg||'/'||kcje, ',') FROM sp WHERE lb='毛巾'"_s),
                 u"0.0/4.5/0.0,0.0/48.0/0.0,0.0/4.0/0.0"_s);
        QCOMPARE(f.stock(u"6901"_s, u"个"_s), u"10/10.00/100.00"_s);
        QCOMPARE(v->panelText(2), u"0"_s);

        // Print without prices: the goods stock list with the sales price.
        v->printWithoutCostItem->trigger();
        QVERIFY(giftListLayout->QRLdw->text().endsWith(u"商品库存表"_s));
        QCOMPARE(giftListLayout->e1->text(), u"0"_s);

        // Esc closes the view.
        QTest::keyClick(v, Qt::Key_Escape);
        QTRY_VERIFY(!stockViewWindow);
    }

    // Without the rights: no prices, no zeroing, no print with prices.
    void withoutRights()
    {
        StockFx f(u"仓管"_s);
        StockViewWindow::openWindow();
        StockViewWindow *v = stockViewWindow;
        QCOMPARE(v->panelText(2), u"25"_s);
        QVERIFY(v->panelText(4).isEmpty());
        QVERIFY(v->grid->isColumnHidden(v->grid->columnOf(u"kcjg"_s)));
        QVERIFY(v->grid->isColumnHidden(v->grid->columnOf(u"kcje"_s)));
        emit v->categoryTree->nodeClicked(v->categoryTree->topLevelItem(0));
        QVERIFY(v->panelText(4).isEmpty());
        v->dataset()->close();
        v->zeroButton->click();
        QCOMPARE(f.msgs.texts(), QStringList{u"你无权归零库存！"_s});
        v->printWithCostItem->trigger();
        QCOMPARE(f.msgs.last(), u"库存价格未显示，不可打印！"_s);
        QCOMPARE(f.stock(u"6901"_s, u"个"_s), u"10/10.00/100.00"_s);
    }
};

ODV_TEST(StockWindowsTest)
#include "tst_stockwindows.moc"
