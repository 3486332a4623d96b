/*
 * Drives the points-exchange list window through its buttons and modal dialogs against a fixture
 * database, checking the grid, the panel totals, member points and gift stock after each action.
 * Each list test builds an ExchangeFx, seeds two exchanges with history (one dated yesterday, one
 * today), then opens the window through openList. A dialog opened by a click is handled by a
 * lambda pushed onto fx.modal.drivers before that click. Message boxes are recorded in fx.msgs,
 * and answers queued there decide confirmations. The last test instead triggers the main window's
 * menu actions and checks the global window pointers they fill.
 */
#include "ExchangeFixture.h"
#include "TestMain.h"
#include "app/MainWindow.h"
#include "data/Schema.h"
#include "print/ListLayout.h"
#include "print/Report.h"
#include "print/ReportItem.h"
#include "stock/PurchaseStatisticsWindow.h"
#include "stock/PointsExchangeQueryDialog.h"
#include "stock/PointsExchangeListWindow.h"
#include "stock/PointsExchangeDialog.h"
#include "ui/DbGrid.h"
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;
using PointsExchange::Mode;

namespace {
// Opens the window through its static entry point and returns the global pointer that call fills,
// the same one the menu action fills.
PointsExchangeListWindow *openList()
{
    PointsExchangeListWindow::openWindow();
    return pointsExchangeListWindow.data();
}

// Reads column col of every record, as text, in the dataset's current order, so a comparison also
// checks the window's filter and its order.
QStringList shown(Dataset *ds, const QString &col)
{
    QStringList out;
    for (int r = 0; r < ds->recordCount(); ++r)
        out << Dataset::toText(ds->valueAt(r, ds->fieldIndex(col)));
    return out;
}

// Yesterday 张三 took one 靠枕; today O'Neil one 水杯.
void history(ExchangeFx &fx)
{
    // The exchanges dataset is opened before posting so that the saves also reach the open list.
    fx.openExchanges();
    PointsExchange::Line l = fx.line(u"8001"_s, u"A1"_s, u"1"_s);
    // Backdating this exchange keeps it out of the list's default of today only, which is why
    // todayAddAndPrint starts with O'1 alone.
    l.rq = QDate::currentDate().addDays(-1);
    PointsExchange::save(*fx.dm(), l, Mode::Add);
    PointsExchange::save(*fx.dm(), fx.line(u"O'1"_s, u"B2"_s, u"1"_s), Mode::Add);
}
} // namespace

class ExchangeListTest : public QObject {
    Q_OBJECT
private slots:
    // Today's exchanges with their totals; an exchange added through the list counts in the
    // totals at once; the print carries the title and the quantity total.
    void todayAddAndPrint()
    {
        ExchangeFx fx;
        history(fx);
        Shown<PointsExchangeListWindow> w(openList());
        Dataset *ds = fx.dm()->pointsExchanges;
        QCOMPARE(shown(ds, u"hybm"_s), QStringList{u"O'1"_s});
        // Panel 2 is the quantity total and panel 4 the points total: one B2 at 20 points.
        QCOMPARE(w->panelText(2), u"1"_s);
        QCOMPARE(w->panelText(4), u"20"_s);
        QCOMPARE(w->panelText(6), u"默认显示当天兑换"_s);
        QCOMPARE(w->legendText->text(), u"未审核数据"_s);

        // Queued before the click because the dialog runs modally inside addButton's click; the
        // driver fills it in and saves as a user would.
        fx.modal.drivers.push_back([&](QDialog *d) {
            auto *dlg = qobject_cast<PointsExchangeDialog *>(d);
            QVERIFY(dlg);
            QCOMPARE(dlg->windowTitle(), u"新增兑换赠品"_s);
            dlg->cardEdit->setText(u"8001"_s);
            dlg->handlerEdit->setText(u"李四"_s);
            dlg->giftCodeEdit->setText(u"B2"_s);
            dlg->quantityEdit->setText(u"2"_s);
            dlg->saveButton->click();
            // Closing the dialog after the save lets the click return, so the totals below come
            // from that one save.
            dlg->reject();
        });
        w->addButton->click();
        QVERIFY(fx.msgs.shown.empty());
        // After 8001 takes 2 × B2, the quantity is 1 + 2 = 3 and the points are 20 + 2 × 20 = 60.
        QCOMPARE(w->panelText(2), u"3"_s);
        QCOMPARE(w->panelText(4), u"60"_s);
        // Member 8001 started with 100: 50 went on yesterday's A1 and 40 on the two B2, leaving
        // 10.
        QCOMPARE(fx.val(u"SELECT zjf FROM kh WHERE bm='8001'"_s), u"10"_s);

        // The layouts must exist before printing, since the driver reads pointsExchangeLayout.
        createListLayouts();
        QString title, total, field7;
        // The print shows a modal dialog; while it is open, the driver copies the layout's title,
        // its quantity total and the field of its seventh detail element.
        fx.modal.drivers.push_back([&](QDialog *) {
            title = pointsExchangeLayout->QRLdw->text();
            total = pointsExchangeLayout->e1->text();
            field7 = pointsExchangeLayout->element(u"QRD7"_s)->field();
        });
        w->printButton->click();
        QCOMPARE(title, fx.val(u"SELECT mcdy FROM danwei"_s) + u"兑换赠品明细表"_s);
        QCOMPARE(total, u"3"_s);
        QCOMPARE(field7, u"hymc"_s);
    }

    // Un-audit through the list: confirmed, the points and the gift back, the row green and
    // open to modification; asked again, an un-audited row is refused; a member gone since
    // is refused and nothing moves.
    void unauditThroughTheList()
    {
        ExchangeFx fx;
        history(fx);
        Shown<PointsExchangeListWindow> w(openList());
        // The current row is today's audited O'1 exchange, so modification is refused with a
        // message.
        w->modifyButton->click();
        QCOMPARE(fx.msgs.last(), u"审核数据不可修改，请先反审！"_s);

        fx.msgs.clear();
        // Un-audit asks first; the confirmation passes, O'1 gets its 20 points back (10 to 30) and
        // B2 its unit (0 to 1).
        w->unauditButton->click();
        QCOMPARE(fx.msgs.texts(), QStringList{u"确定要反审么？"_s});
        QCOMPARE(fx.val(u"SELECT zjf FROM kh WHERE bm='O''1'"_s), u"30"_s);
        QCOMPARE(fx.val(u"SELECT sl FROM zp WHERE txm='B2'"_s), u"1"_s);
        QCOMPARE(w->grid->model()->index(0, 0).data(Qt::DisplayRole).toString(), u"未审核"_s);
        QVERIFY(w->grid->model()->index(0, 0).data(Qt::BackgroundRole).isValid());
        // A row already un-audited: asked first, then refused (cancelled: not even that).
        fx.msgs.clear();
        // A queued Cancel answers the confirmation, so the already-un-audited check is never
        // reached.
        fx.msgs.answers.push_back(QMessageBox::Cancel);
        w->unauditButton->click();
        QCOMPARE(fx.msgs.texts(), QStringList{u"确定要反审么？"_s});
        fx.msgs.clear();
        // With no answer queued the confirmation passes, and this second un-audit is refused with
        // a warning; the points stay at 30.
        w->unauditButton->click();
        QCOMPARE(fx.msgs.texts(), (QStringList{u"确定要反审么？"_s, u"数据已经反审！"_s}));
        QCOMPARE(fx.msgs.shown.back().title, u"警告"_s);
        QCOMPARE(fx.val(u"SELECT zjf FROM kh WHERE bm='O''1'"_s), u"30"_s);

        // Modifying the un-audited row and saving it unchanged charges O'1 again (30 to 10) and
        // marks the row audited.
        fx.modal.drivers.push_back([&](QDialog *d) {
            auto *dlg = qobject_cast<PointsExchangeDialog *>(d);
            QCOMPARE(dlg->windowTitle(), u"修改兑换赠品"_s);
            QCOMPARE(dlg->memberNameEdit->text(), u"O'Neil"_s);
            dlg->saveButton->click();
        });
        w->modifyButton->click();
        QCOMPARE(fx.val(u"SELECT zjf FROM kh WHERE bm='O''1'"_s), u"10"_s);
        QCOMPARE(fx.dm()->pointsExchanges->text(u"shbj"_s), u"已审核"_s);

        // The gift deleted meanwhile comes back at price 0 with what the exchange took.
        fx.db.exec(u"DELETE FROM zp WHERE txm='B2'"_s);
        w->unauditButton->click();
        QCOMPARE(fx.val(u"SELECT sl||'|'||jg||'|'||je||'|'||jfjs FROM zp WHERE txm='B2'"_s), u"1.0|0.0|0.0|20.0"_s);
        QCOMPARE(fx.val(u"SELECT zjf FROM kh WHERE bm='O''1'"_s), u"30"_s);
        // Saving again re-audits the row, so the member case below starts from an audited
        // exchange.
        fx.modal.drivers.push_back([&](QDialog *d) { qobject_cast<PointsExchangeDialog *>(d)->saveButton->click(); });
        w->modifyButton->click();

        // With the member gone the un-audit is refused, and the snapshot shows that no table
        // changed.
        fx.db.exec(u"DELETE FROM kh WHERE bm='O''1'"_s);
        const QString before = fx.snapshot();
        fx.msgs.clear();
        w->unauditButton->click();
        QCOMPARE(fx.msgs.last(), u"会员资料不存在，不可反审！"_s);
        QCOMPARE(fx.msgs.shown.back().title, u"警告"_s);
        QCOMPARE(fx.snapshot(), before);
    }

    // The query: member card with a quote, the audit flag, a hostile text that finds
    // nothing and changes nothing.
    void queryAsTyped()
    {
        ExchangeFx fx;
        history(fx);
        Shown<PointsExchangeListWindow> w(openList());
        // Each call queues a driver for the query dialog, runs the query and returns the member
        // cards the list then holds; combo index 0 leaves the audit flag open, 1 asks for
        // un-audited rows and 2 for audited ones.
        auto query = [&](const QString &card, int audit) {
            fx.modal.drivers.push_back([=](QDialog *d) {
                auto *q = qobject_cast<PointsExchangeQueryDialog *>(d);
                QVERIFY(q);
                QCOMPARE(q->kindCombo->itemText(2), u"已审核"_s);
                q->memberEdit->setText(card);
                q->kindCombo->setCurrentIndex(audit);
                q->queryButton->click();
            });
            w->queryButton->click();
            return shown(fx.dm()->pointsExchanges, u"hybm"_s);
        };
        // Without a card the query covers both days, unlike the default list: points 50 + 20 = 70.
        QCOMPARE(query(QString(), 0), (QStringList{u"8001"_s, u"O'1"_s}));
        QCOMPARE(w->panelText(4), u"70"_s);
        // A partial card with a quote in it matches O'1 as text.
        QCOMPARE(query(u"O'"_s, 2), QStringList{u"O'1"_s});
        QCOMPARE(query(QString(), 1), QStringList());
        QCOMPARE(w->panelText(2), u"0"_s);
        const QString before = fx.snapshot();
        // A statement typed as a card matches no row and leaves the database as it was.
        QCOMPARE(query(u"'; drop table duihuan; --"_s, 0), QStringList());
        QCOMPARE(fx.snapshot(), before);
    }

    // The menu items open the exchange list (the navigation chart's spots perform the same
    // item) and the purchase statistics.
    void menuItemsOpenTheirWindows()
    {
        ExchangeFx fx;
        fx.dm()->operators->reopen(Query(QStringList{u"select * from yhsz where yhmc=?"_s}, {QString::fromUtf16(Schema::AdminName)}));
        auto main = std::make_unique<MainWindow>();
        main->show();
        // No list window exists until the action runs; triggering the action fills the global
        // pointer.
        QVERIFY(!pointsExchangeListWindow);
        main->pointsExchangeAction->trigger();
        QVERIFY(pointsExchangeListWindow);
        QCOMPARE(pointsExchangeListWindow->windowTitle(), u"积分兑换赠品"_s);
        pointsExchangeListWindow->close();
        main->purchaseStatisticsAction->trigger();
        QVERIFY(purchaseStatisticsWindow);
        QCOMPARE(purchaseStatisticsWindow->windowTitle(), u"采购统计表"_s);
        purchaseStatisticsWindow->close();
        // Destroying the main window and then delivering DeferredDelete events runs any pending
        // deleteLater calls, so no object outlives the test.
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

ODV_TEST(ExchangeListTest)
#include "tst_exchangelist.moc"
