#include "SpreadsheetReader.h"
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>
#include <cmath>
#include <cstring>
#include <vector>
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
    if (rounded == std::trunc(rounded) && std::fabs(rounded) < 1e15)
        return QString::number(qint64(rounded));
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
    bool leadingZeros = true;
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
        if (t[i] != u'0')
            leadingZeros = false;
        if (!leadingZeros)
            ++digits;
        ++i;
    }
    const qsizetype whole = i - start;
    if (whole == 0 || (whole > 1 && t[start] == u'0'))
        return false;
    if (i < t.size()) {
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
        if (i < t.size() || t.back() == u'0')
            return false;
    }
    if (t == u"-0")
        return false;
    return digits <= 15;
}
} // namespace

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
                cell = {SheetCell::Text, QString::fromUtf8(v.value.text_value)};
                if (cell.text.isEmpty())
                    cell.kind = SheetCell::Empty;
                break;
            case FREEXL_CELL_DATE:
                cell = {SheetCell::Date, QString::fromUtf8(v.value.text_value)};
                break;
            case FREEXL_CELL_DATETIME:
                cell = {SheetCell::DateTime, QString::fromUtf8(v.value.text_value)};
                break;
            case FREEXL_CELL_TIME:
                cell = {SheetCell::Time, QString::fromUtf8(v.value.text_value)};
                break;
            default:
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
        if (m_zip)
            zip_discard(m_zip);
    }
    XlsxFile(const XlsxFile &) = delete;
    XlsxFile &operator=(const XlsxFile &) = delete;

    bool has(const QString &name) const { return zip_name_locate(m_zip, name.toUtf8().constData(), 0) >= 0; }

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

// One member of the package read as it is inflated, so that a large sheet is never held
// whole in memory.
class ZipEntryDevice : public QIODevice {
public:
    ZipEntryDevice(const XlsxFile &zip, const QString &name)
    {
        m_file = zip_fopen(zip.handle(), name.toUtf8().constData(), 0);
        if (!m_file)
            throw SpreadsheetError(u"工作簿缺少“%1”"_s.arg(name));
        open(QIODevice::ReadOnly);
    }
    ~ZipEntryDevice() override
    {
        if (m_file)
            zip_fclose(m_file);
    }
    bool isSequential() const override { return true; }
    bool failed() const { return m_failed; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const zip_int64_t got = zip_fread(m_file, data, zip_uint64_t(maxSize));
        if (got < 0) {
            m_failed = true;
            return -1;
        }
        return got;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    zip_file_t *m_file = nullptr;
    bool m_failed = false;
};

// A small pull reader for the large parts of a workbook (a sheet's cells, the shared
// strings): elements with their attributes, and text, read from the inflating member in
// blocks. The general reader spent most of a large import's time on these two parts.
// Names are taken without their prefix; entities and character references are decoded;
// comments, processing instructions and declarations are skipped.
class XmlScan {
public:
    enum Kind { Start, End, Text, Done };

    XmlScan(ZipEntryDevice &in, const QString &part) : m_in(in), m_part(part) {}

    Kind next()
    {
        m_attrs.clear();
        if (m_closeNext) {
            m_closeNext = false;
            --m_depth;
            return End;
        }
        for (;;) {
            if (m_pos >= m_buf.size() && !refill())
                return finish();
            if (m_buf[m_pos] != '<') {
                qsizetype lt = m_buf.indexOf('<', m_pos);
                while (lt < 0) {
                    if (!refill()) {
                        lt = m_buf.size();
                        break;
                    }
                    lt = m_buf.indexOf('<', m_pos);
                }
                m_text.resize(0);
                const QByteArrayView raw = QByteArrayView(m_buf).sliced(m_pos, lt - m_pos);
                if (raw.contains('\r')) {
                    // Line ends written in the text read as one "\n" (a "&#13;" stays).
                    QByteArray lines = raw.toByteArray();
                    lines.replace("\r\n", "\n").replace('\r', '\n');
                    decode(lines, m_text);
                } else {
                    decode(raw, m_text);
                }
                m_pos = lt;
                return Text;
            }
            if (m_pos + 1 < m_buf.size() && m_buf[m_pos + 1] != '!' && m_buf[m_pos + 1] != '?')
                return tag();
            if (startsWith("<!--")) {
                skipPast("-->");
                continue;
            }
            if (startsWith("<![CDATA[")) {
                const qsizetype end = findFrom("]]>", m_pos + 9);
                m_text = QByteArrayView(m_buf).sliced(m_pos + 9, end - m_pos - 9).toByteArray();
                m_pos = end + 3;
                return Text;
            }
            if (startsWith("<?")) {
                skipPast("?>");
                continue;
            }
            if (startsWith("<!")) {
                skipPast(">");
                continue;
            }
            return tag();
        }
    }

    // The element's name without its prefix (Start and End).
    QByteArrayView name() const { return m_name; }
    // An attribute of the element just started, its entities decoded; empty when absent.
    // Valid until the next step.
    QByteArrayView attribute(QByteArrayView localName)
    {
        for (const auto &[n, v] : m_attrs)
            if (n == localName) {
                if (!v.contains('&'))
                    return v;
                m_value.resize(0);
                decode(v, m_value);
                return m_value;
            }
        return {};
    }
    // The text just read, as UTF-8.
    const QByteArray &text() const { return m_text; }

    // The text inside the element just started, up to its end (elements within left out).
    QByteArray elementText()
    {
        QByteArray out;
        for (int depth = 1; depth > 0;) {
            switch (next()) {
            case Start: ++depth; break;
            case End: --depth; break;
            case Text: if (depth == 1) out += m_text; break;
            case Done: return out;
            }
        }
        return out;
    }
    void skipElement()
    {
        for (int depth = 1; depth > 0;) {
            const Kind k = next();
            if (k == Start) ++depth;
            else if (k == End) --depth;
            else if (k == Done) return;
        }
    }
    // Whether the part ended inside an element.
    bool cutShort() const { return m_cut; }

private:
    bool refill()
    {
        if (m_eof)
            return false;
        if (m_pos > 0) {
            m_buf.remove(0, m_pos);
            m_pos = 0;
        }
        const qsizetype had = m_buf.size();
        m_buf.resize(had + Block);
        const qint64 got = m_in.read(m_buf.data() + had, Block);
        m_buf.resize(had + std::max<qint64>(got, 0));
        if (got <= 0) {
            m_eof = true;
            if (m_in.failed())
                throw SpreadsheetError(u"工作簿已损坏（%1）"_s.arg(m_part));
            return false;
        }
        return true;
    }
    [[noreturn]] void broken() const { throw SpreadsheetError(u"工作簿已损坏（%1）"_s.arg(m_part)); }
    Kind finish()
    {
        m_cut = m_depth > 0;
        return Done;
    }
    bool startsWith(const char *s)
    {
        const qsizetype n = qsizetype(std::strlen(s));
        while (m_buf.size() - m_pos < n)
            if (!refill())
                return false;
        return QByteArrayView(m_buf).sliced(m_pos, n) == QByteArrayView(s, n);
    }
    // Where s next starts at or after from, reading on as needed; a part that ends first is broken.
    qsizetype findFrom(const char *s, qsizetype from)
    {
        const qsizetype off = from - m_pos;
        qsizetype at;
        while ((at = m_buf.indexOf(s, m_pos + off)) < 0)
            if (!refill())
                broken();
        return at;
    }
    void skipPast(const char *s) { m_pos = findFrom(s, m_pos) + qsizetype(std::strlen(s)); }

    static bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    static QByteArrayView local(QByteArrayView qualified)
    {
        const qsizetype colon = qualified.lastIndexOf(':');
        return colon < 0 ? qualified : qualified.sliced(colon + 1);
    }

    // The '>' that ends the tag at m_pos ('>' may stand in a quoted attribute value).
    qsizetype tagEnd()
    {
        qsizetype i = m_pos + 1;
        char quote = 0;
        for (;;) {
            for (; i < m_buf.size(); ++i) {
                const char c = m_buf[i];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    return i;
                }
            }
            const qsizetype off = i - m_pos;
            if (!refill())
                broken();
            i = m_pos + off;
        }
    }

    Kind tag()
    {
        const qsizetype gt = tagEnd();
        const QByteArrayView t = QByteArrayView(m_buf).sliced(m_pos + 1, gt - m_pos - 1);
        m_pos = gt + 1;
        if (t.startsWith('/')) {
            qsizetype e = 1;
            while (e < t.size() && !space(t[e]))
                ++e;
            m_name = local(t.sliced(1, e - 1));
            if (--m_depth < 0)
                broken();
            return End;
        }
        qsizetype i = 0;
        while (i < t.size() && !space(t[i]) && t[i] != '/')
            ++i;
        if (i == 0)
            broken();
        m_name = local(t.first(i));
        const bool empty = t.endsWith('/');
        const qsizetype end = empty ? t.size() - 1 : t.size();
        // Attributes: name = "value" or name = 'value'.
        while (i < end) {
            while (i < end && space(t[i]))
                ++i;
            if (i >= end)
                break;
            const qsizetype n0 = i;
            while (i < end && t[i] != '=' && !space(t[i]))
                ++i;
            const QByteArrayView attr = t.sliced(n0, i - n0);
            while (i < end && space(t[i]))
                ++i;
            if (i >= end || t[i] != '=')
                broken();
            ++i;
            while (i < end && space(t[i]))
                ++i;
            if (i >= end || (t[i] != '"' && t[i] != '\''))
                broken();
            const char quote = t[i++];
            const qsizetype v0 = i;
            while (i < end && t[i] != quote)
                ++i;
            if (i >= end)
                broken();
            m_attrs.push_back({local(attr), t.sliced(v0, i - v0)});
            ++i;
        }
        ++m_depth;
        m_closeNext = empty;
        return Start;
    }

    // Text with its entities and character references replaced.
    static void decode(QByteArrayView in, QByteArray &out)
    {
        qsizetype amp = in.indexOf('&');
        if (amp < 0) {
            out.append(in);
            return;
        }
        qsizetype from = 0;
        while (amp >= 0) {
            out.append(in.sliced(from, amp - from));
            const qsizetype semi = in.indexOf(';', amp);
            if (semi < 0)
                break;
            const QByteArrayView e = in.sliced(amp + 1, semi - amp - 1);
            if (e == "lt") out.append('<');
            else if (e == "gt") out.append('>');
            else if (e == "amp") out.append('&');
            else if (e == "quot") out.append('"');
            else if (e == "apos") out.append('\'');
            else if (e.startsWith('#')) {
                bool ok = false;
                const uint code = e.size() > 1 && (e[1] == 'x' || e[1] == 'X') ? e.sliced(2).toUInt(&ok, 16)
                                                                               : e.sliced(1).toUInt(&ok, 10);
                if (ok) {
                    const char32_t c = char32_t(code);
                    out.append(QString::fromUcs4(&c, 1).toUtf8());
                } else {
                    out.append(in.sliced(amp, semi + 1 - amp));
                }
            } else {
                out.append(in.sliced(amp, semi + 1 - amp));
            }
            from = semi + 1;
            amp = in.indexOf('&', from);
        }
        out.append(in.sliced(from));
    }

    static constexpr qint64 Block = 64 * 1024;
    ZipEntryDevice &m_in;
    QString m_part;
    QByteArray m_buf;
    qsizetype m_pos = 0;
    bool m_eof = false;
    bool m_closeNext = false;
    bool m_cut = false;
    int m_depth = 0;
    QByteArrayView m_name;
    QByteArray m_text;
    QByteArray m_value;
    std::vector<std::pair<QByteArrayView, QByteArrayView>> m_attrs;
};

void checkXml(const QXmlStreamReader &xml, const QString &part)
{
    if (xml.hasError() && xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        throw SpreadsheetError(u"工作簿已损坏（%1：%2）"_s.arg(part, xml.errorString()));
}

// Relationship id -> target, from a .rels part; targets made relative to the package root.
QHash<QString, QString> relationships(const XlsxFile &zip, const QString &relsPath, const QString &baseDir)
{
    QHash<QString, QString> out;
    if (!zip.has(relsPath))
        return out;
    QXmlStreamReader xml(zip.entry(relsPath));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != u"Relationship")
            continue;
        QString target = xml.attributes().value("Target"_L1).toString();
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

// Text of an <si> or <is> element just started: its <t>, or the <t> of each run (<rPh>
// readings left out).
QString inlineText(XmlScan &xml)
{
    QByteArray text;
    int phonetic = 0;
    for (int depth = 1; depth > 0;) {
        switch (xml.next()) {
        case XmlScan::Start:
            if (xml.name() == "rPh")
                ++phonetic;
            if (xml.name() == "t" && phonetic == 0)
                text += xml.elementText();
            else
                ++depth;
            break;
        case XmlScan::End:
            if (xml.name() == "rPh")
                --phonetic;
            --depth;
            break;
        case XmlScan::Text:
            break;
        case XmlScan::Done:
            depth = 0;
            break;
        }
    }
    return QString::fromUtf8(text);
}

enum class Shown { Plain, Date, Time };

// Whether a number format shows a date, a time or neither.
Shown formatShows(int id, const QString &code)
{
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
    if (bare.contains(u'm') && !bare.contains(u'0') && !bare.contains(u'#'))
        return Shown::Date;
    return Shown::Plain;
}

// Style index -> what its number format shows.
QList<Shown> cellStyles(const XlsxFile &zip, const QString &stylesPath)
{
    QList<Shown> out;
    if (stylesPath.isEmpty() || !zip.has(stylesPath))
        return out;
    QHash<int, QString> custom;
    QXmlStreamReader xml(zip.entry(stylesPath));
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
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
    QStringList out;
    if (path.isEmpty() || !zip.has(path))
        return out;
    ZipEntryDevice entry(zip, path);
    XmlScan xml(entry, path);
    for (XmlScan::Kind k; (k = xml.next()) != XmlScan::Done;)
        if (k == XmlScan::Start && xml.name() == "si")
            out << inlineText(xml);
    return out;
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
        if (col > 16384)
            return -1;
    }
    return i == 0 ? -1 : col - 1;
}

SheetCell serialCell(double serial, Shown shown, bool date1904)
{
    const QDate epoch = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    const double days = std::floor(serial);
    qint64 seconds = qint64(std::llround((serial - days) * 86400.0));
    QDate d = epoch.addDays(qint64(days));
    if (seconds >= 86400) {
        d = d.addDays(1);
        seconds -= 86400;
    }
    const QTime t = QTime(0, 0).addSecs(int(seconds));
    if (shown == Shown::Time && days == 0)
        return {SheetCell::Time, t.toString(u"hh:mm:ss"_s)};
    if (!d.isValid())
        return {SheetCell::Number, numberText(serial)};
    if (seconds == 0)
        return {SheetCell::Date, d.toString(u"yyyy-MM-dd"_s)};
    return {SheetCell::DateTime, d.toString(u"yyyy-MM-dd"_s) + u' ' + t.toString(u"hh:mm:ss"_s)};
}

void readXlsx(const QString &path, const QString &sheet, const RowHandler &onRow)
{
    XlsxFile zip(path);
    const QHash<QString, QString> root = relationships(zip, u"_rels/.rels"_s, QString());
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

    const QStringList strings = sharedStrings(zip, rels.value(u"type:sharedStrings"_s));
    const QList<Shown> styles = cellStyles(zip, rels.value(u"type:styles"_s));

    ZipEntryDevice entry(zip, sheetPath);
    XmlScan xml(entry, sheetPath);
    QList<SheetCell> cells;
    int rowIndex = -1;
    for (XmlScan::Kind k; (k = xml.next()) != XmlScan::Done;) {
        if (k != XmlScan::Start || xml.name() != "row")
            continue;
        const QByteArrayView r = xml.attribute("r");
        rowIndex = r.isEmpty() ? rowIndex + 1 : r.toInt() - 1;
        if (rowIndex < 0 || rowIndex > 1048575)
            throw SpreadsheetError(u"工作簿已损坏（行号）"_s);
        cells.clear();
        int nextCol = 0;
        // The cells of this row.
        for (int depth = 1; depth > 0;) {
            k = xml.next();
            if (k == XmlScan::Done)
                break;
            if (k == XmlScan::End) {
                --depth;
                continue;
            }
            if (k != XmlScan::Start)
                continue;
            if (xml.name() != "c") {
                ++depth;
                continue;
            }
            const QByteArrayView ref = xml.attribute("r");
            int col = ref.isEmpty() ? nextCol : columnOf(ref);
            if (col < 0)
                throw SpreadsheetError(u"工作簿已损坏（单元格“%1”）"_s.arg(QString::fromUtf8(ref)));
            nextCol = col + 1;
            const int style = xml.attribute("s").toInt();
            const QString type = QString::fromLatin1(xml.attribute("t"));
            QString raw;
            bool hasValue = false;
            for (int inCell = 1; inCell > 0;) {
                k = xml.next();
                if (k == XmlScan::Done)
                    break;
                if (k == XmlScan::End) {
                    --inCell;
                } else if (k == XmlScan::Start) {
                    if (xml.name() == "v") {
                        raw = QString::fromUtf8(xml.elementText());
                        hasValue = true;
                    } else if (xml.name() == "is") {
                        raw = inlineText(xml);
                        hasValue = true;
                    } else {
                        xml.skipElement();
                    }
                }
            }
            SheetCell cell;
            if (hasValue) {
                if (type == u"s") {
                    bool ok = false;
                    const int i = raw.toInt(&ok);
                    if (!ok || i < 0 || i >= strings.size())
                        throw SpreadsheetError(u"工作簿已损坏（共享字符串）"_s);
                    cell = {SheetCell::Text, strings[i]};
                } else if (type == u"inlineStr" || type == u"str") {
                    cell = {SheetCell::Text, raw};
                } else if (type == u"b") {
                    cell = {SheetCell::Boolean, raw == u"1"_s ? u"TRUE"_s : u"FALSE"_s};
                } else if (type == u"e") {
                    cell = {SheetCell::Error, raw};
                } else if (type == u"d") {
                    const QDateTime dt = QDateTime::fromString(raw, Qt::ISODate);
                    if (!dt.isValid())
                        cell = {SheetCell::Text, raw};
                    else if (dt.time() == QTime(0, 0))
                        cell = {SheetCell::Date, dt.date().toString(u"yyyy-MM-dd"_s)};
                    else
                        cell = {SheetCell::DateTime, dt.toString(u"yyyy-MM-dd hh:mm:ss"_s)};
                } else {
                    const Shown shown = styles.value(style, Shown::Plain);
                    if (shown == Shown::Plain && canonicalNumber(raw)) {
                        cell = {SheetCell::Number, raw};
                    } else {
                        bool ok = false;
                        const double v = raw.toDouble(&ok);
                        if (!ok)
                            throw SpreadsheetError(u"工作簿已损坏（数值“%1”）"_s.arg(raw));
                        cell = shown == Shown::Plain ? SheetCell{SheetCell::Number, numberText(v)}
                                                     : serialCell(v, shown, date1904);
                    }
                }
                if (cell.kind == SheetCell::Text && cell.text.isEmpty())
                    cell.kind = SheetCell::Empty;
            }
            if (cells.size() <= col)
                cells.resize(col + 1);
            cells[col] = cell;
        }
        if (trimRow(cells))
            onRow(rowIndex, cells);
    }
    if (entry.failed() || xml.cutShort())
        throw SpreadsheetError(u"工作簿不完整"_s);
}

} // namespace

void read(const QString &path, const QString &sheet, const RowHandler &onRow)
{
    if (!QFile::exists(path))
        throw SpreadsheetError(u"文件“%1”不存在"_s.arg(path));
    switch (detect(path)) {
    case Format::Xls:
        readXls(path, sheet, onRow);
        return;
    case Format::Xlsx:
        readXlsx(path, sheet, onRow);
        return;
    case Format::Unknown:
        break;
    }
    throw SpreadsheetError(u"“%1”不是Excel工作簿"_s.arg(path));
}

} // namespace SpreadsheetReader
