/*
 * Checks the spreadsheet reader and the table import against sheets written by several means: the
 * test workbook writer, the program's own grid export, and hand-built packages zipped with libzip.
 * Each test builds a fresh TestDb, writes a sheet, then either reads it back cell by cell with
 * SpreadsheetReader or passes it to DataImport::run and inspects the Outcome and the table rows.
 * For failing imports, dump snapshots a table before and after, so a refused sheet must leave
 * every row as it was. The last test drives ImportDialog through ModalDriver, which hands each
 * modal dialog to a queued lambda while it is open.
 */
#include "Fixture.h"
#include "TestMain.h"
#include "Workbooks.h"
#include "admin/ImportDialog.h"
#include "admin/logic/DataImport.h"
#include "data/Dataset.h"
#include "data/SpreadsheetReader.h"
#include "data/DataModule.h"
#include "masterdata/SupplierListWindow.h"
#include "masterdata/MemberListWindow.h"
#include "print/GridExport.h"
#include "ui/DbGrid.h"
#include "ui/Modal.h"
#include "util/TransDate.h"
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace {
template <class T>
struct Shown {
    QPointer<T> w;
    // Keeps the window in a QPointer, so if the window deletes itself when closed the pointer
    // becomes null rather than dangling.
    explicit Shown(T *window) : w(window) { w->show(); }
    // Closes the window if it still exists, then runs pending deleteLater calls at once, so the
    // window is destroyed before locals declared earlier in the test, such as the TestDb, are torn
    // down.
    ~Shown()
    {
        if (w)
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Returns null once the window has been deleted, so callers must not use it after the window
    // is gone.
    T *operator->() const { return w.data(); }
};

// Both lists come from DataImport itself, so sheets built from them carry exactly the titles run()
// looks for, in its own order.
const QStringList SupplierTitles = DataImport::titles(u"ghs"_s);
const QStringList GoodsTitles = DataImport::titles(u"sp"_s);

QVariantList row(std::initializer_list<QVariant> cells) { return QVariantList(cells); }
// Turns title strings into one sheet row, to be written as the title row.
QVariantList titles(const QStringList &t)
{
    QVariantList out;
    for (const QString &s : t)
        out << s;
    return out;
}

// Every row of a table as text, in id order: what "changes nothing" compares.
QStringList dump(TestDb &db, const QString &table)
{
    QStringList out;
    // Ordering by rowid keeps the listing stable, so two dumps compare equal only when no row was
    // added, removed or changed.
    for (const QVariantList &r : db.dm()->connection.rows(u"SELECT * FROM "_s + table + u" ORDER BY rowid"_s)) {
        QStringList cells;
        for (const QVariant &v : r)
            cells << Dataset::toText(v);
        out << cells.join(u'|');
    }
    return out;
}

// Rows the reader never reports are filled with empty lists, so index r always matches the sheet
// row. For example, if rows 0, 1 and 4 are reported, rows 2 and 3 come back empty and the list has
// 5 entries. Nothing is added after the last reported row.
QList<QList<SheetCell>> readAll(const QString &path, const QString &sheet = u"Sheet1"_s)
{
    QList<QList<SheetCell>> out;
    // r is zero-based, since cells[0] holds the sheet's first row in the tests below.
    SpreadsheetReader::read(path, sheet, [&](int r, const QList<SheetCell> &cells) {
        while (out.size() < r)
            out << QList<SheetCell>{};
        out << cells;
    });
    return out;
}

// A goods sheet whose titles are shuffled and padded with blanks, with one extra column.
QList<QVariantList> goodsSheet()
{
    QVariantList head;
    // The titles are written in reverse order, with spaces before and after each, so the import
    // must match columns by trimmed title rather than by position.
    for (qsizetype i = GoodsTitles.size() - 1; i >= 0; --i)
        head << u"  "_s + GoodsTitles[i] + u" "_s;
    head << u"其他"_s;
    // Each row is filled in the same reversed order as the titles, so every value sits under its
    // own title. The numeric code, the code with leading zeros and the empty stock cell test how
    // each cell kind is turned into column text.
    auto values = [](const QString &lb, const QVariant &txm, const QString &name, const QVariant &kcsl) {
        QMap<QString, QVariant> v{{u"类别"_s, lb}, {u"编码"_s, txm}, {u"商品名称"_s, name}, {u"单位"_s, u"套"_s},
                                  {u"采购单价"_s, 10.5}, {u"销售单价"_s, u"19.9"_s}, {u"库存数量"_s, kcsl},
                                  {u"库存单价"_s, 10.5}, {u"库存金额"_s, 21}, {u"打折标记"_s, u"打折"_s}};
        QVariantList r;
        for (qsizetype i = GoodsTitles.size() - 1; i >= 0; --i)
            r << v.value(GoodsTitles[i]);
        // Fills the extra trailing column, which the import has to ignore.
        r << u"x"_s;
        return r;
    };
    return {head,
            values(u"床品"_s, 6901234567890.0, u"四件套 \"特价\""_s, 2),
            values(u"枕芯"_s, u"0075"_s, u"'; drop table kh; --"_s, u"3"_s),
            {},   // a blank row
            values(u"毛巾"_s, 12.5, u"毛巾"_s, QVariant())};
}
} // namespace

// A workbook package written part by part, as other programs write them.
void writePackage(const QString &path, const QList<QPair<QString, QByteArray>> &parts)
{
    // libzip reports open errors through err, and z is null on failure.
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    QVERIFY(z);
    for (const auto &[name, data] : parts) {
        // With a freep of 0, libzip does not free the buffer and reads it only at zip_close. The
        // QByteArrays in parts must therefore stay alive until the close below, and they do, since
        // parts outlives this call.
        zip_source_t *src = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        QVERIFY(src);
        // Names are stored as UTF-8 so the part paths match exactly what the reader looks up.
        QVERIFY(zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) >= 0);
    }
    // zip_close is where the archive is actually written, so a failure to write shows up here.
    QCOMPARE(zip_close(z), 0);
}

// Builds the smallest package the reader follows: the root relationship points to the workbook,
// the workbook names Sheet1, and the workbook's relationships lead to the sheet and the shared
// strings. Only the sheet and string parts vary between calls.
QList<QPair<QString, QByteArray>> package(const QByteArray &sheet, const QByteArray &strings)
{
    return {
        {u"_rels/.rels"_s,
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
         "</Relationships>"},
        {u"xl/workbook.xml"_s,
         "<?xml version=\"1.0\"?><x:workbook xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
         "<x:sheets><x:sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></x:sheets></x:workbook>"},
        {u"xl/_rels/workbook.xml.rels"_s,
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>"
         "</Relationships>"},
        {u"xl/worksheets/sheet1.xml"_s, sheet},
        {u"xl/sharedStrings.xml"_s, strings},
    };
}

class ImportTest : public QObject {
    Q_OBJECT
private slots:
    void readerReadsBothFormatsByContent()
    {
        TestDb db;
        // The name says .xlsx but the content is .xls, so detect has to go by the bytes.
        const QString xls = db.dir() + u"/a.xlsx"_s;   // an .xls under the other name
        // The values cover a 13-digit number, a date, a fraction, text with leading zeros, an
        // empty cell, a blank row and a very small number.
        Workbooks::writeXls(xls, {row({u"编码"_s, u"日期"_s, u"数"_s}),
                                  row({6901234567890.0, QDate(2024, 3, 5), 0.1}),
                                  row({u"0075"_s, QVariant(), -12.5}),
                                  {},
                                  row({QVariant(), QVariant(), 1e-5})});
        // detect sniffs the content. Here the .xls content under an .xlsx name comes back as Xls.
        QCOMPARE(SpreadsheetReader::detect(xls), SpreadsheetReader::Format::Xls);
        const auto cells = readAll(xls);
        QCOMPARE(cells.size(), 5);
        QCOMPARE(cells[1][0].kind, SheetCell::Number);
        // The 13-digit double comes back as plain digits, with no exponent and no trailing ".0".
        QCOMPARE(cells[1][0].text, u"6901234567890"_s);
        QCOMPARE(cells[1][1].kind, SheetCell::Date);
        QCOMPARE(cells[1][1].text, u"2024-03-05"_s);
        QCOMPARE(cells[1][2].text, u"0.1"_s);
        QCOMPARE(cells[2][0].kind, SheetCell::Text);
        QCOMPARE(cells[2][0].text, u"0075"_s);
        // A missing value still yields a cell of kind Empty, so the row keeps its column
        // positions.
        QCOMPARE(cells[2][1].kind, SheetCell::Empty);
        QCOMPARE(cells[2][2].text, u"-12.5"_s);
        QVERIFY(cells[3].isEmpty());
        // 1e-5 is written out as a fixed decimal, not in scientific notation.
        QCOMPARE(cells[4][2].text, u"0.00001"_s);

        // The program's own export (.xlsx) of a members list, saved under an .xls name.
        db.exec(u"INSERT INTO kh (bm, mc, zjf, kkrq) VALUES ('0075', 'O''Neil', 12.5, '2024-03-05')"_s);
        // The member list window supplies the grid that ExportGrid writes; ShellSpy records the
        // shell requests the export makes.
        Shown<MemberListWindow> list(new MemberListWindow);
        ShellSpy shell;
        const QString exported = ExportGrid(list->grid);
        QVERIFY(!exported.isEmpty());
        const QString renamed = db.dir() + u"/exported.xls"_s;
        QVERIFY(QFile::copy(exported, renamed));
        // The export is .xlsx content under an .xls name, the reverse of the case above.
        QCOMPARE(SpreadsheetReader::detect(renamed), SpreadsheetReader::Format::Xlsx);
        const auto x = readAll(renamed);
        // One row per kh record, plus the title row.
        QCOMPARE(x.size(), db.scalar(u"SELECT count(*) FROM kh"_s).toInt() + 1);
        QCOMPARE(x[0][0].text, u"会员卡号"_s);
        QCOMPARE(x.last()[0].text, u"0075"_s);   // written as text, leading zeros kept
        QCOMPARE(x.last()[1].text, u"O'Neil"_s);
    }

    // A sheet written by another program: prefixed names, entities and character
    // references, CDATA, comments, rich text with readings, inline strings, cells without
    // references, self-closing and formula cells, single-quoted attributes, a '>' inside
    // one, line ends, blank rows; then the same sheet cut short.
    void readerReadsOtherProgramsSheets()
    {
        // The shared strings use index 0 for a plain title, index 1 for rich text with a reading,
        // and index 2 for entities and numeric character references.
        TestDb db;
        const QByteArray strings =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
            "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"3\">\n"
            "  <si><t>编码</t></si>\n"
            "  <si><r><rPr><b/></rPr><t>全棉</t></r><r><t xml:space=\"preserve\"> &amp; 四件套</t></r>"
            "<rPh sb=\"0\" eb=\"1\"><t>reading</t></rPh></si>\n"
            "  <si><t>O&apos;Neil &lt;&#x4E2D;&#25991;&gt;</t></si>\n"
            "</sst>";
        const QByteArray sheet =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">\n"
            "<x:dimension ref='A1:E5'/><!-- written by hand -->\n"
            "<x:sheetData>\n"
            " <x:row r=\"1\" spans=\"1:5\">\n"
            "  <x:c r=\"A1\" t=\"s\"><x:v>0</x:v></x:c>\n"
            "  <x:c t='s'><x:v>1</x:v></x:c>\n"                        // B1, no reference
            "  <x:c r=\"C1\" t=\"inlineStr\"><x:is><x:t>a&#13;&#10;b\r\nc</x:t></x:is></x:c>\n"
            "  <x:c r=\"E1\" t=\"str\"><x:f>IF(A2&gt;1,\"x\",\"y\")</x:f><x:v>x</x:v></x:c>\n"
            " </x:row>\n"
            " <x:row r=\"2\"><x:c r=\"A2\"><x:v>6901234567890</x:v></x:c><x:c r=\"B2\" s=\"0\"/>"
            "<x:c r=\"C2\" t=\"b\"><x:v>1</x:v></x:c><x:c r=\"D2\" t=\"e\"><x:v>#DIV/0!</x:v></x:c>"
            "<x:c r=\"E2\" t=\"inlineStr\"><x:is><x:t><![CDATA[<&>]]></x:t></x:is></x:c></x:row>\n"
            " <x:row r=\"3\"/>\n"
            " <x:row r=\"5\" x:note='a>b'><x:c r=\"B5\" t=\"s\"><x:v>2</x:v></x:c><x:c r=\"C5\"><x:v>-12.50</x:v></x:c></x:row>\n"
            "</x:sheetData>\n"
            "</x:worksheet>\n";
        const QString path = db.dir() + u"/other.xlsx"_s;
        writePackage(path, package(sheet, strings));
        const auto cells = readAll(path);
        QCOMPARE(cells.size(), 5);
        QCOMPARE(cells[0].size(), 5);
        QCOMPARE(cells[0][0].text, u"编码"_s);
        QCOMPARE(cells[0][1].text, u"全棉 & 四件套"_s);
        QCOMPARE(cells[0][2].text, u"a\r\nb\nc"_s);
        QCOMPARE(cells[0][3].kind, SheetCell::Empty);
        QCOMPARE(cells[0][4].text, u"x"_s);
        QCOMPARE(cells[1][0].kind, SheetCell::Number);
        QCOMPARE(cells[1][0].text, u"6901234567890"_s);
        QCOMPARE(cells[1][1].kind, SheetCell::Empty);
        QCOMPARE(cells[1][2].kind, SheetCell::Boolean);
        QCOMPARE(cells[1][2].text, u"TRUE"_s);
        QCOMPARE(cells[1][3].kind, SheetCell::Error);
        QCOMPARE(cells[1][4].text, u"<&>"_s);
        QVERIFY(cells[2].isEmpty());
        QVERIFY(cells[3].isEmpty());
        QCOMPARE(cells[4][1].text, u"O'Neil <中文>"_s);
        QCOMPARE(cells[4][2].text, u"-12.5"_s);

        // Cut inside the last row: the reader says the workbook is incomplete.
        const qsizetype cut = sheet.indexOf("<x:c r=\"C5\"");
        writePackage(path, package(sheet.left(cut + 8), strings));
        QVERIFY_THROWS_EXCEPTION(SpreadsheetError, readAll(path));
        // A tag never closed.
        writePackage(path, package(sheet.left(cut) + "<x:c r=\"C5", strings));
        QVERIFY_THROWS_EXCEPTION(SpreadsheetError, readAll(path));
    }

    void readerRefusesWhatItCannotRead_data()
    {
        QTest::addColumn<QByteArray>("content");   // empty: an .xls cut short
        QTest::addColumn<QString>("sheet");
        // "cut" and "whole" in the content column are markers, not file bytes: the test writes a
        // real workbook for them instead.
        QTest::newRow("not a workbook") << QByteArray("名称,联系人\n甲,乙\n") << u"Sheet1"_s;
        QTest::newRow("empty file") << QByteArray() << u"Sheet1"_s;
        // The length of 12 covers the four leading bytes plus the eight letters, so the literal is
        // taken whole.
        QTest::newRow("zip that is no workbook") << QByteArray("PK\x03\x04garbage", 12) << u"Sheet1"_s;
        QTest::newRow("truncated") << QByteArray("cut") << u"Sheet1"_s;
        // The workbook is complete, but the sheet asked for is not the one written.
        QTest::newRow("no such sheet") << QByteArray("whole") << u"工作表1"_s;
    }
    void readerRefusesWhatItCannotRead()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, sheet);
        TestDb db;
        const QString path = db.dir() + u"/bad.xls"_s;
        if (content == "cut" || content == "whole") {
            Workbooks::writeXls(path, {titles(SupplierTitles), row({u"甲"_s})});
            if (content == "cut") {
                QFile f(path);
                QVERIFY(f.open(QIODevice::ReadWrite));
                // Halving the file leaves a valid beginning with no end.
                f.resize(f.size() / 2);
            }
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        QVERIFY_THROWS_EXCEPTION(SpreadsheetError, readAll(path, sheet));
    }

    void goodsKeepTheirTextsAndImportTwiceDoubles()
    {
        TestDb db;
        const QString path = db.dir() + u"/sp.xls"_s;
        // The same file is imported twice: first to check each stored value, then to show goods
        // are not deduplicated.
        Workbooks::writeXls(path, goodsSheet());
        const int before = db.scalar(u"SELECT count(*) FROM sp"_s).toInt();
        DataImport::Outcome r = DataImport::run(*db.dm(), u"sp"_s, path);
        QVERIFY2(r.ok, qPrintable(r.reason));
        // Three goods rows go in; the blank row is not counted.
        QCOMPARE(r.added, 3);
        // The newest three rows in descending order put the first sheet row at index 2 and the
        // last at index 0.
        const auto rows = db.dm()->connection.rows(
            u"SELECT lb, txm, ppgg, xj, kcsl, ms, ztbj FROM sp ORDER BY id DESC LIMIT 3"_s);
        // The numeric code is stored as "6901234567890", not as a float's text.
        QCOMPARE(rows[2][1].toString(), u"6901234567890"_s);
        QCOMPARE(rows[2][2].toString(), u"四件套 \"特价\""_s);
        QCOMPARE(Dataset::toText(rows[2][3]), u"19.9"_s);
        QCOMPARE(rows[1][1].toString(), u"0075"_s);
        // The name that looks like SQL is stored as ordinary text, and the kh check below shows
        // that table is still there.
        QCOMPARE(rows[1][2].toString(), u"'; drop table kh; --"_s);
        QCOMPARE(Dataset::toText(rows[1][4]), u"3"_s);
        // A numeric code of 12.5 becomes the text "12.5".
        QCOMPARE(rows[0][1].toString(), u"12.5"_s);
        QCOMPARE(Dataset::toText(rows[0][4]), u"0"_s);   // an empty number cell
        QCOMPARE(rows[0][5].toString(), QString());
        QCOMPARE(rows[0][6].toString(), u"打折"_s);
        QVERIFY(db.scalar(u"SELECT count(*) FROM kh"_s).isValid());

        r = DataImport::run(*db.dm(), u"sp"_s, path);
        QVERIFY(r.ok);
        // The second run adds the same three rows again, so the count grows by six in all.
        QCOMPARE(db.scalar(u"SELECT count(*) FROM sp"_s).toInt(), before + 6);
    }

    void suppliersSkipBlankExistingAndRepeatedNames()
    {
        TestDb db;
        // A supplier without a name must not stop the others from being compared.
        db.exec(u"INSERT INTO ghs (mc) VALUES (''), (NULL), ('老厂')"_s);
        const QString path = db.dir() + u"/ghs.xls"_s;
        // Expected outcomes per row: "老厂" already exists and is skipped; " 新厂 " is trimmed and
        // added; the nameless row is skipped; the second "新厂" repeats a name from this sheet and
        // is skipped; "O'Brien & Co" is added. That gives 2 added and 3 skipped.
        QList<QVariantList> sheet{titles(SupplierTitles),
                                  row({u"老厂"_s, u"重复的"_s}),
                                  row({u" 新厂 "_s, u"张三"_s, 13800000000.0}),
                                  row({QVariant(), u"无名"_s}),
                                  row({u"新厂"_s, u"又一次"_s}),
                                  row({u"O'Brien & Co"_s})};
        Workbooks::writeXls(path, sheet);
        DataImport::Outcome r = DataImport::run(*db.dm(), u"ghs"_s, path);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(r.added, 2);
        QCOMPARE(r.skipped, 3);
        // The first "新厂" row wins, with its contact and with the numeric phone stored as digits
        // without ".0".
        QCOMPARE(db.dm()->connection.rows(u"SELECT mc, lxr, lxdh FROM ghs WHERE mc='新厂'"_s).value(0),
                 (QVariantList{u"新厂"_s, u"张三"_s, u"13800000000"_s}));
        const QStringList once = dump(db, u"ghs"_s);
        // With every name now present, a second run adds nothing and leaves the table exactly as
        // it was.
        r = DataImport::run(*db.dm(), u"ghs"_s, path);
        QVERIFY(r.ok);
        QCOMPARE(r.added, 0);
        QCOMPARE(dump(db, u"ghs"_s), once);
    }

    void membersGetTheirLunarKeyAndSkipExistingCards()
    {
        TestDb db;
        db.exec(u"INSERT INTO kh (bm, mc) VALUES ('0075', '老会员')"_s);
        db.exec(u"INSERT INTO dj (dj, zk) VALUES ('金卡', 0.8)"_s);
        const QString path = db.dir() + u"/kh.xls"_s;
        const QStringList t = DataImport::titles(u"kh"_s);
        // Builds a row by title, so it does not depend on the column order. Only unit 0076 gets a
        // level that exists in dj.
        auto member = [&](const QVariant &bm, const QString &yb, const QVariant &csrq, const QVariant &kkrq) {
            QVariantList r(t.size());
            r[t.indexOf(u"会员卡号"_s)] = bm;
            r[t.indexOf(u"会员姓名"_s)] = u"会员"_s + bm.toString();
            r[t.indexOf(u"总积分"_s)] = 100;
            r[t.indexOf(u"生日类型"_s)] = yb;
            r[t.indexOf(u"生日日期"_s)] = csrq;
            r[t.indexOf(u"开卡日期"_s)] = kkrq;
            r[t.indexOf(u"会员等级"_s)] = bm == u"0076"_s ? u"金卡"_s : u"无此等级"_s;   // no discount given
            return r;
        };
        // 0075 is already in kh and must be skipped, keeping its old name. 0077 is a lunar
        // birthday on a 30th day of month 2, written in the short form "1990-2-30", with a
        // slash-separated opening date. 0078 has an unknown birthday type and a non-date birthday.
        Workbooks::writeXls(path, {titles(t),
                                   member(u"0075"_s, u"阴历"_s, u"1980-01-01"_s, QVariant()),
                                   member(u"0076"_s, u"阳历"_s, QDate(1985, 6, 18), QDate(2014, 1, 1)),
                                   member(u"0077"_s, u"阴历"_s, u"1990-2-30"_s, u"2014/1/2"_s),
                                   member(u"0078"_s, u"未知"_s, u"不详"_s, QVariant())});
        DataImport::Outcome r = DataImport::run(*db.dm(), u"kh"_s, path);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(r.added, 3);
        // bm > '0075' selects the three new members, in the order 0076, 0077, 0078.
        const auto rows =
            db.dm()->connection.rows(u"SELECT bm, csrq, bz, kkrq, zjf, zk FROM kh WHERE bm>'0075' ORDER BY bm"_s);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0][1].toString(), u"1985-06-18"_s);
        // A solar birthday gets its bz from TransDate::lunarKey of that date.
        QCOMPARE(rows[0][2].toString(), TransDate::lunarKey(QDate(1985, 6, 18)));
        QCOMPARE(rows[0][3].toString(), u"2014-01-01"_s);
        QCOMPARE(Dataset::toText(rows[0][4]), u"100"_s);
        QCOMPARE(Dataset::toText(rows[0][5]), u"0.8"_s);   // the level's discount
        // A level missing from dj leaves zk at 1.
        QCOMPARE(Dataset::toText(rows[1][5]), u"1"_s);     // full price, not free
        // A lunar date is kept even though no such solar date exists, with its month and day
        // padded to two digits.
        QCOMPARE(rows[1][1].toString(), u"1990-02-30"_s);
        // For a lunar birthday, the key is its own month and day.
        QCOMPARE(rows[1][2].toString(), u"0230"_s);
        QCOMPARE(rows[1][3].toString(), u"2014-01-02"_s);
        QCOMPARE(rows[2][1].toString(), u"不详"_s);
        // With an unknown type, the birthday text "不详" is kept as it is and no key is set.
        QVERIFY(rows[2][2].isNull());
        QCOMPARE(db.scalar(u"SELECT mc FROM kh WHERE bm='0075'"_s).toString(), u"老会员"_s);
    }

    void anyBadRowFailsTheWholeImport_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QList<QVariantList>>("sheet");
        QTest::addColumn<QString>("sheetName");
        const QStringList z = DataImport::titles(u"zp"_s);
        // A valid single-row gift sheet. Each case below changes one thing about it.
        QList<QVariantList> gifts{titles(z), row({u"ZP1"_s, u"靠枕"_s, u"个"_s, 5, 2, 10, 50})};
        QTest::newRow("no Sheet1") << u"zp"_s << gifts << u"Sheet2"_s;
        QList<QVariantList> missing = gifts;
        // Only the title is removed; the data row keeps its seven cells.
        missing[0].removeAt(z.indexOf(u"所需积分"_s));
        QTest::newRow("missing title") << u"zp"_s << missing << u"Sheet1"_s;
        QList<QVariantList> text = gifts;
        text << row({u"ZP2"_s, u"杯子"_s, u"个"_s, u"五"_s, 2, 10, 50});
        QTest::newRow("text in a number column") << u"zp"_s << text << u"Sheet1"_s;
        QList<QVariantList> dated = gifts;
        dated << row({u"ZP2"_s, u"杯子"_s, u"个"_s, QDate(2024, 1, 1), 2, 10, 50});
        QTest::newRow("date in a number column") << u"zp"_s << dated << u"Sheet1"_s;
        const QStringList k = DataImport::titles(u"kh"_s);
        QVariantList m(k.size());
        m[0] = u"0090"_s;
        m[k.indexOf(u"生日类型"_s)] = u"阳历"_s;
        m[k.indexOf(u"生日日期"_s)] = u"1990-02-30"_s;
        // The good row is built from the same cells as the bad one, including the impossible date,
        // but with type 未知 it is accepted. The import must therefore roll back a row that passed,
        // not only skip the bad one.
        QVariantList good = m;
        good[0] = u"0089"_s;
        good[k.indexOf(u"生日类型"_s)] = u"未知"_s;
        QTest::newRow("impossible solar birthday") << u"kh"_s << QList<QVariantList>{titles(k), good, m} << u"Sheet1"_s;
        QVariantList opened = good;
        opened[0] = u"0091"_s;
        opened[k.indexOf(u"开卡日期"_s)] = u"2024-13-01"_s;
        QTest::newRow("impossible date") << u"kh"_s << QList<QVariantList>{titles(k), good, opened} << u"Sheet1"_s;
        // The sheet holds a single empty row, with no titles at all.
        QTest::newRow("titles only, no sheet rows") << u"ghs"_s << QList<QVariantList>{{}} << u"Sheet1"_s;
    }
    void anyBadRowFailsTheWholeImport()
    {
        QFETCH(QString, table);
        QFETCH(QList<QVariantList>, sheet);
        QFETCH(QString, sheetName);
        TestDb db;
        // Seeds a zp row so the before and after dumps have content to compare, whichever table is
        // tested.
        db.exec(u"INSERT INTO zp (txm, ppgg, sl) VALUES ('OLD', '旧赠品', 1)"_s);
        const QStringList before = dump(db, table);
        const QString path = db.dir() + u"/bad.xls"_s;
        Workbooks::writeXls(path, sheet, sheetName);
        const DataImport::Outcome r = DataImport::run(*db.dm(), table, path);
        QVERIFY(!r.ok);
        QVERIFY(!r.reason.isEmpty());
        // Every table listed must match its dump exactly, so no row written before the failing row
        // may remain.
        QCOMPARE(dump(db, table), before);
    }

    // Amounts are kept exactly up to the range's end (what a REAL holds); a sheet with a
    // stock value beyond it is refused, naming its row and column, and nothing of it is
    // imported.
    void goodsAmountsAtTheRangesEnd()
    {
        TestDb db;
        auto goods = [](const QString &txm, const QVariant &kcje) {
            QVariantList r;
            for (const QString &t : GoodsTitles)
                r << (t == u"类别"_s ? QVariant(u"床品"_s) : t == u"编码"_s ? QVariant(txm)
                      : t == u"商品名称"_s ? QVariant(u"枕套"_s) : t == u"单位"_s ? QVariant(u"个"_s)
                      : t == u"库存金额"_s ? kcje : QVariant());
            return r;
        };
        const QString path = db.dir() + u"/sp.xls"_s;
        // One amount is given as text and one as a number, to check both paths up to the range's
        // edges.
        Workbooks::writeXls(path, {titles(GoodsTitles), goods(u"A1"_s, u"549755813887.9999"_s),
                                   goods(u"A2"_s, -549755813888.0)});
        DataImport::Outcome r = DataImport::run(*db.dm(), u"sp"_s, path);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(Dataset::toText(db.scalar(u"SELECT kcje FROM sp WHERE txm='A1'"_s)), u"549755813887.9999"_s);
        QCOMPARE(Dataset::toText(db.scalar(u"SELECT kcje FROM sp WHERE txm='A2'"_s)), u"-549755813888"_s);

        const QStringList before = dump(db, u"sp"_s);
        // B1 is valid, but because B2 is out of range, B1 must not be stored either.
        Workbooks::writeXls(path, {titles(GoodsTitles), goods(u"B1"_s, 21), goods(u"B2"_s, 922337203685477.5296)});
        r = DataImport::run(*db.dm(), u"sp"_s, path);
        QVERIFY(!r.ok);
        // The reason names row 3 (the title row is 1, B1 is 2, B2 is 3) and the column title. It
        // shows the value as the double prints, rounded to 15 significant digits, followed by the
        // range text.
        QCOMPARE(r.reason, u"第3行“库存金额”的“922337203685478”"_s + Decimal::rangeText());
        QCOMPARE(dump(db, u"sp"_s), before);
    }

    void exportedMembersComeBack()
    {
        TestDb db;
        // 0076 has a lunar birthday and a non-default status, so the export and re-import round
        // trip is checked for both.
        db.exec(u"INSERT INTO kh (bm, mc, yb, csrq, zjf, kkrq, ztbj) VALUES "
                "('0075', '甲', '阳历', '1985-06-18', 12.5, '2014-01-01', '可用'), "
                "('0076', '乙', '阴历', '1990-02-30', 0, '2014-01-02', '不可用')"_s);
        Shown<MemberListWindow> list(new MemberListWindow);
        ShellSpy shell;
        const QString exported = ExportGrid(list->grid);
        QVERIFY(!exported.isEmpty());
        // After the delete, only 0076 is missing, so the import should add it alone and skip 0075.
        db.exec(u"DELETE FROM kh WHERE bm='0076'"_s);
        const DataImport::Outcome r = DataImport::run(*db.dm(), u"kh"_s, exported);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(r.added, 1);
        const auto back = db.dm()->connection.rows(
            u"SELECT bm, mc, yb, csrq, bz, kkrq, ztbj FROM kh WHERE bm='0076'"_s);
        // bz was not exported with these fields; it comes back recomputed from the lunar birthday
        // as "0230".
        QCOMPARE(back.value(0), (QVariantList{u"0076"_s, u"乙"_s, u"阴历"_s, u"1990-02-30"_s, u"0230"_s,
                                             u"2014-01-02"_s, u"不可用"_s}));
        QCOMPARE(db.scalar(u"SELECT count(*) FROM kh WHERE bm='0075'"_s).toInt(), 1);
    }

    void templatesImport()
    {
        TestDb db;
        // Writes the four template workbooks into the test directory. Each one must import as
        // exactly one row.
        Workbooks::writeTemplates(db.dir());
        for (const auto &[table, file] : {std::pair{u"ghs"_s, u"厂商资料.xls"_s}, {u"kh"_s, u"会员资料.xls"_s},
                                             {u"sp"_s, u"商品资料.xls"_s}, {u"zp"_s, u"赠品资料.xls"_s}}) {
            const DataImport::Outcome r = DataImport::run(*db.dm(), table, db.dir() + u'/' + file);
            QVERIFY2(r.ok, qPrintable(file + u": "_s + r.reason));
            QCOMPARE(r.added, 1);
        }
        QCOMPARE(db.scalar(u"SELECT txm FROM sp ORDER BY id DESC LIMIT 1"_s).toString(), u"6901234567890"_s);
        QCOMPARE(db.scalar(u"SELECT bm FROM kh WHERE mc='王芳'"_s).toString(), u"0075"_s);
    }

    void theDialog()
    {
        TestDb db;
        MsgSpy msgs;
        ModalDriver modal;
        ShellSpy shell;
        Shown<SupplierListWindow> list(new SupplierListWindow);
        const QString good = db.dir() + u"/ghs.xls"_s;
        // The good sheet adds two suppliers. The bad one has a "名称" title that does not match the
        // import's titles, so it fails.
        Workbooks::writeXls(good, {titles(SupplierTitles), row({u"新厂"_s}), row({u"另一厂"_s})});
        const QString bad = db.dir() + u"/bad.xls"_s;
        Workbooks::writeXls(bad, {row({u"名称"_s}), row({u"新厂"_s})});
        const int before = db.scalar(u"SELECT count(*) FROM ghs"_s).toInt();

        bool stayedOpen = false;
        // Runs while ImportDialog is open modally. Every step below happens inside that modal
        // loop, before importButton->click() on the list returns.
        modal.drivers.push_back([&](QDialog *d) {
            auto *dlg = qobject_cast<ImportDialog *>(d);
            QVERIFY(dlg);
            QCOMPARE(dlg->windowTitle(), u"导入厂商资料"_s);
            // The dialog shows its table in ST; the list window opens it for ghs.
            QCOMPARE(dlg->ST->text(), u"ghs"_s);
            QVERIFY(dlg->templateEdit->text().endsWith(u"厂商资料.xls"_s));
            dlg->openTemplateButton->click();
            // Opening the template goes through the shell as a document request, which ShellSpy
            // records rather than carries out.
            QCOMPARE(shell.requests.value(0).first, Shell::Document);

            // With no source file, the dialog reports the empty path and imports nothing.
            dlg->importButton->click();
            QCOMPARE(msgs.last(), u"导入源文件不可为空！"_s);
            dlg->sourceEdit->setText(bad);
            dlg->importButton->click();
            QCOMPARE(msgs.last(), u"批量导入失败!"_s);
            QCOMPARE(msgs.shown.back().kind, Msg::Warning);
            // After a failed import the dialog must still be showing and not yet accepted, so the
            // user can choose another file.
            stayedOpen = dlg->isVisible() && dlg->result() == 0;
            dlg->sourceEdit->setText(good);
            // Return in the source field triggers the import, just as the button does.
            QTest::keyClick(dlg->sourceEdit, Qt::Key_Return);
            QCOMPARE(msgs.last(), u"批量导入成功!"_s);
        });
        list->importButton->click();
        QVERIFY(stayedOpen);
        // Exactly one modal dialog opened, identified by its object name.
        QCOMPARE(modal.opened, QStringList{u"TFdr1"_s});
        // The list refreshes after the import, so panel 1 counts the two new suppliers and the
        // dataset is reopened.
        QCOMPARE(list->panelText(1), QString::number(before + 2));
        QVERIFY(db.dm()->suppliers->isOpen());
        QCOMPARE(db.dm()->suppliers->recordCount(), before + 2);

        // The list's guard comes first.
        db.dm()->suppliers->close();
        msgs.clear();
        list->importButton->click();
        QCOMPARE(msgs.last(), u"数据表未打开，请先查询！"_s);
        QCOMPARE(modal.opened.size(), 1);
    }
};

ODV_TEST(ImportTest)
#include "tst_import.moc"
