#include "TestMain.h"
#include "SourceScan.h"
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {
using SourceScan::withoutComments;

// Where the text talks to the engine itself: its header, its C functions and constants,
// or statement text only it understands. One "line: what" for each.
QStringList engineUses(const QString &src)
{
    static const QList<QRegularExpression> uses = {
        // the engine's header by its file's name: a folder of ours may be named for the engine
        QRegularExpression(u"#\\s*include\\s*[<\"](?:[^>\"]*/)?[^/>\"]*(sqlite|sqlcipher)[^/>\"]*[>\"]"_s),
        QRegularExpression(u"\\bsqlite3_\\w+"_s),
        QRegularExpression(u"\\bSQLITE_[A-Z_]+\\b"_s),
        QRegularExpression(u"\\bsqlcipher_\\w+"_s),
        QRegularExpression(u"(?<![#\\w])pragma\\s+\\w+"_s, QRegularExpression::CaseInsensitiveOption),   // not #pragma once
        QRegularExpression(u"\\bsqlite_(master|schema|sequence)\\b"_s),
    };
    const QString code = withoutComments(src);
    QStringList found;
    for (const QRegularExpression &re : uses) {
        for (auto it = re.globalMatch(code); it.hasNext();) {
            const auto m = it.next();
            found << u"%1: %2"_s.arg(code.left(m.capturedStart()).count(u'\n') + 1).arg(m.captured());
        }
    }
    return found;
}

QString sourceDir() { return QStringLiteral(ODV_SOURCE_DIR) + u"/src"_s; }
} // namespace

// The storage engine sits behind one interface: only the data layer's engine implementation
// includes the engine's header, calls it or writes statement text only it understands.
class EngineLayerTest : public QObject {
    Q_OBJECT
private slots:
    void scannerFindsWhatTalksToTheEngine_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("uses");
        QTest::newRow("header") << u"#include <sqlcipher/sqlite3.h>\n"_s << 1;
        QTest::newRow("quoted header") << u"# include \"sqlite3.h\"\n"_s << 1;
        QTest::newRow("our header in a folder named for the engine")
            << u"#include \"data/SqlCipherEngine.h\"\n"_s << 0;
        QTest::newRow("call and constant") << u"if (sqlite3_step(st) != SQLITE_DONE) {}"_s << 2;
        QTest::newRow("engine statement text") << u"c.exec(u\"pragma wal_checkpoint(TRUNCATE)\"_s);"_s << 1;
        QTest::newRow("engine catalogue and export")
            << u"c.exists(u\"SELECT 1 FROM sqlite_master\"_s); c.exec(u\"SELECT sqlcipher_export('c')\"_s);"_s << 2;
        QTest::newRow("comments say what they like")
            << u"// sqlite3_step and PRAGMA x\n/* #include <sqlite3.h>\n SQLITE_ROW */ int x = 1;"_s << 0;
        QTest::newRow("a number with separators is no quote")
            << u"size_t n = 50'000'000; // it's fine\nsqlite3_free(p);"_s << 1;
        QTest::newRow("the interface's own words") << u"#pragma once\nEngine *e; e->checkpoint(); st->step();"_s << 0;
    }
    void scannerFindsWhatTalksToTheEngine()
    {
        QFETCH(QString, source);
        QFETCH(int, uses);
        QCOMPARE(engineUses(source).size(), uses);
    }

    // The program's folders, and the data layer beside its engine implementation.
    void onlyTheEngineImplementationTalksToTheEngine()
    {
        const QString root = sourceDir();
        QVERIFY2(QFileInfo(root + u"/data/SqlCipherEngine.cpp"_s).isFile(), qPrintable(root));
        const QStringList implementation = {u"data/SqlCipherEngine.cpp"_s, u"data/SqlCipherEngine.h"_s};
        QStringList offending;
        int files = 0;
        QDirIterator it(root, {u"*.cpp"_s, u"*.h"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString rel = QDir(root).relativeFilePath(path);
            ++files;
            if (implementation.contains(rel))
                continue;
            QFile f(path);
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
            for (const QString &use : engineUses(QString::fromUtf8(f.readAll())))
                offending << rel + u':' + use;
        }
        QVERIFY(files > 100);
        QVERIFY2(offending.isEmpty(), qPrintable(u"the engine outside its implementation:\n"_s + offending.join(u'\n')));
    }
};
ODV_TEST(EngineLayerTest)

#include "tst_enginelayer.moc"
