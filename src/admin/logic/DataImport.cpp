/*
 * Imports the sheet Sheet1 of a spreadsheet file into one of four tables (ghs, kh, sp, zp), each
 * with a fixed list of titled columns from columns. Importer::run works inside Posting::run: it
 * resets its state, loads existing keys and member-level discounts, then reads the sheet row by
 * row. The first row is taken as titles, which builds the INSERT statement, and each later row as
 * a record. A record is trimmed, skipped when blank or a duplicate, converted by column kind and
 * inserted; a bad cell throws Failure, and any caught error becomes the Outcome's reason with ok
 * false.
 */
#include "DataImport.h"
#include "data/Connection.h"
#include "data/SpreadsheetReader.h"
#include "data/Posting.h"
#include "data/Statement.h"
#include "data/DataModule.h"
#include "masterdata/logic/Birthday.h"
#include "util/Decimal.h"
#include "util/TransDate.h"
#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <array>
#include <optional>

using namespace Qt::StringLiterals;

namespace DataImport {

QList<Column> columns(const QString &table)
{
    using K = Column::Kind;
    // Each entry is a sheet title, the table column it fills and, when not text, its kind; this
    // order is also the order of the INSERT's columns.
    if (table == u"ghs")
        return {{u"名称"_s, u"mc"_s}, {u"联系人"_s, u"lxr"_s}, {u"联系方式"_s, u"lxdh"_s},
                {u"传真号码"_s, u"lxcz"_s}, {u"联系地址"_s, u"lxdz"_s}, {u"邮政编码"_s, u"yb"_s},
                {u"开户银行"_s, u"yhmc"_s}, {u"银行帐号"_s, u"yhzh"_s}, {u"备注"_s, u"bz"_s}};
    if (table == u"kh")
        return {{u"会员卡号"_s, u"bm"_s}, {u"会员姓名"_s, u"mc"_s}, {u"性别"_s, u"xb"_s},
                {u"会员等级"_s, u"dj"_s}, {u"会员折扣"_s, u"zk"_s, K::Number},
                {u"总积分"_s, u"zjf"_s, K::Number}, {u"总消费"_s, u"zxf"_s, K::Number},
                {u"生日类型"_s, u"yb"_s}, {u"生日日期"_s, u"csrq"_s, K::Birthday},
                {u"证件编码"_s, u"zj"_s}, {u"联系方式"_s, u"lxdh"_s}, {u"联系地址"_s, u"lxdz"_s},
                {u"开卡日期"_s, u"kkrq"_s, K::Date}, {u"可用标记"_s, u"ztbj"_s}};
    if (table == u"sp")
        return {{u"类别"_s, u"lb"_s}, {u"编码"_s, u"txm"_s}, {u"商品名称"_s, u"ppgg"_s},
                {u"单位"_s, u"dw"_s}, {u"采购单价"_s, u"jj"_s, K::Number},
                {u"销售单价"_s, u"xj"_s, K::Number}, {u"库存数量"_s, u"kcsl"_s, K::Number},
                {u"库存单价"_s, u"kcjg"_s, K::Number}, {u"库存金额"_s, u"kcje"_s, K::Number},
                {u"数量提成"_s, u"slt"_s, K::Number}, {u"金额提成"_s, u"jet"_s, K::Number},
                {u"积分基数"_s, u"jfjs"_s, K::Number}, {u"商品描述"_s, u"ms"_s},
                {u"备注"_s, u"bz"_s}, {u"打折标记"_s, u"ztbj"_s}};
    if (table == u"zp")
        return {{u"编码"_s, u"txm"_s}, {u"赠品名称"_s, u"ppgg"_s}, {u"单位"_s, u"dw"_s},
                {u"库存数量"_s, u"sl"_s, K::Number}, {u"库存单价"_s, u"jg"_s, K::Number},
                {u"库存金额"_s, u"je"_s, K::Number}, {u"所需积分"_s, u"jfjs"_s, K::Number}};
    // Any other table name gives an empty list, which run reports as having no import.
    return {};
}

QStringList titles(const QString &table)
{
    QStringList out;
    for (const Column &c : columns(table))
        out << c.title;
    return out;
}

namespace {

// Thrown to stop the import with a message for the user; run catches it.
struct Failure {
    QString reason;
};

// The column whose key makes a row a duplicate (suppliers by name, members by card).
QString keyColumn(const QString &table)
{
    // Tables without a key (sp, zp) give an empty name, and no duplicate check is made for them.
    if (table == u"ghs")
        return u"mc"_s;
    if (table == u"kh")
        return u"bm"_s;
    return {};
}

// "2024-3-5", "2024/03/05", "2024.3.5" -> year, month, day; nothing for anything else.
std::optional<std::array<int, 3>> dateParts(const QString &text)
{
    // Needs a four-digit year and a one- or two-digit month and day; the two separators need not
    // match, so "2024-3/5" also fits. Whether the date exists is checked by the caller.
    static const QRegularExpression re(u"^(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})$"_s);
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return std::array<int, 3>{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
}

QString dateText(int y, int m, int d)
{
    // Pads to a fixed form: (2024, 3, 5) gives "2024-03-05".
    return u"%1-%2-%3"_s.arg(y, 4, 10, QChar(u'0')).arg(m, 2, 10, QChar(u'0')).arg(d, 2, 10, QChar(u'0'));
}

class Importer {
public:
    Importer(DataModule &dm, const QString &table) : m_dm(dm), m_table(table), m_map(columns(table)) {}

    Outcome run(const QString &path)
    {
        Outcome out;
        if (m_map.isEmpty()) {
            out.reason = u"没有“%1”的导入"_s.arg(m_table);
            return out;
        }
        try {
            // The callback can run more than once, so each run begins with restart and reloads the
            // keys.
            Posting::run(m_dm.connection, [&](int) {
                restart();
                loadKeys();
                SpreadsheetReader::read(path, u"Sheet1"_s, [this](int row, const QList<SheetCell> &cells) {
                    // The first row delivered becomes the title row; m_index stays empty until
                    // readTitles fills it.
                    if (m_index.isEmpty())
                        readTitles(cells);
                    else
                        insert(row, cells);
                });
                if (m_index.isEmpty())
                    throw Failure{u"工作表“Sheet1”是空的"_s};
            });
            // The counts are copied only when the whole posting returned without throwing.
            out.ok = true;
            out.added = m_added;
            out.skipped = m_skipped;
        } catch (const Failure &f) {
            out.reason = f.reason;
        } catch (const SpreadsheetError &e) {
            out.reason = e.message();
        } catch (const DbError &e) {
            out.reason = e.message();
        } catch (const std::exception &e) {
            out.reason = QString::fromLocal8Bit(e.what());
        }
        return out;
    }

private:
    // Nothing read yet (a posting tried again starts from the first row).
    void restart()
    {
        m_index.clear();
        m_keyAt = -1;
        m_keys.clear();
        m_levelDiscount.clear();
        m_insert.reset();
        m_added = m_skipped = 0;
    }

    void loadKeys()
    {
        if (m_table == u"kh") {
            // Levels are loaded only for members, for the discount in emptyNumber; for a level
            // listed twice the first row's discount is kept.
            Statement levels(m_dm.connection, u"SELECT dj, zk FROM dj"_s);
            while (levels.next())
                if (!m_levelDiscount.contains(levels.text(0)))
                    m_levelDiscount.insert(levels.text(0), levels.dec(1));
        }
        const QString key = keyColumn(m_table);
        if (key.isEmpty())
            return;
        // Existing non-empty keys, so sheet rows matching stored records are skipped.
        Statement sel(m_dm.connection, u"SELECT "_s + key + u" FROM "_s + m_table);
        while (sel.next()) {
            const QString k = sel.text(0);
            if (!k.isEmpty())
                m_keys.insert(k);
        }
    }

    void readTitles(const QList<SheetCell> &cells)
    {
        // Title text to sheet column index; a title that appears twice in the sheet maps to its
        // first column.
        QHash<QString, int> at;
        for (int i = 0; i < cells.size(); ++i) {
            const QString t = cells[i].text.trimmed();
            if (!t.isEmpty() && !at.contains(t))
                at.insert(t, i);
        }
        QStringList missing;
        for (const Column &c : m_map) {
            if (!at.contains(c.title))
                missing << c.title;
            // A missing title records -1; the throw below ends the import before that index is
            // used.
            m_index << at.value(c.title, -1);
        }
        if (!missing.isEmpty())
            throw Failure{u"缺少标题：%1"_s.arg(missing.join(u"、"_s))};

        QStringList cols;
        for (const Column &c : m_map)
            cols << c.column;
        // Members get one extra column after the mapped ones, bz, which bindBirthday fills.
        if (m_table == u"kh")
            cols << u"bz"_s;   // the lunar birthday key
        m_keyAt = -1;
        for (int i = 0; i < m_map.size(); ++i)
            if (m_map[i].column == keyColumn(m_table))
                m_keyAt = i;
        // One placeholder per column, e.g. nine for ghs and fifteen for kh (fourteen mapped plus
        // bz).
        const QStringList marks(cols.size(), u"?"_s);
        m_insert.emplace(m_dm.connection, u"INSERT INTO "_s + m_table + u" ("_s + cols.join(u","_s) + u") VALUES ("_s
                                         + marks.join(u","_s) + u")"_s);
        m_values.resize(cols.size());
    }

    [[noreturn]] void fail(int row, const Column &c, const QString &value, const QString &why) const
    {
        // The sheet row is shown one higher: row 4 is reported as row 5.
        throw Failure{u"第%1行“%2”的“%3”%4"_s.arg(row + 1).arg(c.title, value, why)};
    }

    void insert(int row, const QList<SheetCell> &cells)
    {
        // The texts of the mapped cells, trimmed; a row with none of them is no record.
        m_texts.resize(m_map.size());
        bool any = false;
        for (int i = 0; i < m_map.size(); ++i) {
            // value() gives a default SheetCell when the row has fewer cells than the index.
            const SheetCell cell = cells.value(m_index[i]);
            m_texts[i] = cell.kind == SheetCell::Empty ? QString() : cell.text.trimmed();
            if (cell.kind == SheetCell::DateTime && m_map[i].kind != Column::Text)
                m_texts[i] = m_texts[i].left(10);
            // A date or time cell in a number column fails the whole import.
            if ((cell.kind == SheetCell::Date || cell.kind == SheetCell::DateTime || cell.kind == SheetCell::Time)
                && m_map[i].kind == Column::Number)
                fail(row, m_map[i], m_texts[i], u"不是数字"_s);
            any = any || !m_texts[i].isEmpty();
        }
        // A row with no text in any mapped cell counts as skipped, not as an error.
        if (!any) {
            ++m_skipped;
            return;
        }
        if (m_keyAt >= 0) {
            const QString &key = m_texts[m_keyAt];
            // A row with an empty key, or a key already stored or seen earlier in the sheet, is
            // skipped; an accepted key is added so a later repeat is skipped too.
            if (key.isEmpty() || m_keys.contains(key)) {
                ++m_skipped;
                return;
            }
            m_keys.insert(key);
        }

        QString kind;   // the member's birthday kind
        for (int i = 0; i < m_map.size(); ++i) {
            const Column &c = m_map[i];
            const QString &t = m_texts[i];
            switch (c.kind) {
            case Column::Text:
                // The birthday kind comes from the yb text and is used by bindBirthday after this
                // loop.
                if (c.column == u"yb" && m_table == u"kh")
                    kind = t;
                m_values[i] = t;
                break;
            case Column::Number: {
                if (t.isEmpty()) {
                    m_values[i] = QVariant::fromValue(emptyNumber(c));
                    break;
                }
                bool ok = false, beyond = false;
                // parse reports separately whether the text is a number and whether it is out of
                // range; the range is checked first.
                const Decimal d = Decimal::parse(t, &ok, &beyond);
                if (beyond)
                    fail(row, c, t, Decimal::rangeText());
                if (!ok)
                    fail(row, c, t, u"不是数字"_s);
                m_values[i] = QVariant::fromValue(d);
                break;
            }
            case Column::Date: {
                if (t.isEmpty()) {
                    // An empty date stays an empty string rather than a null value.
                    m_values[i] = t;
                    break;
                }
                const auto p = dateParts(t);
                // Rejects both wrong shapes and dates that do not exist, such as "2023-2-30".
                if (!p || !QDate((*p)[0], (*p)[1], (*p)[2]).isValid())
                    fail(row, c, t, u"不是有效日期"_s);
                m_values[i] = dateText((*p)[0], (*p)[1], (*p)[2]);
                break;
            }
            case Column::Birthday:
                break;   // after the kind is known
            }
        }
        if (m_table == u"kh")
            bindBirthday(row, kind);
        insertRow();
        ++m_added;
    }

    // csrq and bz of a member: a lunar or solar birthday must be a date of its calendar
    // and gets its key; any other kind keeps the text as typed and no key.
    void bindBirthday(int row, const QString &kind)
    {
        // Finds the Birthday column, csrq for members.
        int at = -1;
        for (int i = 0; i < m_map.size(); ++i)
            if (m_map[i].kind == Column::Birthday)
                at = i;
        const Column &c = m_map[at];
        const QString &t = m_texts[at];
        // For kh that is index 14, the bz slot added in readTitles.
        const int bzAt = int(m_map.size());   // the extra column after the mapped ones
        if (kind != Birthday::Lunar && kind != Birthday::Solar) {
            m_values[at] = t;
            m_values[bzAt] = QVariant();
            return;
        }
        const auto p = dateParts(t);
        if (!p)
            fail(row, c, t, u"不是有效日期"_s);
        const auto [y, m, d] = *p;
        if (kind == Birthday::Lunar) {
            // A lunar date is only range-checked, so "2024-2-30" passes.
            if (y < 1000 || m < 1 || m > 12 || d < 1 || d > 30)
                fail(row, c, t, u"不是有效的阴历日期"_s);
        } else {
            const QDate date(y, m, d);
            // A solar date must also lie between TransDate's first and last dates.
            if (!date.isValid() || date < TransDate::firstDate() || date > TransDate::lastDate())
                fail(row, c, t, u"不是有效的阳历日期"_s);
        }
        const QString csrq = dateText(y, m, d);
        m_values[at] = csrq;
        m_values[bzAt] = *Birthday::storedKey(kind, csrq);
    }

    // What an empty number cell stores: 0, but a member without a discount pays the
    // discount of the level (full price, 1, when the level is unknown), never nothing.
    Decimal emptyNumber(const Column &c) const
    {
        // Every other empty number stores a default Decimal.
        if (m_table != u"kh" || c.column != u"zk")
            return Decimal();
        for (int i = 0; i < m_map.size(); ++i)
            if (m_map[i].column == u"dj")
                return m_levelDiscount.value(m_texts[i], Decimal(1));
        return Decimal(1);
    }

    void insertRow()
    {
        for (int i = 0; i < m_values.size(); ++i)
            m_insert->bind(i + 1, m_values[i]);
        m_insert->run();
    }

    DataModule &m_dm;
    QString m_table;
    QList<Column> m_map;
    QList<int> m_index;       // sheet column of each mapped column
    int m_keyAt = -1;
    QSet<QString> m_keys;     // keys already in the table or read from the sheet
    QHash<QString, Decimal> m_levelDiscount;   // member level -> its discount
    QStringList m_texts;
    std::optional<Statement> m_insert;
    QVariantList m_values;    // the row to insert, by the statement's columns
    int m_added = 0;
    int m_skipped = 0;
};

} // namespace

// A new Importer for each call, so no state carries over between imports.
Outcome run(DataModule &dm, const QString &table, const QString &path)
{
    Importer importer(dm, table);
    return importer.run(path);
}

} // namespace DataImport
