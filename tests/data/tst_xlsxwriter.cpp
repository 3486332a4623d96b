#include "TestMain.h"
#include "data/SpreadsheetReader.h"
#include "data/XlsxWriter.h"
#include <QDir>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {
// The sheet read back as "A1=text" lines, in order.
QStringList readBack(const QString &path)
{
    QStringList out;
    SpreadsheetReader::read(path, u"Sheet1"_s, [&out](int row, const QList<SheetCell> &cells) {
        for (int c = 0; c < cells.size(); ++c)
            if (cells[c].kind != SheetCell::Empty)
                out << u"%1%2=%3"_s.arg(QChar(u'A' + c)).arg(row + 1).arg(cells[c].text);
    });
    return out;
}

XlsxWriter::Sheet twoColumns(const QList<QStringList> &rows)
{
    XlsxWriter::Sheet s;
    s.columns = {{0, u"编码"_s, 110}, {2, u"名称"_s, 230}};   // B stays empty
    s.rowCount = int(rows.size());
    s.cell = [rows](int r, int c) { return rows[r][c]; };
    return s;
}
} // namespace

// The spreadsheet writer: cells as text in their columns, progress and cancel, and no
// file left behind unless it is complete.
class XlsxWriterTest : public QObject {
    Q_OBJECT
private slots:
    void writesTextCellsWhereTheColumnsSay()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"导出.xlsx"_s);
        const QString longText(20000, u'床');   // 60,000 bytes: cut to what a cell holds
        QList<int> seen;
        const auto r = XlsxWriter::write(path, twoColumns({{u"0075"_s, u"四件套 'x'"_s}, {QString(), longText}}),
                                         [&seen](int done, int total) {
                                             seen << done << total;
                                             return true;
                                         });
        QCOMPARE(r, XlsxWriter::Result::Written);
        QCOMPARE(seen, (QList<int>{1, 2, 2, 2}));
        const QStringList cells = readBack(path);
        QCOMPARE(cells.mid(0, 4), (QStringList{u"A1=编码"_s, u"C1=名称"_s, u"A2=0075"_s, u"C2=四件套 'x'"_s}));
        QCOMPARE(cells.size(), 5);
        QCOMPARE(cells[4], u"C3="_s + QString(32766 / 3, u'床'));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"导出.xlsx"_s});
    }

    void leavesNoFileUnlessComplete()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"a.xlsx"_s);
        auto files = [&dir] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); };

        // Cancelled by the progress callback midway.
        QList<QStringList> rows(50, QStringList{u"1"_s, u"x"_s});
        QCOMPARE(XlsxWriter::write(path, twoColumns(rows), [](int done, int) { return done < 10; }),
                 XlsxWriter::Result::Cancelled);
        QVERIFY(files().isEmpty());

        // A column the format cannot hold fails before any row.
        XlsxWriter::Sheet wide = twoColumns(rows);
        wide.columns.append({20000, u"太远"_s, 64});
        QCOMPARE(XlsxWriter::write(path, wide), XlsxWriter::Result::Failed);
        QVERIFY(files().isEmpty());

        // A folder that is not there: nothing anywhere.
        QCOMPARE(XlsxWriter::write(dir.filePath(u"none/a.xlsx"_s), twoColumns(rows)), XlsxWriter::Result::Failed);
        QVERIFY(files().isEmpty());

        // A file already there is never overwritten.
        QFile keep(path);
        QVERIFY(keep.open(QIODevice::WriteOnly));
        keep.write("mine");
        keep.close();
        QCOMPARE(XlsxWriter::write(path, twoColumns(rows)), XlsxWriter::Result::Failed);
        QVERIFY(keep.open(QIODevice::ReadOnly));
        QCOMPARE(keep.readAll(), QByteArray("mine"));
        QCOMPARE(files(), QStringList{u"a.xlsx"_s});
    }
};
ODV_TEST(XlsxWriterTest)

#include "tst_xlsxwriter.moc"
