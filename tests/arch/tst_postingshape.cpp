/*
 * Architecture checks that read every .cpp and .h file under src/ with comments blanked and look
 * for three shapes. The first is a Sql quoting helper given anything but one string literal. The
 * second is a dataset write inside a logic folder, and the third is an engine question asked
 * outside data/. Each scanner returns "line: match" strings, and scanSources prefixes each one
 * with the file's path relative to src. The scanners test checks each pattern on small samples,
 * and the other three run one scanner over the tree.
 */
#include "TestMain.h"
#include "SourceScan.h"
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {
using SourceScan::withoutComments;

QString lineOf(const QString &code, qsizetype at) { return QString::number(code.left(at).count(u'\n') + 1); }

// The argument text of the call whose opening bracket is at `open`.
QString argumentOf(const QString &code, qsizetype open)
{
    // Depth starts at the call's own bracket, so nested calls stay inside. For
    // Sql::likeAny(f(g(x))) the depth goes 1, 2, 3 and returns to 0 only at the last ')', giving
    // f(g(x)). Brackets inside string literals are counted as well.
    int depth = 0;
    for (qsizetype i = open; i < code.size(); ++i) {
        if (code[i] == u'(')
            ++depth;
        else if (code[i] == u')' && --depth == 0)
            return code.mid(open + 1, i - open - 1);
    }
    // An unclosed call yields the rest of the text.
    return code.mid(open + 1);
}

// A quoting helper given anything but a constant: a value would be spliced into a
// statement's text.
QStringList splicedValues(const QString &src)
{
    // Only q, esc, likeAny and num are checked; the match ends at the '(', so capturedEnd() - 1 is
    // the bracket's position.
    static const QRegularExpression call(u"\\bSql::(q|esc|likeAny|num)\\s*\\("_s);
    // A constant is exactly one u"..."_s or QStringLiteral("...") with no inner quote and only
    // spaces around it; any concatenation, variable or call fails.
    static const QRegularExpression constant(u"^\\s*(u\"[^\"]*\"_s|QStringLiteral\\(\"[^\"]*\"\\))\\s*$"_s);
    const QString code = withoutComments(src);
    QStringList found;
    for (auto it = call.globalMatch(code); it.hasNext();) {
        const auto m = it.next();
        const QString arg = argumentOf(code, m.capturedEnd() - 1);
        // The report shows the call with its argument and closing bracket, for example "1:
        // Sql::q(edit->text())".
        if (!constant.match(arg).hasMatch())
            found << lineOf(code, m.capturedStart()) + u": "_s + m.captured() + arg + u')';
    }
    return found;
}

// A rule writing through a dataset (a window's, since a rule has none of its own): an
// append, edit, setField, post or delete of a Dataset.
QStringList datasetWrites(const QString &src)
{
    // append, edit and post match only with empty brackets, and setField and deleteCurrent match
    // with any arguments, always after -> or '.'. So out.append(x) and setFields(a) do not match.
    static const QRegularExpression write(
        u"(->|\\.)\\s*(append\\s*\\(\\s*\\)|edit\\s*\\(\\s*\\)|post\\s*\\(\\s*\\)|setField\\s*\\(|deleteCurrent\\s*\\()"_s);
    const QString code = withoutComments(src);
    QStringList found;
    for (auto it = write.globalMatch(code); it.hasNext();) {
        const auto m = it.next();
        found << lineOf(code, m.capturedStart()) + u": "_s + m.captured();
    }
    return found;
}

// "Is this a server?" asked outside the data layer.
QStringList engineBranches(const QString &src)
{
    // Any call spelled Posting::shared( or isServer( counts, on any object.
    static const QRegularExpression ask(u"\\bPosting::shared\\s*\\(|\\bisServer\\s*\\("_s);
    const QString code = withoutComments(src);
    QStringList found;
    for (auto it = ask.globalMatch(code); it.hasNext();) {
        const auto m = it.next();
        found << lineOf(code, m.capturedStart()) + u": "_s + m.captured();
    }
    return found;
}

QString sourceDir() { return QStringLiteral(ODV_SOURCE_DIR) + u"/src"_s; }

// Every offence of `scan` in the files under src/ that `take` accepts (paths relative to src).
QStringList scanSources(const std::function<QStringList(const QString &)> &scan,
                        const std::function<bool(const QString &)> &take)
{
    const QString root = sourceDir();
    QStringList offending;
    QDirIterator it(root, {u"*.cpp"_s, u"*.h"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(root).relativeFilePath(path);
        if (!take(rel))
            continue;
        QFile f(path);
        // An unreadable file ends the scan with only that path, so the test fails naming it
        // instead of passing without it.
        if (!f.open(QIODevice::ReadOnly))
            return {path + u": unreadable"_s};
        for (const QString &o : scan(QString::fromUtf8(f.readAll())))
            offending << rel + u':' + o;
    }
    return offending;
}
} // namespace

// Values are bound, postings are units of work on statements of their own, and only the
// data layer knows which engine it talks to.
class PostingShapeTest : public QObject {
    Q_OBJECT
private slots:
    void scanners_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("spliced");
        QTest::addColumn<int>("writes");
        QTest::addColumn<int>("branches");
        QTest::newRow("a typed value spliced") << u"c.exec(u\"x=\"_s + Sql::q(edit->text()));"_s << 1 << 0 << 0;
        QTest::newRow("a constant may be quoted") << u"Sql::q(u\"系统管理员\"_s); Sql::esc(QStringLiteral(\"a\"))"_s << 0 << 0 << 0;
        QTest::newRow("nested brackets") << u"Sql::likeAny(f(g(x)))"_s << 1 << 0 << 0;
        QTest::newRow("dataset writes") << u"dm.members->edit(); k->setField(u\"a\"_s, 1); lines.post(); d->append();"_s
                                        << 0 << 4 << 0;
        QTest::newRow("lists may grow") << u"out.append(x); list << y; q.setFields(a);"_s << 0 << 0 << 0;
        QTest::newRow("engine questions") << u"if (Posting::shared(c)) {} e->isServer();"_s << 0 << 0 << 2;
        QTest::newRow("comments say what they like")
            << u"// Sql::q(x), d->post(), Posting::shared(c)\nint a = 1;"_s << 0 << 0 << 0;
    }
    void scanners()
    {
        QFETCH(QString, source);
        QFETCH(int, spliced);
        QFETCH(int, writes);
        QFETCH(int, branches);
        QCOMPARE(splicedValues(source).size(), spliced);
        QCOMPARE(datasetWrites(source).size(), writes);
        QCOMPARE(engineBranches(source).size(), branches);
    }

    void noValueIsSpliced()
    {
        // Every file under src/ is scanned, the data layer included.
        const QStringList o = scanSources(splicedValues, [](const QString &) { return true; });
        QVERIFY2(o.isEmpty(), qPrintable(u"values spliced into statements:\n"_s + o.join(u'\n')));
    }

    void rulesWriteByStatements()
    {
        // A rule file sits in a logic folder directly under a lowercase top-level folder, such as
        // sales/logic/X.cpp; a deeper a/b/logic/ does not match.
        static const QRegularExpression logic(u"^[a-z]+/logic/"_s);
        const QStringList o = scanSources(datasetWrites, [](const QString &rel) { return logic.match(rel).hasMatch(); });
        QVERIFY2(o.isEmpty(), qPrintable(u"rules writing through a dataset:\n"_s + o.join(u'\n')));
    }

    void onlyTheDataLayerAsksForTheEngine()
    {
        // Paths are relative to src, so data/ covers src/data and everything below it.
        const QStringList o = scanSources(engineBranches, [](const QString &rel) { return !rel.startsWith(u"data/"_s); });
        QVERIFY2(o.isEmpty(), qPrintable(u"engine branches outside the data layer:\n"_s + o.join(u'\n')));
    }
};
ODV_TEST(PostingShapeTest)

#include "tst_postingshape.moc"
