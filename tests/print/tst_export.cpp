#include "Fixture.h"
#include "PrintTestSupport.h"
#include "TestMain.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "data/DataModule.h"
#include "print/GridExport.h"
#include "ui/DbGrid.h"
#include <QDir>

using namespace Qt::StringLiterals;

namespace {
// A members list: card, name, the telephone hidden, discount.
struct ListFixture {
    TestDb db;
    QWidget window;
    DbGrid *grid = nullptr;
    ListFixture()
    {
        db.exec(u"INSERT INTO kh (bm,mc,xb,zk,lxdh) VALUES ('0075','  张三  ','女',0.95,'13800000001'),"
                u"('1002','李四','男',0.9,'13800000002'),('0310','王五 ','女',NULL,'13800000003')"_s);
        window.setWindowTitle(u"会员资料"_s);
        grid = new DbGrid(&window);
        grid->setDataSource(db.dm()->membersModel);
        grid->addColumn(u"bm"_s, u"会员卡号"_s);
        grid->addColumn(u"lxdh"_s, u"联系方式"_s);
        grid->addColumn(u"mc"_s, u"姓名"_s);
        grid->addColumn(u"zk"_s, u"折扣"_s);
        grid->setColumnVisible(u"lxdh"_s, false);
    }
    Dataset *ds() const { return db.dm()->members; }
};
} // namespace

class ExportTest : public QObject {
    Q_OBJECT
private slots:
    // Titles, then the rows in the grid's order as text; the hidden column stays empty;
    // leading zeros and trimming; the file lands in 数据导出 and is handed to the desktop.
    void exportsWhatTheGridShows()
    {
        ListFixture f;
        ShellSpy shell;
        MsgSpy msgs;
        f.ds()->reopen(u"SELECT * FROM kh WHERE bm<>'0' ORDER BY id"_s);
        f.grid->titleClick(0);   // by card number
        f.ds()->setCurrentIndex(1);
        QVERIFY(!QDir(f.db.dir() + u"/数据导出"_s).exists());

        const QString path = ExportGrid(f.grid);
        QVERIFY(msgs.shown.empty());
        QVERIFY(!path.isEmpty());
        QCOMPARE(QFileInfo(path).absolutePath(), QDir(f.db.dir() + u"/数据导出"_s).absolutePath());
        QVERIFY(QRegularExpression(u"^会员资料_\\d{8}_\\d{6}\\.xlsx$"_s).match(QFileInfo(path).fileName()).hasMatch());
        QCOMPARE(shell.requests.size(), 1);
        QCOMPARE(shell.requests.first().first, Shell::Document);
        QCOMPARE(shell.requests.first().second, path);
        QCOMPARE(f.ds()->currentIndex(), 1);
        QCOMPARE(f.grid->currentIndex().row(), 1);

        const PrintTest::Sheet s = PrintTest::readXlsx(path);
        const QMap<QString, QString> want = {
            {u"A1"_s, u"会员卡号"_s}, {u"C1"_s, u"姓名"_s}, {u"D1"_s, u"折扣"_s},
            {u"A2"_s, u"0075"_s}, {u"C2"_s, u"张三"_s}, {u"D2"_s, u"0.95"_s},
            {u"A3"_s, u"0310"_s}, {u"C3"_s, u"王五"_s},
            {u"A4"_s, u"1002"_s}, {u"C4"_s, u"李四"_s}, {u"D4"_s, u"0.9"_s},
        };
        QCOMPARE(s.cells, want);
        // Every written cell and every shown column carries the text format "@".
        QVERIFY(s.numberFormats.contains(u"@"_s));
        const int textStyle = s.styles.value(u"A2"_s);
        QVERIFY(textStyle > 0);
        for (auto it = s.styles.begin(); it != s.styles.end(); ++it)
            QCOMPARE(it.value(), textStyle);
        QCOMPARE(s.columnStyles.value(1), textStyle);
        QVERIFY(!s.columnStyles.contains(2));
        QCOMPARE(s.columnStyles.value(4), textStyle);
    }

    // A desktop with no program for spreadsheets: the operator is told where the file is.
    void noProgramForTheFile()
    {
        ListFixture f;
        ShellSpy shell;
        shell.desktopCanOpen = false;
        MsgSpy msgs;
        f.ds()->reopen(u"SELECT * FROM kh"_s);
        const QString path = ExportGrid(f.grid);
        QVERIFY(QFileInfo(path).isFile());
        QCOMPARE(shell.requests.size(), 1);
        QCOMPARE(msgs.shown.size(), size_t(1));
        QCOMPARE(msgs.shown.front().kind, Msg::Info);
        QCOMPARE(msgs.shown.front().title, u"提示"_s);
        QVERIFY2(msgs.last().endsWith(QDir::toNativeSeparators(path)), qPrintable(msgs.last()));
    }

    void emptyListGivesTitlesOnly()
    {
        ListFixture f;
        ShellSpy shell;
        f.ds()->reopen(u"SELECT * FROM kh WHERE 1=0"_s);
        const QString path = ExportGrid(f.grid);
        const PrintTest::Sheet s = PrintTest::readXlsx(path);
        QCOMPARE(s.rowCount(), 1);
        QCOMPARE(s.cells.keys(), (QStringList{u"A1"_s, u"C1"_s, u"D1"_s}));
        // A second export in the same second gets a name of its own.
        const QString again = ExportGrid(f.grid);
        QVERIFY(!again.isEmpty());
        QVERIFY(again != path);
    }

    void cannotWrite()
    {
        ListFixture f;
        ShellSpy shell;
        MsgSpy msgs;
        f.ds()->reopen(u"SELECT * FROM kh"_s);
        QFile blocker(f.db.dir() + u"/数据导出"_s);   // a file where the folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(ExportGrid(f.grid).isEmpty());
        QCOMPARE(msgs.texts(), QStringList{u"数据导出失败！"_s});
        QCOMPARE(msgs.shown.front().kind, Msg::Info);
        QCOMPARE(msgs.shown.front().title, u"提示"_s);
        QVERIFY(shell.requests.isEmpty());
    }

    void guardOfTheListWindows()
    {
        ListFixture f;
        ShellSpy shell;
        MsgSpy msgs;
        f.ds()->close();
        QVERIFY(exportList(f.grid).isEmpty());
        QVERIFY(exportList(f.grid, u"数据表未打开，请先统计！"_s).isEmpty());
        QCOMPARE(msgs.texts(), (QStringList{u"数据表未打开，请先查询！"_s, u"数据表未打开，请先统计！"_s}));
        QCOMPARE(msgs.shown.front().title, u"警告"_s);
        QVERIFY(shell.requests.isEmpty());
        f.ds()->reopen(u"SELECT * FROM kh"_s);
        QVERIFY(!exportList(f.grid).isEmpty());
    }

    // The window keeps handling events during a long export; a list reopened meanwhile
    // ends the export with the failure message instead of mixing two lists.
    void staysResponsive()
    {
        ListFixture f;
        ShellSpy shell;
        MsgSpy msgs;
        QStringList parts;
        for (int i = 0; i < 400; ++i)
            parts << u"('%1','名%1','女',1,'')"_s.arg(i, 5, 10, QChar(u'0'));
        for (int k = 0; k < 50; ++k)
            f.db.exec(u"INSERT INTO kh (bm,mc,xb,zk,lxdh) VALUES "_s + parts.join(u','));
        f.ds()->reopen(u"SELECT * FROM kh"_s);
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
        timer.start(0);
        QVERIFY(!ExportGrid(f.grid).isEmpty());
        QVERIFY(ticks > 0);
        QVERIFY(msgs.shown.empty());

        QTimer::singleShot(0, this, [&] { f.ds()->reopen(u"SELECT * FROM kh WHERE bm='0075'"_s); });
        QVERIFY(ExportGrid(f.grid).isEmpty());
        QCOMPARE(msgs.texts(), QStringList{u"数据导出失败！"_s});
        QCOMPARE(shell.requests.size(), 1);
        // The abandoned sheet leaves nothing behind: only the first export is there.
        QCOMPARE(QDir(f.db.dir() + u"/数据导出"_s).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
};

ODV_TEST(ExportTest)
#include "tst_export.moc"
