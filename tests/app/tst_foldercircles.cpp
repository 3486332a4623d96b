#include "TestMain.h"
#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {
// The folders of a source tree (a path below src: "sales", "sales/logic") and, for each
// folder another includes from, one include line that does it.
struct FolderGraph {
    QMap<QString, QMap<QString, QString>> edges;   // from -> to -> "file: #include …"
};

FolderGraph readIncludes(const QString &root)
{
    static const QRegularExpression include(u"^\\s*#\\s*include\\s*\"([^\"]+)\""_s);
    const QDir src(root);
    FolderGraph g;
    QDirIterator it(root, {u"*.h"_s, u"*.cpp"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        const QString from = src.relativeFilePath(file.absolutePath());
        if (from == u"."_s)
            continue;
        QFile f(file.absoluteFilePath());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n')) {
            const QRegularExpressionMatch m = include.match(line);
            if (!m.hasMatch())
                continue;
            // As the compiler looks: beside the including file, then from src.
            QFileInfo target(file.absoluteDir(), m.captured(1));
            if (!target.exists())
                target = QFileInfo(src, m.captured(1));
            if (!target.exists())
                continue;   // a system or generated header
            const QString to = src.relativeFilePath(QDir::cleanPath(target.absolutePath()));
            if (to != from && to != u"."_s && !g.edges[from].contains(to))
                g.edges[from][to] = src.relativeFilePath(file.absoluteFilePath()) + u": "_s + line.trimmed();
        }
    }
    return g;
}

// Every circle among the folders, each as its folders in order and the include lines that
// close it; empty when the folders are layered.
QStringList circles(const FolderGraph &g)
{
    // Strongly connected folders (Tarjan), then one path around each group.
    QMap<QString, int> index, low;
    QStringList stack;
    QList<QStringList> groups;
    int next = 0;
    std::function<void(const QString &)> visit = [&](const QString &v) {
        index[v] = low[v] = next++;
        stack << v;
        for (const QString &w : g.edges.value(v).keys()) {
            if (!index.contains(w)) {
                visit(w);
                low[v] = std::min(low[v], low[w]);
            } else if (stack.contains(w)) {
                low[v] = std::min(low[v], index[w]);
            }
        }
        if (low[v] == index[v]) {
            QStringList group;
            QString w;
            do {
                w = stack.takeLast();
                group << w;
            } while (w != v);
            if (group.size() > 1)
                groups << group;
        }
    };
    for (const QString &v : g.edges.keys())
        if (!index.contains(v))
            visit(v);

    QStringList out;
    for (const QStringList &group : std::as_const(groups)) {
        // From the group's first folder, breadth first back to it inside the group.
        const QString start = *std::min_element(group.begin(), group.end());
        QMap<QString, QString> cameFrom;
        QStringList queue{start};
        QString last;
        while (!queue.isEmpty() && last.isEmpty()) {
            const QString v = queue.takeFirst();
            for (const QString &w : g.edges.value(v).keys()) {
                if (!group.contains(w))
                    continue;
                if (w == start) {
                    last = v;
                    break;
                }
                if (!cameFrom.contains(w)) {
                    cameFrom[w] = v;
                    queue << w;
                }
            }
        }
        QStringList path{start};
        for (QString v = last; v != start; v = cameFrom.value(v))
            path.insert(1, v);
        QString text = path.join(u" -> "_s) + u" -> "_s + start;
        for (int i = 0; i < path.size(); ++i)
            text += u"\n    "_s + g.edges[path[i]][path.value(i + 1, start)];
        out << text;
    }
    return out;
}

void write(const QString &root, const QString &path, const QString &text)
{
    const QFileInfo fi(QDir(root), path);
    QDir().mkpath(fi.absolutePath());
    QFile f(fi.absoluteFilePath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}
} // namespace

// The folders of src are layers: what a folder includes from another never leads back to
// it. A circle between folders is what makes a layer impossible to read or test alone.
class FolderCircleTest : public QObject {
    Q_OBJECT
private slots:
    void sourceFoldersHaveNoCircle()
    {
        const FolderGraph g = readIncludes(QStringLiteral(ODV_SOURCE_DIR "/src"));
        QVERIFY(g.edges.value(u"sales"_s).contains(u"sales/logic"_s));   // the tree was read
        const QStringList found = circles(g);
        QVERIFY2(found.isEmpty(), qPrintable(u"folder include circles:\n"_s + found.join(u"\n"_s)));
    }

    // The check itself, on small trees: which include lines close a circle, and how
    // includes are resolved (beside the file first, then from the tree's root).
    void findsCircles_data()
    {
        QTest::addColumn<QStringList>("files");   // path, then its text, in pairs
        QTest::addColumn<QStringList>("circles");
        QTest::newRow("layered") << QStringList{u"a/x.cpp"_s, u"#include \"b/y.h\"\n"_s, u"b/y.h"_s, u"#include <QString>\n"_s}
                                 << QStringList{};
        QTest::newRow("two folders")
            << QStringList{u"a/x.cpp"_s, u"#include \"b/y.h\"\n"_s, u"b/y.h"_s, u"#pragma once\n"_s,
                           u"b/y.cpp"_s, u"#include \"y.h\"\n  #  include \"a/x.h\"\n"_s, u"a/x.h"_s, u"\n"_s}
            << QStringList{u"a -> b -> a\n    a/x.cpp: #include \"b/y.h\"\n    b/y.cpp: #  include \"a/x.h\""_s};
        QTest::newRow("three folders, one through a subfolder")
            << QStringList{u"a/x.h"_s, u"#include \"b/logic/y.h\"\n"_s, u"b/logic/y.h"_s, u"#include \"../z.h\"\n"_s,
                           u"b/z.h"_s, u"#include \"a/x.h\"\n"_s}
            << QStringList{u"a -> b/logic -> b -> a\n    a/x.h: #include \"b/logic/y.h\"\n"
                           u"    b/logic/y.h: #include \"../z.h\"\n    b/z.h: #include \"a/x.h\""_s};
        QTest::newRow("a folder and its subfolder, one way") << QStringList{u"b/z.h"_s, u"#include \"logic/y.h\"\n"_s,
                                                                            u"b/logic/y.h"_s, u"// #include \"b/z.h\"\n"_s}
                                                             << QStringList{};
    }
    void findsCircles()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, circles);
        QTemporaryDir dir;
        for (int i = 0; i + 1 < files.size(); i += 2)
            write(dir.path(), files[i], files[i + 1]);
        QCOMPARE(::circles(readIncludes(dir.path())), circles);
    }
};

ODV_TEST(FolderCircleTest)
#include "tst_foldercircles.moc"
