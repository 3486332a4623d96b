/*
 * Drives the workflow chart window inside a real main window. ChartFixture makes an operator
 * current by reopening the operators dataset on that name, then builds and shows the main window
 * and opens the chart. The tests click the chart's named hot-spot widgets while signal spies watch
 * the main window's actions, send enter and leave events to a caption, and close and re-trigger
 * the chart through its menu action. A shell spy records the banner's request, and the global
 * workflowChartWindow and memberListWindow pointers show which windows exist.
 */
#include "Fixture.h"
#include "TestMain.h"
#include "app/WorkflowChartWindow.h"
#include "app/MainWindow.h"
#include "data/Dataset.h"
#include "data/Schema.h"
#include "data/DataModule.h"
#include "masterdata/MemberListWindow.h"
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {
// The main window after the login of an operator with the given rights (the administrator
// when none are given), with the chart open as at start.
struct ChartFixture {
    TestDb db;
    MsgSpy msgs;
    ShellSpy shell;
    std::unique_ptr<MainWindow> w;

    // With no rights list the administrator is used; with one, a separate operator with an empty
    // password is inserted and given one quanxian row per listed right, so an empty list gives an
    // operator with no rights rows.
    explicit ChartFixture(const QStringList *rights = nullptr)
    {
        QString op = QString::fromUtf16(Schema::AdminName);
        if (rights) {
            op = u"店员"_s;
            db.dm()->connection.exec(u"INSERT INTO yhsz (yhmc, yhmm) VALUES (?, '')"_s, {op});
            for (const QString &r : *rights)
                db.dm()->connection.exec(u"INSERT INTO quanxian (yh, qx) VALUES (?, ?)"_s, {op, r});
        }
        // The operator is made current before the main window is built, so the window is created
        // with this operator in place.
        db.dm()->operators->reopen(Query({u"select * from yhsz where yhmc=?"_s}, {op}));
        w = std::make_unique<MainWindow>();
        w->show();
        WorkflowChartWindow::openWindow();
    }
    // The main window goes first, then posted deferred deletes are delivered, so windows closed
    // with deleteLater are gone before the spies and TestDb members are destroyed.
    ~ChartFixture()
    {
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The click lands 5 pixels in from the widget's top-left corner, inside the hot spot.
    void click(QWidget *spot) { QTest::mouseClick(spot, Qt::LeftButton, {}, QPoint(5, 5)); }
};
} // namespace

class WorkflowChartTest : public QObject {
    Q_OBJECT
private slots:
    void hotSpotsPerformTheirMenuCommands_data()
    {
        QTest::addColumn<QString>("spot");
        QTest::addColumn<QString>("item");
        // Each row pairs a hot spot's object name with the object name of the main-window action
        // it must trigger; several spots share one action.
        const char *pairs[][2] = {{"cg", "N301"},  {"cg2", "N301"}, {"xs", "N302"},  {"xs2", "N302"},
                                  {"kc", "N407"},  {"kc2", "N407"}, {"hy", "N203"},  {"hy2", "N203"},
                                  {"dui", "N306"}, {"dui2", "N306"}, {"ghs", "N202"}, {"sp", "N201"},
                                  {"zp", "N206"},  {"help", "N804"}, {"wd", "N805"},  {"wz", "N809"}};
        for (auto &p : pairs)
            QTest::newRow(p[0]) << QString::fromLatin1(p[0]) << QString::fromLatin1(p[1]);
    }
    void hotSpotsPerformTheirMenuCommands()
    {
        QFETCH(QString, spot);
        QFETCH(QString, item);
        ChartFixture f;
        QVERIFY(workflowChartWindow);
        // The action is looked up by object name on the main window, and one click must give
        // exactly one triggered emission.
        auto *action = f.w->findChild<QAction *>(item);
        QSignalSpy spy(action, &QAction::triggered);
        auto *w = workflowChartWindow->findChild<QWidget *>(spot);
        QVERIFY(w);
        f.click(w);
        QCOMPARE(spy.count(), 1);
    }

    void theOperatorsRightsHold()
    {
        const QStringList rights{u"会员管理"_s};
        ChartFixture f(&rights);
        // With only the listed right, both purchase spots leave the purchases action untriggered
        // and open nothing, while the member spot opens the member list as a second subwindow.
        QSignalSpy purchase(f.w->purchasesAction, &QAction::triggered);
        f.click(workflowChartWindow->cg);
        f.click(workflowChartWindow->cg2);
        QCOMPARE(purchase.count(), 0);
        QCOMPARE(f.w->MdiArea->subWindowList().size(), 1);   // the chart alone
        f.click(workflowChartWindow->hy2);
        QVERIFY(memberListWindow);
        QCOMPARE(f.w->MdiArea->subWindowList().size(), 2);
    }

    void captionsTurnGreenUnderTheMouse()
    {
        ChartFixture f;
        ChartLink *xs = workflowChartWindow->xs;
        // The colour before the enter is kept, so the leave is checked against whatever it was
        // rather than a fixed colour.
        const QColor normal = xs->palette().color(QPalette::WindowText);
        // The event is sent straight to the caption, so no real pointer position is needed.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(xs, &enter);
        QCOMPARE(xs->palette().color(QPalette::WindowText), QColor(0, 128, 0));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(xs, &leave);
        QCOMPARE(xs->palette().color(QPalette::WindowText), normal);
    }

    void theMenuItemFollowsTheChart()
    {
        ChartFixture f;
        QVERIFY(f.w->workflowChartAction->isChecked());
        QCOMPARE(workflowChartWindow->windowTitle(), u"业务导航图"_s);
        // The chart and then its frame are deleted later, so deferred deletes are delivered twice,
        // with event processing between them, before the guarded pointer is null and the action
        // unchecked.
        workflowChartWindow->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();   // its frame follows it
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!workflowChartWindow);
        QVERIFY(!f.w->workflowChartAction->isChecked());

        f.w->workflowChartAction->trigger();
        QVERIFY(workflowChartWindow);
        QVERIFY(f.w->workflowChartAction->isChecked());
        // A second trigger while the chart is open must keep this same window and leave the action
        // checked, with a single subwindow.
        QPointer<WorkflowChartWindow> first = workflowChartWindow;
        f.w->workflowChartAction->trigger();   // open: brought forward, not made twice
        QCOMPARE(workflowChartWindow, first);
        QVERIFY(f.w->workflowChartAction->isChecked());
        QCOMPARE(f.w->MdiArea->subWindowList().size(), 1);
    }

    void bannerDoubleClickOpensTheWebSite()
    {
        ChartFixture f;
        // A double-click on the banner must make exactly one shell request, of kind WebPage.
        QTest::mouseDClick(workflowChartWindow->bannerPicture, Qt::LeftButton);
        QCOMPARE(f.shell.requests.size(), 1);
        QCOMPARE(f.shell.requests[0].first, Shell::WebPage);
    }
};

ODV_TEST(WorkflowChartTest)
#include "tst_workflowchart.moc"
