/*
 * Reads the rows of one named sheet from an .xls or .xlsx workbook and hands each non-empty row,
 * with its zero-based index, to a caller's handler. The format is chosen from the file's first
 * bytes: .xls goes through freexl cell by cell, .xlsx through libzip and expat. For .xlsx the
 * package relationships lead to the workbook, its relationships to the sheet, shared strings and
 * styles; strings and styles are read whole first, then the sheet is parsed as it is inflated.
 * Numbers are written as numberText writes them, and serial numbers under date or time styles
 * become date, time or date-time text.
 */
#include "SpreadsheetReader.h"
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>
#include <cmath>
#include <exception>
#include <expat.h>
#include <freexl.h>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace SpreadsheetReader {

QString numberText(double v)
{
    if (!std::isfinite(v))
        return QString::number(v);
    // Fifteen significant digits, as a spreadsheet shows a number: 0.1 + 0.2 reads "0.3".
    const double rounded = QString::number(v, 'g', 15).toDouble();
    // Whole values under 1e15 print without a fraction or exponent: 3.0 gives "3", and -0.0 gives
    // "0" since its qint64 is zero.
    if (rounded == std::trunc(rounded) && std::fabs(rounded) < 1e15)
        return QString::number(qint64(rounded));
    // Reached by fractions and by whole values of 1e15 or more; 'f' keeps the text free of an
    // exponent, so 1e20 prints all its digits.
    QString s = QString::number(rounded, 'f', QLocale::FloatingPointShortest);
    if (s == u"-0"_s)
        s = u"0"_s;
    return s;
}

namespace {
// True when the text is already how numberText writes its number: optional minus, digits
// without a leading zero, an optional fraction without a trailing zero, at most fifteen
// significant digits. Most numbers in a sheet are, and then no conversion is needed.
bool canonicalNumber(QStringView t)
{
    qsizetype i = 0;
    if (i < t.size() && t[i] == u'-')
        ++i;
    const qsizetype start = i;
    int digits = 0;
    // The flag is shared by the whole part and the fraction, so zeros after "0." are not counted:
    // "0.0012" has two significant digits.
    bool leadingZeros = true;
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
        if (t[i] != u'0')
            leadingZeros = false;
        if (!leadingZeros)
            ++digits;
        ++i;
    }
    // Rejects an empty whole part ("", "-", ".5") and leading zeros ("007"), but allows a lone
    // "0".
    const qsizetype whole = i - start;
    if (whole == 0 || (whole > 1 && t[start] == u'0'))
        return false;
    if (i < t.size()) {
        // Only a dot with at least one digit after it may follow the whole part; an exponent, a
        // space or a trailing dot rejects the text.
        if (t[i] != u'.' || i + 1 == t.size())
            return false;
        ++i;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
            if (t[i] != u'0')
                leadingZeros = false;
            if (!leadingZeros)
                ++digits;
            ++i;
        }
        // Any character left, or a trailing zero such as "1.50", sends the text through conversion
        // instead.
        if (i < t.size() || t.back() == u'0')
            return false;
    }
    if (t == u"-0")
        return false;
    // Past fifteen digits numberText would round, so such text is not kept as written.
    return digits <= 15;
}
} // namespace

// Compares the first eight bytes with a fixed signature for .xls and with zip's local-file header
// for .xlsx; an unopenable or shorter file gives Unknown.
Format detect(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Format::Unknown;
    const QByteArray head = f.read(8);
    if (head == QByteArray::fromHex("d0cf11e0a1b11ae1"))
        return Format::Xls;
    if (head.startsWith(QByteArrayLiteral("PK\x03\x04")))
        return Format::Xlsx;
    return Format::Unknown;
}

namespace {

// Drops the empty cells at the end of a row; true when anything is left.
bool trimRow(QList<SheetCell> &cells)
{
    // Only trailing Empty cells go; blank cells between values keep their columns.
    while (!cells.isEmpty() && cells.last().kind == SheetCell::Empty)
        cells.removeLast();
    return !cells.isEmpty();
}

// ---- .xls -------------------------------------------------------------------------

class XlsFile {
public:
    explicit XlsFile(const QString &path)
    {
        const int rc = freexl_open(QFile::encodeName(path).constData(), &m_h);
        if (rc != FREEXL_OK)
            throw SpreadsheetError(u"不是可读的Excel工作簿（%1）"_s.arg(rc));
        unsigned int info = 0;
        // The password check counts only when the info query itself succeeds.
        if (freexl_get_info(m_h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
            throw SpreadsheetError(u"工作簿设有密码"_s);
    }
    ~XlsFile()
    {
        if (m_h)
            freexl_close(m_h);
    }
    XlsFile(const XlsFile &) = delete;
    XlsFile &operator=(const XlsFile &) = delete;
    const void *handle() const { return m_h; }

private:
    const void *m_h = nullptr;
};

// Finds the first sheet whose UTF-8 name equals `sheet`, selects it, and reads every cell of its
// stated dimensions row by row.
void readXls(const QString &path, const QString &sheet, const RowHandler &onRow)
{
    XlsFile file(path);
    const void *h = file.handle();
    unsigned int count = 0;
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        throw SpreadsheetError(u"工作簿已损坏"_s);
    int index = -1;
    for (unsigned int i = 0; i < count && index < 0; ++i) {
        const char *name = nullptr;
        if (freexl_get_worksheet_name(h, static_cast<unsigned short>(i), &name) == FREEXL_OK && name
            && QString::fromUtf8(name) == sheet)
            index = int(i);
    }
    if (index < 0)
        throw SpreadsheetError(u"工作簿中没有工作表“%1”"_s.arg(sheet));
    if (freexl_select_active_worksheet(h, static_cast<unsigned short>(index)) != FREEXL_OK)
        throw SpreadsheetError(u"工作簿已损坏"_s);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(h, &rows, &columns) != FREEXL_OK)
        throw SpreadsheetError(u"工作簿已损坏"_s);

    QList<SheetCell> cells;
    for (unsigned int r = 0; r < rows; ++r) {
        // trimRow may have shortened the list for the previous row, so it is widened again; each
        // cell is then overwritten, leaving nothing stale.
        cells.resize(columns);
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(h, r, c, &v) != FREEXL_OK)
                throw SpreadsheetError(u"工作簿已损坏（第%1行）"_s.arg(r + 1));
            SheetCell &cell = cells[c];
            switch (v.type) {
            case FREEXL_CELL_INT:
                cell = {SheetCell::Number, QString::number(v.value.int_value)};
                break;
            case FREEXL_CELL_DOUBLE:
                cell = {SheetCell::Number, numberText(v.value.double_value)};
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                // Empty text becomes Empty so that trimming treats it as blank.
                cell = {SheetCell::Text, QString::fromUtf8(v.value.text_value)};
                if (cell.text.isEmpty())
                    cell.kind = SheetCell::Empty;
                break;
            case FREEXL_CELL_DATE:
                // Date and time kinds keep the text freexl gives them.
                cell = {SheetCell::Date, QString::fromUtf8(v.value.text_value)};
                break;
            case FREEXL_CELL_DATETIME:
                cell = {SheetCell::DateTime, QString::fromUtf8(v.value.text_value)};
                break;
            case FREEXL_CELL_TIME:
                cell = {SheetCell::Time, QString::fromUtf8(v.value.text_value)};
                break;
            default:
                // Any other cell type takes SheetCell's default value.
                cell = {};
            }
        }
        if (trimRow(cells))
            onRow(int(r), cells);
    }
}

// ---- .xlsx ------------------------------------------------------------------------

class XlsxFile {
public:
    explicit XlsxFile(const QString &path)
    {
        int err = 0;
        // libzip reports why an open failed only as a code; it is turned into its message for the
        // error text.
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
        if (!m_zip) {
            zip_error_t e;
            zip_error_init_with_code(&e, err);
            const QString why = QString::fromUtf8(zip_error_strerror(&e));
            zip_error_fini(&e);
            throw SpreadsheetError(u"不是可读的Excel工作簿（%1）"_s.arg(why));
        }
    }
    ~XlsxFile()
    {
        // zip_discard closes the archive without writing anything back.
        if (m_zip)
            zip_discard(m_zip);
    }
    XlsxFile(const XlsxFile &) = delete;
    XlsxFile &operator=(const XlsxFile &) = delete;

    bool has(const QString &name) const { return zip_name_locate(m_zip, name.toUtf8().constData(), 0) >= 0; }

    // Reads one member whole into memory, for the small parts; a stated size over 1 << 30 bytes or
    // a short read throws.
    QByteArray entry(const QString &name) const
    {
        const QByteArray n = name.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(m_zip, n.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            throw SpreadsheetError(u"工作簿缺少“%1”"_s.arg(name));
        if (st.size > quint64(1) << 30)
            throw SpreadsheetError(u"工作簿过大"_s);
        zip_file_t *f = zip_fopen(m_zip, n.constData(), 0);
        if (!f)
            throw SpreadsheetError(u"工作簿已损坏（%1）"_s.arg(name));
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        if (got < 0 || quint64(got) != st.size)
            throw SpreadsheetError(u"工作簿已损坏（%1）"_s.arg(name));
        return data;
    }

    zip_t *handle() const { return m_zip; }

private:
    zip_t *m_zip = nullptr;
};

void checkXml(const QXmlStreamReader &xml, const QString &part)
{
    // Any error other than the document ending early throws with the part's name.
    if (xml.hasError() && xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        throw SpreadsheetError(u"工作簿已损坏（%1：%2）"_s.arg(part, xml.errorString()));
}

// Relationship id -> target, from a .rels part; targets made relative to the package root.
QHash<QString, QString> relationships(const XlsxFile &zip, const QString &relsPath, const QString &baseDir)
{
    // A missing .rels part gives an empty map. Each relationship is stored twice: under its Id and
    // under "type:" plus the last segment of its Type, so readXlsx can find the workbook, shared
    // strings and styles by kind.
    QHash<QString, QString> out;
    if (!zip.has(relsPath))
        return out;
    QXmlStreamReader xml(zip.entry(relsPath));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != u"Relationship")
            continue;
        QString target = xml.attributes().value("Target"_L1).toString();
        // A leading '/' is package-absolute; anything else is relative to baseDir, so
        // "worksheets/sheet1.xml" under "xl/" becomes "xl/worksheets/sheet1.xml".
        if (target.startsWith(u'/'))
            target = target.mid(1);
        else
            target = baseDir + target;
        out.insert(xml.attributes().value("Id"_L1).toString(), target);
        out.insert(u"type:"_s + xml.attributes().value("Type"_L1).toString().section(u'/', -1), target);
    }
    checkXml(xml, relsPath);
    return out;
}

// What is told of a large part of the package (a sheet's cells, the shared strings) as
// the XML parser reads it: elements by their names without a prefix, with their
// attributes (name, value, name, value, …, null), and text with its entities, character
// references and CDATA decoded and its line ends made one "\n" (a "&#13;" stays).
class PartHandler {
public:
    virtual ~PartHandler() = default;
    virtual void start(QByteArrayView name, const char **attributes) = 0;
    virtual void end(QByteArrayView name) = 0;
    virtual void text(QByteArrayView text) = 0;
};

QByteArrayView local(const char *qualified)
{
    // Keeps what follows the last colon: "x:row" gives "row". The view points into `qualified` and
    // lives only as long as it does.
    const char *name = qualified;
    const char *p = qualified;
    for (; *p; ++p)
        if (*p == ':')
            name = p + 1;
    return QByteArrayView(name, p - name);
}

// An attribute by its name without a prefix; empty when absent.
QByteArrayView attribute(const char **attributes, QByteArrayView name)
{
    // Attributes come as name, value pairs ending at a null name.
    for (const char **a = attributes; *a; a += 2)
        if (local(*a) == name)
            return QByteArrayView(a[1]);
    return {};
}

// One part being read: the parser, the inflating member, and what a handler threw.
struct PartReading {
    XML_Parser parser = nullptr;
    zip_file_t *file = nullptr;
    PartHandler *handler = nullptr;
    // Holds the first exception a handler threw, so that none passes through expat's C frames.
    std::exception_ptr error;
    // Runs on every exit from parsePart, also when it throws.
    ~PartReading()
    {
        if (parser)
            XML_ParserFree(parser);
        if (file)
            zip_fclose(file);
    }
    template <typename F> void call(F &&f)
    {
        // Once an exception is held, later callbacks do nothing.
        if (error)
            return;
        try {
            f();
        } catch (...) {
            error = std::current_exception();
            XML_StopParser(parser, XML_FALSE);
        }
    }
};

// Reads the part as it is inflated, so that it is never held whole in memory. The parser
// is C code: what a handler throws is kept, the parser stopped, and the exception thrown
// again once the parser has returned. A part cut short makes an incomplete workbook, any
// other fault a damaged one.
void parsePart(const XlsxFile &zip, const QString &part, PartHandler &handler)
{
    PartReading r;
    r.handler = &handler;
    r.file = zip_fopen(zip.handle(), part.toUtf8().constData(), 0);
    if (!r.file)
        throw SpreadsheetError(u"工作簿缺少“%1”"_s.arg(part));
    r.parser = XML_ParserCreate(nullptr);
    if (!r.parser)
        throw std::bad_alloc();
    XML_SetUserData(r.parser, &r);
    XML_SetElementHandler(
        r.parser,
        [](void *u, const XML_Char *name, const XML_Char **attributes) {
            auto *r = static_cast<PartReading *>(u);
            r->call([&] { r->handler->start(local(name), attributes); });
        },
        [](void *u, const XML_Char *name) {
            auto *r = static_cast<PartReading *>(u);
            r->call([&] { r->handler->end(local(name)); });
        });
    XML_SetCharacterDataHandler(r.parser, [](void *u, const XML_Char *s, int len) {
        auto *r = static_cast<PartReading *>(u);
        r->call([&] { r->handler->text(QByteArrayView(s, len)); });
    });
    constexpr int Block = 64 * 1024;
    for (;;) {
        // Expat's own buffer receives the inflated bytes directly, 64 KiB at a time, with no copy
        // between them.
        void *buf = XML_GetBuffer(r.parser, Block);
        if (!buf)
            throw std::bad_alloc();
        const zip_int64_t got = zip_fread(r.file, buf, Block);
        if (got < 0)
            throw SpreadsheetError(u"工作簿已损坏（%1）"_s.arg(part));
        // The zero-byte read marks the document final; only then does expat report elements left
        // open.
        const XML_Status status = XML_ParseBuffer(r.parser, int(got), got == 0);
        // A stopped parser also returns an error status, so the held exception is checked first
        // and wins.
        if (r.error)
            std::rethrow_exception(r.error);
        if (status == XML_STATUS_ERROR) {
            const XML_Error e = XML_GetErrorCode(r.parser);
            // These codes mean the input ended too early, so the workbook is reported as
            // incomplete rather than damaged.
            if (e == XML_ERROR_NO_ELEMENTS || e == XML_ERROR_UNCLOSED_TOKEN || e == XML_ERROR_PARTIAL_CHAR
                || e == XML_ERROR_UNCLOSED_CDATA_SECTION)
                throw SpreadsheetError(u"工作簿不完整"_s);
            throw SpreadsheetError(u"工作簿已损坏（%1：%2）"_s.arg(part, QString::fromUtf8(XML_ErrorString(e))));
        }
        if (got == 0)
            return;
    }
}

// The text of <si> and <is> elements: their <t>, or the <t> of each run, <rPh> readings
// left out.
class RunText {
public:
    void begin()
    {
        m_text.resize(0);   // keeps its room
        m_phonetic = 0;
        m_inText = 0;
    }
    // Counters rather than flags: an <rPh> holds its own <t>, whose text is skipped.
    // <si><r><t>A</t></r><rPh><t>B</t></rPh></si> gives "A".
    void start(QByteArrayView name)
    {
        if (name == "rPh")
            ++m_phonetic;
        else if (name == "t")
            ++m_inText;
    }
    void end(QByteArrayView name)
    {
        if (name == "rPh")
            --m_phonetic;
        else if (name == "t")
            --m_inText;
    }
    void text(QByteArrayView t)
    {
        if (m_inText > 0 && m_phonetic == 0)
            m_text.append(t);
    }
    QString result() const { return QString::fromUtf8(m_text); }
    // Lets SheetCells take the inline text as bytes without a round trip through QString.
    const QByteArray &bytes() const { return m_text; }

private:
    QByteArray m_text;
    int m_phonetic = 0;
    int m_inText = 0;
};

enum class Shown { Plain, Date, Time };

// Whether a number format shows a date, a time or neither.
Shown formatShows(int id, const QString &code)
{
    // The built-in format ids in these ranges are judged by id alone; other ids go by their format
    // code.
    if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 31) || (id >= 34 && id <= 36)
        || (id >= 50 && id <= 58))
        return Shown::Date;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47) || id == 32 || id == 33)
        return Shown::Time;
    if (code.isEmpty())
        return Shown::Plain;
    // Letters inside quotes or brackets ("元", [Red], [$-804]) are no date parts.
    QString bare;
    bool quoted = false;
    int bracket = 0;
    // Escaped characters (after a backslash) and quote marks themselves never reach `bare`. For
    // `0.00"元"` bare is "0.00", so Plain; for `yyyy"年"m"月"` it is "yyyym", so Date.
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'\\') {
            ++i;
            continue;
        }
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'[')
            ++bracket;
        else if (!quoted && c == u']')
            bracket = std::max(0, bracket - 1);
        else if (!quoted && bracket == 0)
            bare += c.toLower();
    }
    if (bare.contains(u'y') || bare.contains(u'd'))
        return Shown::Date;
    if (bare.contains(u'h') || bare.contains(u's'))
        return Shown::Time;
    // An 'm' counts as a month only where no digit placeholder 0 or # appears; 'h' and 's' were
    // looked for before it.
    if (bare.contains(u'm') && !bare.contains(u'0') && !bare.contains(u'#'))
        return Shown::Date;
    return Shown::Plain;
}

// Style index -> what its number format shows.
QList<Shown> cellStyles(const XlsxFile &zip, const QString &stylesPath)
{
    // The list's index is the style index, one entry per <xf> in <cellXfs> in document order. A
    // missing styles part gives an empty list, and SheetCells then reads every style as Plain.
    QList<Shown> out;
    if (stylesPath.isEmpty() || !zip.has(stylesPath))
        return out;
    QHash<int, QString> custom;
    QXmlStreamReader xml(zip.entry(stylesPath));
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // Custom formats are collected as they are met, so an <xf> finds only those that came
            // before it.
            if (xml.name() == u"numFmt")
                custom.insert(xml.attributes().value("numFmtId"_L1).toInt(),
                              xml.attributes().value("formatCode"_L1).toString());
            else if (xml.name() == u"cellXfs")
                inCellXfs = true;
            else if (inCellXfs && xml.name() == u"xf") {
                const int id = xml.attributes().value("numFmtId"_L1).toInt();
                out << formatShows(id, custom.value(id));
            }
        } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
    checkXml(xml, stylesPath);
    return out;
}

QStringList sharedStrings(const XlsxFile &zip, const QString &path)
{
    // Each <si> adds exactly one string in document order, so an entry's index is the number a
    // cell of type "s" holds.
    struct Strings : PartHandler {
        QStringList out;
        RunText run;
        int depth = 0;   // inside an <si>
        void start(QByteArrayView name, const char **) override
        {
            // Every element inside an <si> deepens the count, so the <si> ends only when the count
            // returns to zero.
            if (depth > 0) {
                ++depth;
                run.start(name);
            } else if (name == "si") {
                depth = 1;
                run.begin();
            }
        }
        void end(QByteArrayView name) override
        {
            if (depth == 0)
                return;
            if (--depth == 0)
                out << run.result();
            else
                run.end(name);
        }
        void text(QByteArrayView t) override
        {
            if (depth > 0)
                run.text(t);
        }
    } strings;
    // Without a shared strings part the list stays empty, and any shared-string cell then throws
    // in endCell.
    if (!path.isEmpty() && zip.has(path))
        parsePart(zip, path, strings);
    return strings.out;
}

// "BC12" -> column 54 (from 0); -1 when the reference holds no letters.
int columnOf(QByteArrayView ref)
{
    int col = 0;
    qsizetype i = 0;
    for (; i < ref.size(); ++i) {
        const char c = ref[i];
        if (c >= 'A' && c <= 'Z')
            col = col * 26 + (c - 'A' + 1);
        else if (c >= 'a' && c <= 'z')
            col = col * 26 + (c - 'a' + 1);
        else
            break;
        // Past 16384 the reference is rejected, which also keeps col from overflowing on a long
        // run of letters.
        if (col > 16384)
            return -1;
    }
    // Reading stops at the first non-letter; a reference that starts with a digit gives -1.
    return i == 0 ? -1 : col - 1;
}

SheetCell serialCell(double serial, Shown shown, bool date1904)
{
    // floor keeps the day count right for negative serials. Serial 2.5 gives days 2 and seconds
    // 43200, so the epoch plus two days at 12:00:00.
    const QDate epoch = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    const double days = std::floor(serial);
    qint64 seconds = qint64(std::llround((serial - days) * 86400.0));
    QDate d = epoch.addDays(qint64(days));
    // Rounding can reach a whole day: 1.9999999 gives 86400 seconds, carried into the next day at
    // 00:00:00, which then reads as a Date.
    if (seconds >= 86400) {
        d = d.addDays(1);
        seconds -= 86400;
    }
    const QTime t = QTime(0, 0).addSecs(int(seconds));
    // A time style yields Time only for serials under one day; 0.75 gives "18:00:00". With whole
    // days it falls through to a date or date-time.
    if (shown == Shown::Time && days == 0)
        return {SheetCell::Time, t.toString(u"hh:mm:ss"_s)};
    // A serial whose day lies outside QDate's range stays a number.
    if (!d.isValid())
        return {SheetCell::Number, numberText(serial)};
    if (seconds == 0)
        return {SheetCell::Date, d.toString(u"yyyy-MM-dd"_s)};
    return {SheetCell::DateTime, d.toString(u"yyyy-MM-dd"_s) + u' ' + t.toString(u"hh:mm:ss"_s)};
}

// The rows of a sheet as the parser tells them: each <row> with its <c> cells, a cell's
// value from its <v>, or its <is> for an inline string.
class SheetCells : public PartHandler {
public:
    // Keeps references only: the strings, styles and handler must outlive it, as they do in
    // readXlsx.
    SheetCells(const QStringList &strings, const QList<Shown> &styles, bool date1904, const RowHandler &onRow)
        : m_strings(strings), m_styles(styles), m_date1904(date1904), m_onRow(onRow)
    {
    }

    void start(QByteArrayView name, const char **attributes) override
    {
        // Inside a cell only the direct <v> or <is> collects; other children such as a formula are
        // counted in depth and ignored.
        if (m_cellDepth > 0) {
            if (m_cellDepth == 1 && name == "v") {
                m_collect = Value;
                m_raw.resize(0);
                m_hasValue = true;
            } else if (m_cellDepth == 1 && name == "is") {
                m_collect = Inline;
                m_run.begin();
                m_hasValue = true;
            } else if (m_collect == Inline) {
                m_run.start(name);
            }
            ++m_cellDepth;
        } else if (m_rowDepth == 1 && name == "c") {
            startCell(attributes);
            m_cellDepth = 1;
        } else if (m_rowDepth > 0) {
            ++m_rowDepth;
        } else if (name == "row") {
            startRow(attributes);
            m_rowDepth = 1;
        }
    }
    void end(QByteArrayView name) override
    {
        if (m_cellDepth > 0) {
            if (--m_cellDepth == 0) {
                endCell();
            } else if (m_cellDepth == 1) {
                if (m_collect == Inline)
                    m_raw = m_run.bytes();
                m_collect = None;
            } else if (m_collect == Inline) {
                m_run.end(name);
            }
        } else if (m_rowDepth > 0 && --m_rowDepth == 0) {
            // The row goes to the handler when its element closes, trailing empties dropped; a row
            // of only empties is not passed on.
            if (trimRow(m_cells))
                m_onRow(m_rowIndex, m_cells);
        }
    }
    void text(QByteArrayView t) override
    {
        // Depth 2 is text directly in <v>, not inside any deeper element.
        if (m_collect == Value && m_cellDepth == 2)   // the text of <v> itself
            m_raw.append(t);
        else if (m_collect == Inline)
            m_run.text(t);
    }

private:
    void startRow(const char **attributes)
    {
        const QByteArrayView r = attribute(attributes, "r");
        // The r attribute is one-based; without it the row follows the previous one, starting at
        // 0. Non-numeric text reads as 0 and so as -1, which throws.
        m_rowIndex = r.isEmpty() ? m_rowIndex + 1 : r.toInt() - 1;
        if (m_rowIndex < 0 || m_rowIndex > 1048575)
            throw SpreadsheetError(u"工作簿已损坏（行号）"_s);
        m_cells.clear();
        m_nextCol = 0;
    }
    void startCell(const char **attributes)
    {
        QByteArrayView ref, style, type;
        for (const char **a = attributes; *a; a += 2) {
            const QByteArrayView n = local(*a);
            if (n == "r")
                ref = QByteArrayView(a[1]);
            else if (n == "s")
                style = QByteArrayView(a[1]);
            else if (n == "t")
                type = QByteArrayView(a[1]);
        }
        // "C5" gives column 2; without r the cell follows the previous one in its row.
        m_col = ref.isEmpty() ? m_nextCol : columnOf(ref);
        if (m_col < 0)
            throw SpreadsheetError(u"工作簿已损坏（单元格“%1”）"_s.arg(QString::fromUtf8(ref)));
        m_nextCol = m_col + 1;
        // A missing or non-numeric style reads as 0.
        m_style = style.toInt();
        m_type = type == "s" ? Shared : type == "inlineStr" || type == "str" ? String : type == "b" ? Boolean
                 : type == "e" ? Error : type == "d" ? Date : type.isEmpty() || type == "n" ? Number : Other;
        m_raw.resize(0);
        m_hasValue = false;
        m_collect = None;
    }
    // A cell with neither <v> nor <is> still takes its column, with SheetCell's default value.
    void endCell()
    {
        SheetCell cell;
        if (m_hasValue) {
            const QString raw = QString::fromUtf8(m_raw);
            if (m_type == Shared) {
                bool ok = false;
                const int i = raw.toInt(&ok);
                if (!ok || i < 0 || i >= m_strings.size())
                    throw SpreadsheetError(u"工作簿已损坏（共享字符串）"_s);
                cell = {SheetCell::Text, m_strings[i]};
            } else if (m_type == String) {
                cell = {SheetCell::Text, raw};
            } else if (m_type == Boolean) {
                // Only "1" is TRUE; every other value reads as FALSE.
                cell = {SheetCell::Boolean, raw == u"1"_s ? u"TRUE"_s : u"FALSE"_s};
            } else if (m_type == Error) {
                cell = {SheetCell::Error, raw};
            } else if (m_type == Date) {
                const QDateTime dt = QDateTime::fromString(raw, Qt::ISODate);
                // Text that is not ISO date-time stays as text; a midnight time gives a Date
                // alone.
                if (!dt.isValid())
                    cell = {SheetCell::Text, raw};
                else if (dt.time() == QTime(0, 0))
                    cell = {SheetCell::Date, dt.date().toString(u"yyyy-MM-dd"_s)};
                else
                    cell = {SheetCell::DateTime, dt.toString(u"yyyy-MM-dd hh:mm:ss"_s)};
            } else {
                // A style index outside the list reads as Plain.
                const Shown shown = m_styles.value(m_style, Shown::Plain);
                // Text already written as numberText would write it is kept as it stands; "12.50"
                // or "1E3" is converted instead, giving "12.5" and "1000".
                if (shown == Shown::Plain && canonicalNumber(raw)) {
                    cell = {SheetCell::Number, raw};
                } else {
                    bool ok = false;
                    const double v = raw.toDouble(&ok);
                    if (!ok)
                        throw SpreadsheetError(u"工作簿已损坏（数值“%1”）"_s.arg(raw));
                    cell = shown == Shown::Plain ? SheetCell{SheetCell::Number, numberText(v)}
                                                 : serialCell(v, shown, m_date1904);
                }
            }
            if (cell.kind == SheetCell::Text && cell.text.isEmpty())
                cell.kind = SheetCell::Empty;
        }
        // Skipped columns are padded with default cells: a cell in A and then one in D leaves B
        // and C default.
        if (m_cells.size() <= m_col)
            m_cells.resize(m_col + 1);
        m_cells[m_col] = cell;
    }

    const QStringList &m_strings;
    const QList<Shown> &m_styles;
    const bool m_date1904;
    const RowHandler &m_onRow;
    QList<SheetCell> m_cells;
    int m_rowIndex = -1;
    int m_rowDepth = 0;    // 1 directly inside a <row>
    int m_nextCol = 0;
    int m_cellDepth = 0;   // 1 directly inside a <c>
    int m_col = 0;
    int m_style = 0;
    // The cell's type ("t"): shared string, string, boolean, error, date, number (none or
    // "n") or one unknown (read as a number, as before).
    enum { Shared, String, Boolean, Error, Date, Number, Other } m_type = Number;
    enum { None, Value, Inline } m_collect = None;
    QByteArray m_raw;
    bool m_hasValue = false;
    RunText m_run;
};

void readXlsx(const QString &path, const QString &sheet, const RowHandler &onRow)
{
    XlsxFile zip(path);
    const QHash<QString, QString> root = relationships(zip, u"_rels/.rels"_s, QString());
    // Without an officeDocument relationship the usual path is assumed. For "xl/workbook.xml" dir
    // is "xl/" and its relationships are read from "xl/_rels/workbook.xml.rels".
    const QString workbook = root.value(u"type:officeDocument"_s, u"xl/workbook.xml"_s);
    const QString dir = workbook.contains(u'/') ? workbook.section(u'/', 0, -2) + u'/' : QString();
    const QHash<QString, QString> rels =
        relationships(zip, dir + u"_rels/"_s + workbook.section(u'/', -1) + u".rels"_s, dir);

    QString sheetPath;
    bool date1904 = false;
    {
        QXmlStreamReader xml(zip.entry(workbook));
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == u"workbookPr") {
                const auto v = xml.attributes().value("date1904"_L1);
                // Both "1" and "true" switch serials to the 1904 epoch.
                date1904 = v == u"1" || v == u"true";
            } else if (xml.name() == u"sheet" && xml.attributes().value("name"_L1) == sheet) {
                for (const QXmlStreamAttribute &a : xml.attributes())
                    if (a.name() == u"id")   // r:id, whatever the prefix
                        sheetPath = rels.value(a.value().toString());
            }
        }
        checkXml(xml, workbook);
    }
    if (sheetPath.isEmpty())
        throw SpreadsheetError(u"工作簿中没有工作表“%1”"_s.arg(sheet));

    // Read before the sheet, since its cells refer to strings and styles by index while it
    // streams.
    const QStringList strings = sharedStrings(zip, rels.value(u"type:sharedStrings"_s));
    const QList<Shown> styles = cellStyles(zip, rels.value(u"type:styles"_s));

    SheetCells cells(strings, styles, date1904, onRow);
    parsePart(zip, sheetPath, cells);
}

} // namespace

void read(const QString &path, const QString &sheet, const RowHandler &onRow)
{
    // Checked first so that a missing file gets its own message rather than "not a workbook".
    if (!QFile::exists(path))
        throw SpreadsheetError(u"文件“%1”不存在"_s.arg(path));
    switch (detect(path)) {
    case Format::Xls:
        readXls(path, sheet, onRow);
        return;
    case Format::Xlsx:
        readXlsx(path, sheet, onRow);
        return;
    // An unknown format falls through to the error below.
    case Format::Unknown:
        break;
    }
    throw SpreadsheetError(u"“%1”不是Excel工作簿"_s.arg(path));
}

} // namespace SpreadsheetReader
