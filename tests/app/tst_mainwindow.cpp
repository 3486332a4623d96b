/*
 * Tests the main window shown after an operator logs in. MainFixture seeds a test database with
 * the operator and their rights, and points the operators dataset at that operator before building
 * the window. The tests check which menu actions come out enabled, and that toolbar buttons
 * trigger their actions. They also cover one window per child class, where child windows are
 * placed, help requests routed through ShellSpy, the about box through the Modal hook, and the
 * exit questions answered through MsgSpy. The rest covers the status-bar clock and the birthday
 * keys and check, whose static reminder hook is reset after every test.
 */
#include "Fixture.h"
#include "TestMain.h"
#include "app/MainWindow.h"
#include "app/CapitalsConverterWindow.h"
#include "data/Dataset.h"
#include "data/Schema.h"
#include "data/DataModule.h"
#include "ui/Modal.h"
#include "util/AppPaths.h"
#include <QDialog>
#include <QLabel>
#include <QRegularExpression>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace Qt::StringLiterals;

namespace {
// The main window as it stands after the login of an operator.
struct MainFixture {
    TestDb db;
    MsgSpy msgs;
    ShellSpy shell;
    std::unique_ptr<MainWindow> w;

    // Only a non-administrator operator gets rows: a row with an empty password, one row per
    // right, and every right granted to the same name with a quote appended. That last set proves
    // the rights lookup matches the exact name, including quoting.
    explicit MainFixture(const QString &op = QString::fromUtf16(Schema::AdminName), const QStringList &rights = {})
    {
        if (op != QString::fromUtf16(Schema::AdminName)) {
            db.dm()->connection.exec(u"INSERT INTO yhsz (yhmc, yhmm) VALUES (?, '')"_s, {op});
            for (const QString &r : rights)
                db.dm()->connection.exec(u"INSERT INTO quanxian (yh, qx) VALUES (?, ?)"_s, {op, r});
            // Every right for a look-alike name, which must not count for this operator.
            for (const QString &r : Schema::permissionNames())
                db.dm()->connection.exec(u"INSERT INTO quanxian (yh, qx) VALUES (?, ?)"_s, {op + u"'"_s, r});
        }
        // The window is built only after the operators dataset holds this operator, so its status
        // texts and enabled items reflect them.
        db.dm()->operators->reopen(Query({u"select * from yhsz where yhmc=?"_s}, {op}));
        w = std::make_unique<MainWindow>();
        w->show();
    }
    // Splits the names on spaces and looks each action up by object name, in the order given; a
    // name with no matching action contributes a null entry.
    QList<QAction *> items(const char *names) const
    {
        QList<QAction *> out;
        for (const QString &n : QString::fromLatin1(names).split(u' '))
            out << w->findChild<QAction *>(n);
        return out;
    }
};

// The AlwaysOn actions must be enabled for every operator in the permissions table; the Gated
// actions depend on rights, and the administrator row expects all of them enabled.
const char *AlwaysOn = "N105 N106 N107 N109 N110 N111 N407 N801 N802 N804 N805 N806 N809 N810 N10";
const char *Gated = "N101 N102 N104 N201 N202 N204 N203 N206 N306 N301 N406 N302 N401 N402 N403 N404 "
                    "N303 N304 N701 N702 N704 N705 N707";
} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // The hook is static, so a lambda capturing a finished test's locals must not outlive that
    // test.
    void cleanup() { MainWindow::openBirthdayReminder = nullptr; }

    void captionFromTheShop()
    {
        MainFixture f;
        QCOMPARE(f.w->windowTitle(), u"Ordavin软件家纺床品版V2014　［使用单位：示例家纺店］"_s);
    }

    void permissions_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<QString>("enabled");   // gated items that come out enabled
        QTest::addColumn<QString>("kcsc");
        QTest::addColumn<QString>("kcjg");
        // The administrator has no rights rows, yet every gated item is enabled and both status
        // panels show the permissive wording.
        QTest::newRow("administrator") << QString::fromUtf16(Schema::AdminName) << QStringList() << QString::fromLatin1(Gated)
                                       << u"归零"_s << u"显示价格"_s;
        QTest::newRow("no rights") << u"店员 O'Hara"_s << QStringList() << QString() << u"不归零"_s << u"不显价格"_s;
        // Two rights enable exactly the sales item and the four statistics items, and switch the
        // price panel on while zeroing stays off.
        QTest::newRow("sales and stock prices")
            << u"收银'员"_s << QStringList{u"销售管理"_s, u"显示库存价格"_s} << u"N302 N401 N402 N403 N404"_s
            << u"不归零"_s << u"显示价格"_s;
        // The members right enables three items, and the zeroing right alone flips the zeroing
        // panel.
        QTest::newRow("members and zeroing")
            << u"会员专员"_s << QStringList{u"会员管理"_s, u"库存归零"_s} << u"N203 N206 N306"_s << u"归零"_s
            << u"不显价格"_s;
    }
    void permissions()
    {
        QFETCH(QString, op);
        QFETCH(QStringList, rights);
        QFETCH(QString, enabled);
        QFETCH(QString, kcsc);
        QFETCH(QString, kcjg);
        MainFixture f(op, rights);
        QCOMPARE(f.w->STyhm->text(), op);
        QCOMPARE(f.w->StatusPanels[0]->text(), u"操作员："_s + op);
        const QStringList on = enabled.split(u' ', Qt::SkipEmptyParts);
        // Each gated item must be enabled exactly when the row lists it; the object name is the
        // failure message.
        for (QAction *a : f.items(Gated))
            QVERIFY2(a->isEnabled() == on.contains(a->objectName()), qPrintable(a->objectName()));
        for (QAction *a : f.items(AlwaysOn))
            QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
        QCOMPARE(f.w->STkcsc->text(), kcsc);
        QCOMPARE(f.w->STkcjg->text(), kcjg);
    }

    // A toolbar button acts as its item, and so does nothing while the item is disabled.
    void toolbarFollowsItsItem()
    {
        for (bool admin : {false, true}) {
            MainFixture f(admin ? QString::fromUtf16(Schema::AdminName) : u"店员"_s);
            const QList<QToolButton *> buttons = {f.w->suppliersButton, f.w->membersButton, f.w->goodsButton,
                                                  f.w->purchasesButton, f.w->salesButton, f.w->stockButton};
            // The actions are listed index for index with the buttons above.
            const QList<QAction *> acts = f.items("N202 N203 N201 N301 N302 N407");
            for (int i = 0; i < buttons.size(); ++i) {
                QSignalSpy triggered(acts[i], &QAction::triggered);
                QTest::mouseClick(buttons[i], Qt::LeftButton);
                // For the clerk only N407 fires, because it is in AlwaysOn; every other button's
                // action is gated.
                const bool expected = admin || acts[i]->objectName() == u"N407"_s;
                QVERIFY2(triggered.count() == (expected ? 1 : 0), qPrintable(buttons[i]->objectName()));
            }
        }
    }

    // At most one window of a class: choosing it again brings it to the front (restored
    // when minimised); after it is closed the item opens a new one.
    void oneInstancePerWindowClass()
    {
        MainFixture f;
        f.w->capitalsAction->trigger();
        // capitalsConverterWindow is the guarded global for the single instance; the local
        // QPointer turns null once that window is deleted.
        QPointer<CapitalsConverterWindow> first = capitalsConverterWindow.data();
        QVERIFY(first);
        QMdiSubWindow *sub = first->subWindow();
        QVERIFY(sub);
        QCOMPARE(sub->mdiArea(), f.w->MdiArea);

        f.w->capitalsAction->trigger();
        QCOMPARE(capitalsConverterWindow.data(), first.data());
        QCOMPARE(f.w->MdiArea->subWindowList().size(), 1);

        sub->showMinimized();
        QVERIFY(sub->isMinimized());
        // The stock button opens a second subwindow, which is why two are counted below.
        f.w->stockButton->click();   // another window in between changes nothing
        f.w->capitalsAction->trigger();
        QVERIFY(!sub->isMinimized());
        QCOMPARE(f.w->MdiArea->activeSubWindow(), sub);
        QCOMPARE(f.w->MdiArea->subWindowList().size(), 2);
        for (QMdiSubWindow *other : f.w->MdiArea->subWindowList())
            if (other != sub)
                other->close();

        // QTRY_ polls while processing events, since the window and its subwindow go away only
        // after the close is handled.
        first->cancelButton->click();
        QTRY_VERIFY(first.isNull());
        QVERIFY(capitalsConverterWindow.isNull());
        QTRY_COMPARE(f.w->MdiArea->subWindowList().size(), 0);

        f.w->capitalsAction->trigger();
        QVERIFY(capitalsConverterWindow);
        QVERIFY(capitalsConverterWindow.data() != first.data());
        QCOMPARE(f.w->MdiArea->subWindowList().size(), 1);
        // A fresh instance starts over from zero instead of keeping the old window's text.
        QCOMPARE(capitalsConverterWindow->capitalsEdit->text(), u"零"_s);
        capitalsConverterWindow->close();
    }

    // On a 1366 x 768 screen every child window opens wholly inside the main window's
    // client area, cascading and starting again at the top-left when the next place would
    // not fit; a window brought to the front is moved back into view.
    void childWindowsStayInside()
    {
        MainFixture f;
        // Processing events lets the layout settle before the viewport size is read.
        f.w->setGeometry(0, 0, 1366, 768);
        QCoreApplication::processEvents();
        QMdiArea *area = f.w->MdiArea;
        const QRect room = area->viewport()->rect();
        // Guards that the client area is large enough for the placement checks to mean something.
        QVERIFY2(room.width() > 1000 && room.height() > 500, qPrintable(u"%1x%2"_s.arg(room.width()).arg(room.height())));
        QList<QPoint> places;
        for (const char *item : {"N203", "N202", "N204", "N201", "N302", "N802"}) {
            f.items(item).first()->trigger();
            QMdiSubWindow *sub = area->activeSubWindow();
            QVERIFY2(sub, item);
            QVERIFY2(room.contains(sub->geometry()),
                     qPrintable(u"%1 at %2,%3 size %4x%5"_s.arg(QLatin1String(item)).arg(sub->x()).arg(sub->y())
                                    .arg(sub->width()).arg(sub->height())));
            places << sub->pos();
        }
        QCOMPARE(places.first(), QPoint(0, 0));
        // With six windows, at least two sitting at the origin proves the cascade wrapped around.
        QCOMPARE(places.at(1), QPoint(24, 24));   // one title bar further
        QVERIFY(places.count(QPoint(0, 0)) >= 2);  // the cascade started again

        // Pushed mostly out of view, then chosen again from the menu.
        QMdiSubWindow *members = area->subWindowList().first();
        // Leaves only a 40 x 20 corner of the window inside the viewport.
        members->move(room.width() - 40, room.height() - 20);
        f.items("N203").first()->trigger();
        // Choosing the item again reuses the existing subwindow and moves it back fully into view.
        QCOMPARE(area->activeSubWindow(), members);
        QVERIFY(room.contains(members->geometry()));
        area->closeAllSubWindows();
    }

    void helpItemsAskTheDesktop()
    {
        MainFixture f(u"店员"_s);
        for (QAction *a : f.items("N801 N804 N805 N809"))
            a->trigger();
        // ShellSpy records requests in call order: a program with a non-empty path, two documents
        // in the database directory and a web page, with no message box.
        QCOMPARE(f.shell.requests.size(), 4);
        QCOMPARE(f.shell.requests[0].first, Shell::Program);
        QVERIFY(!f.shell.requests[0].second.isEmpty());
        QCOMPARE(f.shell.requests[1], qMakePair(Shell::Document, f.db.dir() + u"/Ordavin操作说明书.doc"_s));
        QCOMPARE(f.shell.requests[2], qMakePair(Shell::Document, f.db.dir() + u"/Ordavin功能问答.txt"_s));
        QCOMPARE(f.shell.requests[3].first, Shell::WebPage);
        QVERIFY(f.msgs.shown.empty());
    }

    void aboutBox()
    {
        MainFixture f(u"店员"_s);
        QString title, name, build;
        // The hook runs while the dialog is modal; Escape must close it so that trigger() returns.
        // Clearing the hook afterwards keeps it from catching later dialogs.
        Modal::setHook([&](QDialog *d) {
            title = d->windowTitle();
            name = d->findChild<QLabel *>(u"Label1"_s)->text() + d->findChild<QLabel *>(u"Label2"_s)->text();
            build = d->findChild<QLabel *>(u"Label3"_s)->text();
            QTest::keyClick(d, Qt::Key_Escape);
            QVERIFY(!d->isVisible());
        });
        f.w->aboutAction->trigger();
        Modal::setHook({});
        QCOMPARE(title, u"关于本软件"_s);
        QCOMPARE(name, u"Ordavin软件家纺床品版 V2014"_s);
        // Accepts two dotted numbers, an optional parenthesised token, and a build date in ISO
        // form within the 2000s.
        QVERIFY2(QRegularExpression(u"^版本 \\d+\\.\\d+( \\(\\S+\\))?，构建于 20\\d\\d-\\d\\d-\\d\\d$"_s).match(build).hasMatch(), qPrintable(build));
    }

    void exitQuestions()
    {
        MainFixture f;
        f.w->capitalsAction->trigger();
        QPointer<CapitalsConverterWindow> child = capitalsConverterWindow.data();

        // Cancel: nothing closes and the database goes on answering.
        f.msgs.answers = {QMessageBox::Cancel};
        // MsgSpy answers the questions in the order queued. Cancel leaves the window, the child
        // and the connection alive, and the seeded single operator row still counts 1.
        f.w->quitAction->trigger();
        QCOMPARE(f.msgs.texts(), QStringList{u"确定要退出本系统吗？"_s});
        QCOMPARE(f.msgs.shown[0].kind, Msg::Question);
        QCOMPARE(f.msgs.shown[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
        QVERIFY(f.w->isVisible());
        QVERIFY(child);
        QVERIFY(f.db.dm()->connection.isOpen());
        QCOMPARE(f.db.scalar(u"SELECT count(*) FROM yhsz"_s).toInt(), 1);
        // After cancelling, the same child window is still the one reused.
        f.w->capitalsAction->trigger();
        QCOMPARE(capitalsConverterWindow.data(), child.data());

        // OK, then no backup: the window closes with the connection.
        f.msgs.clear();
        // Ok then No asks two questions, the second with Yes/No buttons; the toolbar quit item
        // takes the same path. The window hides, the connection closes, and the child is deleted
        // asynchronously.
        f.msgs.answers = {QMessageBox::Ok, QMessageBox::No};
        f.w->quitBarAction->trigger();
        QCOMPARE(f.msgs.texts(), (QStringList{u"确定要退出本系统吗？"_s, u"退出时需要备份数据吗？"_s}));
        QCOMPARE(f.msgs.shown[1].buttons, QMessageBox::Yes | QMessageBox::No);
        QVERIFY(!f.w->isVisible());
        QVERIFY(!f.db.dm()->connection.isOpen());
        QTRY_VERIFY(child.isNull());
    }

    void clock()
    {
        // 11 January 2014 was a Saturday, which is QLocale day 6. Every field is zero-padded, so
        // 9:05:07 shows as 09时05分07秒.
        const QDateTime t(QDate(2014, 1, 11), QTime(9, 5, 7));
        QCOMPARE(MainWindow::clockText(t),
                 u"现在时刻：2014年01月11日 "_s + QLocale().dayName(6) + u" 09时05分07秒"_s);
        // The last nine characters are the time part alone.
        QCOMPARE(MainWindow::clockText(QDateTime(QDate(2014, 12, 1), QTime(23, 59, 0))).right(9), u"23时59分00秒"_s);
        // Each tick of the one-second timer writes the time of that tick.
        MainFixture f;
        QVERIFY(f.w->clockTimer->isActive());
        QCOMPARE(f.w->clockTimer->interval(), 1000);
        // Clearing the panel ensures the text read back comes from this tick.
        f.w->StatusPanels[1]->clear();
        const QDateTime before = QDateTime::currentDateTime();
        // Emitting timeout directly avoids waiting a second. Comparing against the times before
        // and after allows for the second rolling over in between.
        QVERIFY(QMetaObject::invokeMethod(f.w->clockTimer, "timeout"));
        const QDateTime after = QDateTime::currentDateTime();
        const QString shown = f.w->StatusPanels[1]->text();
        QVERIFY2(shown == MainWindow::clockText(before) || shown == MainWindow::clockText(after), qPrintable(shown));
    }

    // The keys of the coming solar days: 2012-09-15 is the 30th of the 7th lunar month,
    // so the next day is 0801, not 0731.
    void birthdayCheck_data()
    {
        // Each row gives the lunar month-day keys for today and the next four days. In 2020 the
        // leap fourth month restarts at 0401 under the same month number, and days beyond the
        // conversion tables key as 0000.
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("end of a lunar month") << QDate(2012, 9, 15)
                                              << QStringList{u"0730"_s, u"0801"_s, u"0802"_s, u"0803"_s, u"0804"_s};
        QTest::newRow("into a leap month") << QDate(2020, 5, 21)
                                           << QStringList{u"0429"_s, u"0430"_s, u"0401"_s, u"0402"_s, u"0403"_s};
        QTest::newRow("out of the tables") << QDate(2057, 3, 3)
                                           << QStringList{u"1228"_s, u"1229"_s, u"0000"_s, u"0000"_s, u"0000"_s};
    }
    void birthdayCheck()
    {
        QFETCH(QDate, today);
        QFETCH(QStringList, keys);
        QCOMPARE(MainWindow::birthdayKeys(today), keys);

        MainFixture f;
        int opened = 0;
        MainWindow::openBirthdayReminder = [&opened] { ++opened; };
        // The stored notes include an empty value and a quoted 0802 that must not match. For the
        // first row only 0801 matches; for the second, 0430 and 0401; for the third, 1229.
        const QStringList stored = {u"0729"_s, u"0731"_s, u"0805"_s, u"0430"_s, u"0401"_s, u"1229"_s, u""_s,
                                    u"0801"_s, u"'0802"_s};
        for (int i = 0; i < stored.size(); ++i)
            f.db.dm()->connection.exec(u"INSERT INTO kh (bm, mc, bz) VALUES (?, 'm', ?)"_s, {QString::number(i + 1), stored[i]});
        QStringList expected;
        for (const QString &s : stored)
            if (keys.contains(s))
                expected << s;

        // The result says whether any member matched, and the reminder opens exactly once in that
        // case.
        const bool found = f.w->birthdayCheck(today);
        QCOMPARE(found, !expected.isEmpty());
        QCOMPARE(opened, found ? 1 : 0);
        // The members dataset is left holding only the matching rows, with its controls enabled
        // again.
        Dataset *q = f.db.dm()->members;
        QStringList got;
        for (q->first(); !q->eof(); q->next())
            got << q->text(u"bz"_s);
        // Both lists are sorted because the order of the dataset's rows is not asserted.
        got.sort();
        expected.sort();
        QCOMPARE(got, expected);
        QVERIFY(!q->controlsDisabled());

        // Nobody within the five days: nothing opens.
        f.db.exec(u"DELETE FROM kh"_s);
        opened = 0;
        QVERIFY(!f.w->birthdayCheck(today));
        QCOMPARE(opened, 0);
        MainWindow::openBirthdayReminder = nullptr;
    }
};

ODV_TEST(MainWindowTest)
#include "tst_mainwindow.moc"
