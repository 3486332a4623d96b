/*
 * Tests SpreadsheetReader against small workbooks built on the fly. writeWorkbook zips the package
 * relationships, a workbook naming Sheet1, its relationships, one worksheet whose first row holds
 * the given cell XML, and optionally a shared strings part. firstRow then reads Sheet1 and
 * collects the texts of row 0, writing "<empty>" for empty cells. Each data row supplies cell XML
 * and shared-string XML. The first test compares the texts read; the second expects a
 * SpreadsheetError whose message holds a given word.
 */
#include "TestMain.h"
#include "data/SpreadsheetReader.h"
#include <zip.h>

using namespace Qt::StringLiterals;

namespace {
// A workbook of one sheet (Sheet1) whose first row holds the cells given, beside the
// shared strings given (none when empty).
void writeWorkbook(const QString &path, const QByteArray &cells, const QByteArray &strings)
{
    // The SpreadsheetML main namespace, used as the default namespace of the workbook and of the
    // worksheet.
    const QByteArray ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    // Each pair is a path inside the archive and its contents. The workbook relationships list a
    // shared strings target even when no such part is added below.
    QList<QPair<QByteArray, QByteArray>> parts = {
        {"_rels/.rels",
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
         "</Relationships>"},
        {"xl/workbook.xml",
         "<?xml version=\"1.0\"?><workbook xmlns=\"" + ns + "\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
         "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>"
         "</Relationships>"},
        {"xl/worksheets/sheet1.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<worksheet xmlns=\"" + ns + "\"><sheetData><row r=\"1\">" + cells
             + "</row></sheetData></worksheet>"},
    };
    // An empty strings argument leaves the shared strings part out. A part cut short is still
    // added as given, which the refusal rows rely on.
    if (!strings.isEmpty())
        parts.append({"xl/sharedStrings.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + strings});
    int err = 0;
    // ZIP_TRUNCATE empties any existing file at the path, so a run never adds to an older archive.
    // QVERIFY and QCOMPARE here record a failure and return from this function only.
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    QVERIFY(z);
    for (const auto &[name, data] : std::as_const(parts)) {
        // With freep set to 0, libzip does not take ownership of the buffer. It reads the data
        // when the archive is closed, so parts must stay alive until zip_close; it does, since it
        // lives to the end of this function.
        zip_source_t *src = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        QVERIFY(src);
        QVERIFY(zip_file_add(z, name.constData(), src, ZIP_FL_ENC_UTF_8) >= 0);
    }
    // zip_close is where the archive is actually written; 0 means it succeeded.
    QCOMPARE(zip_close(z), 0);
}

// Returns the cell texts of the first row only, in the order the reader delivers them. A read that
// throws passes straight through this function to the caller.
QStringList firstRow(const QString &path)
{
    QStringList texts;
    SpreadsheetReader::read(path, u"Sheet1"_s, [&](int row, const QList<SheetCell> &cells) {
        // The reader numbers rows from 0, so the sheet's row r="1" arrives as row 0.
        if (row == 0)
            for (const SheetCell &c : cells)
                texts << (c.kind == SheetCell::Empty ? u"<empty>"_s : c.text);
    });
    return texts;
}

// The opening shared strings tag with the default namespace. Each row appends its si elements and,
// when the part should be complete, the closing tag.
const QByteArray Sst = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
} // namespace

// Reading workbooks other programs write: the XML of a sheet and its shared strings in
// the forms they take.
class SpreadsheetReaderTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the first row's cell XML, the shared strings part (empty for none) and the
    // texts expected from A1 onward.
    void readsTheFormsOfText_data()
    {
        QTest::addColumn<QByteArray>("cells");
        QTest::addColumn<QByteArray>("strings");
        QTest::addColumn<QStringList>("texts");
        // The runs of a rich shared string are joined and the rPh phonetic reading is dropped.
        // xml:space="preserve" keeps the leading blank of the second run, giving "全棉 & 四件套".
        QTest::newRow("rich text shared string, its reading left out")
            << QByteArray("<c r=\"A1\" t=\"s\"><v>0</v></c>")
            << Sst + "<si><r><rPr><b/></rPr><t>全棉</t></r><r><t xml:space=\"preserve\"> &amp; 四件套</t></r>"
                     "<rPh sb=\"0\" eb=\"1\"><t>ぜんめん</t></rPh></si></sst>"
            << QStringList{u"全棉 & 四件套"_s};
        // Elements with a namespace prefix are read like unprefixed ones. A1 points at string 1,
        // whose two runs join to "乙丙"; B1 points at string 0.
        QTest::newRow("prefixed names")
            << QByteArray("<c r=\"A1\" t=\"s\"><v>1</v></c><c r=\"B1\" t=\"s\"><v>0</v></c>")
            << QByteArray("<x:sst xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                          "<x:si><x:t>甲</x:t></x:si><x:si><x:r><x:t>乙</x:t></x:r><x:r><x:t>丙</x:t></x:r></x:si></x:sst>")
            << QStringList{u"乙丙"_s, u"甲"_s};
        // Predefined entities and decimal and hexadecimal character references are all resolved,
        // including one beyond the Basic Multilingual Plane, in shared and inline strings alike.
        QTest::newRow("entities and character references")
            << QByteArray("<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>&#x41;&#66;&amp;&#38;</t></is></c>")
            << Sst + "<si><t>&lt;a&gt; &quot;b&quot; &apos;c&apos; &#x4E2D;&#25991; &#x1F600;</t></si></sst>"
            << QStringList{u"<a> \"b\" 'c' 中文 😀"_s, u"AB&&"_s};
        // CDATA content is taken verbatim and may sit between ordinary text, so "x", " & " and "y"
        // join to "x & y".
        QTest::newRow("CDATA") << QByteArray("<c r=\"A1\" t=\"inlineStr\"><is><t><![CDATA[<&>]]></t></is></c>"
                                             "<c r=\"B1\" t=\"s\"><v>0</v></c>")
                               << Sst + "<si><t>x<![CDATA[ & ]]>y</t></si></sst>" << QStringList{u"<&>"_s, u"x & y"_s};
        // Inline strings join their runs like shared ones and drop their phonetic reading.
        QTest::newRow("inline rich text")
            << QByteArray("<c r=\"A1\" t=\"inlineStr\"><is><r><t>红</t></r><r><rPr><i/></rPr><t>色</t></r>"
                          "<rPh><t>hong</t></rPh></is></c>")
            << QByteArray() << QStringList{u"红色"_s};
        // Line ends written as character references stay as they are, while a literal CR LF or a
        // lone CR becomes LF, so the cell reads "a\r\nb\nc\nd".
        QTest::newRow("line ends") << QByteArray("<c r=\"A1\" t=\"inlineStr\"><is><t>a&#13;&#10;b\r\nc\rd</t></is></c>")
                                   << QByteArray() << QStringList{u"a\r\nb\nc\nd"_s};
        // The first cell is B1, so A1 comes back as an empty cell before it. Single quotes and a
        // line break between attributes are accepted, and the number 12.50 is given as 12.5.
        QTest::newRow("attributes in any order and quotes")
            << QByteArray("<c t='n' s='0' r='B1'><v>12.50</v></c><c t=\"s\"\n r=\"C1\"><v>0</v></c>")
            << Sst + "<si><t>乙</t></si></sst>" << QStringList{u"<empty>"_s, u"12.5"_s, u"乙"_s};
        // A formula cell gives its stored value from v; the formula text in f is not returned.
        QTest::newRow("formula cells give their value")
            << QByteArray("<c r=\"A1\" t=\"str\"><f>B1&amp;\"x\"</f><v>yx</v></c><c r=\"B1\"><f>1+1</f><v>2</v></c>")
            << QByteArray() << QStringList{u"yx"_s, u"2"_s};
        // A1 has no value and reads as empty. The second cell has no reference and takes the next
        // column, B. C is not written but comes back empty because D1 follows it. The boolean 0
        // reads as FALSE.
        QTest::newRow("cells without a value or a reference")
            << QByteArray("<c r=\"A1\" s=\"0\"/><c><v>3</v></c><c r=\"D1\" t=\"b\"><v>0</v></c>")
            << QByteArray() << QStringList{u"<empty>"_s, u"3"_s, u"<empty>"_s, u"FALSE"_s};
        // Comments and processing instructions are skipped, so the "<c>" inside the comment yields
        // no cell.
        QTest::newRow("comments and processing instructions")
            << QByteArray("<!-- a <c> in a comment --><?mso x?><c r=\"A1\" t=\"s\"><v>0</v></c>")
            << Sst + "<!-- none --><si><t>丁</t></si></sst>" << QStringList{u"丁"_s};
    }
    // Each row writes its own workbook into a fresh temporary directory, which is removed when dir
    // goes out of scope.
    void readsTheFormsOfText()
    {
        QFETCH(QByteArray, cells);
        QFETCH(QByteArray, strings);
        QFETCH(QStringList, texts);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"book.xlsx"_s);
        writeWorkbook(path, cells, strings);
        QCOMPARE(firstRow(path), texts);
    }

    // What cannot be read is refused with a word for why: cut short, or damaged.
    void refusesBrokenParts_data()
    {
        // Each row gives cell XML, shared strings XML and a word the error message must contain.
        QTest::addColumn<QByteArray>("cells");
        QTest::addColumn<QByteArray>("strings");
        QTest::addColumn<QString>("says");
        // The part ends inside the second string, before its closing tags.
        QTest::newRow("shared strings cut short") << QByteArray("<c r=\"A1\" t=\"s\"><v>0</v></c>")
                                                  << Sst + "<si><t>甲</t></si><si><t>乙" << u"不完整"_s;
        // The last cell's start tag is cut off inside its attribute value.
        QTest::newRow("a tag never closed") << QByteArray("<c r=\"A1\"><v>1</v></c><c r=\"B1") << QByteArray()
                                            << u"已损坏"_s;
        // nbsp is not one of XML's predefined entities, and nothing declares it.
        QTest::newRow("an entity nobody declared") << QByteArray("<c r=\"A1\" t=\"inlineStr\"><is><t>&nbsp;</t></is></c>")
                                                   << QByteArray() << u"已损坏"_s;
        // A1 asks for string index 1, but the part holds only index 0.
        QTest::newRow("a shared string that is not there") << QByteArray("<c r=\"A1\" t=\"s\"><v>1</v></c>")
                                                           << Sst + "<si><t>甲</t></si></sst>" << u"共享字符串"_s;
        // r="12" has a row number but no column letters.
        QTest::newRow("a cell reference without a column") << QByteArray("<c r=\"12\"><v>1</v></c>") << QByteArray()
                                                           << u"单元格"_s;
    }
    // If nothing throws, message stays empty and QVERIFY2 fails for any non-empty expected word,
    // printing the empty message.
    void refusesBrokenParts()
    {
        QFETCH(QByteArray, cells);
        QFETCH(QByteArray, strings);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"book.xlsx"_s);
        writeWorkbook(path, cells, strings);
        QString message;
        try {
            firstRow(path);
        } catch (const SpreadsheetError &e) {
            message = e.message();
        }
        QVERIFY2(message.contains(says), qPrintable(message));
    }
};
ODV_TEST(SpreadsheetReaderTest)

#include "tst_spreadsheetreader.moc"
