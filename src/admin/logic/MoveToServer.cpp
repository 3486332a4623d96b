/*
 * Copies a shop's database file into an empty server database, table by table, and verifies the
 * copy. run opens both connections and refuses a server that already holds a shop. It starts a
 * read transaction on the file and one write transaction on the server, then creates the tables.
 * For each table it sends the rows in batches of Batch while adding up every number column in raw
 * units of 1/10,000. It then reads back the server's own count and sums and compares them as text.
 * Only when every table matches are the server roles set up and the transaction committed.
 */
#include "MoveToServer.h"
#include "data/Connection.h"
#include "data/Keeping.h"
#include "data/Schema.h"
#include "data/ServerRoles.h"
#include "data/Statement.h"
#include "util/Decimal.h"

using namespace Qt::StringLiterals;

namespace MoveToServer {
namespace {
// Rows a statement inserts at a time.
constexpr int Batch = 200;

// number is true when the file's declared type contains REAL or NUM; only those columns are summed
// and compared.
struct Column {
    QString name;
    bool number = false;
};

QList<Column> columnsOf(Connection &c, const QString &table)
{
    QList<Column> out;
    // WHERE 1=0 returns no rows, so the statement serves only for its column names (lowercased
    // below) and declared types.
    std::unique_ptr<EngineStatement> st = c.prepare(u"SELECT * FROM %1 WHERE 1=0"_s.arg(table));
    for (int i = 0; i < st->columnCount(); ++i) {
        const QByteArray t = st->columnOrigin(i).declaredType.toUpper();
        out << Column{st->columnName(i).toLower(), t.contains("REAL") || t.contains("NUM")};
    }
    return out;
}

// A sum of four-place values, exact: raw units of 1/10,000.
QString sumText(qint64 raw)
{
    // Works on the magnitude and adds the sign at the end. For example, raw -12345000 gives 1234
    // and 5000, then "1234.5000", trimmed to "1234.5", then "-1234.5". A raw value with no
    // fraction gives only the whole part, with no dot.
    const bool negative = raw < 0;
    const quint64 a = negative ? quint64(-raw) : quint64(raw);
    QString s = QString::number(a / 10000);
    const quint64 frac = a % 10000;
    // Zeros are chopped only when frac is nonzero, so a nonzero digit always stops the loop before
    // the dot.
    if (frac) {
        s += u'.' + u"%1"_s.arg(frac, 4, 10, QChar(u'0'));
        while (s.endsWith(u'0'))
            s.chop(1);
    }
    return negative ? u'-' + s : s;
}

qint64 rawOf(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    // Integers are scaled by 10,000, so 3 becomes 30000. Any other type goes through its text and
    // Decimal::parse, and a null or unparsable value counts as 0.
    if (v.typeId() == qMetaTypeId<Decimal>())
        return v.value<Decimal>().raw();
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return v.toLongLong() * 10000;
    bool ok = false;
    const Decimal d = Decimal::parse(v.toString(), &ok);
    return ok ? d.raw() : 0;
}

// A number's text (the server's exact sum) in raw units.
qint64 rawOfText(const QString &text)
{
    // The fraction is padded or cut to four digits, and the sign comes from the text of the whole
    // part. So "-0.5" gives whole 0, frac "5000" and -5000, a sign that w alone, being 0, could
    // not carry.
    const qsizetype dot = text.indexOf(u'.');
    const QString whole = dot < 0 ? text : text.left(dot);
    QString frac = dot < 0 ? QString() : text.mid(dot + 1);
    frac = (frac + u"0000"_s).left(4);
    const bool negative = whole.startsWith(u'-');
    const qint64 w = whole.toLongLong();
    const qint64 f = frac.toLongLong();
    return negative ? w * 10000 - f : w * 10000 + f;
}

} // namespace

QString Result::report() const
{
    QStringList lines;
    for (const TableCheck &t : tables) {
        QString sums = t.fileSums.join(u' ');
        // The sums are shown once when both sides agree; both lists appear, labelled, when they
        // differ.
        if (t.fileSums != t.serverSums)
            sums = u"文件 "_s + sums + u"；服务器 "_s + t.serverSums.join(u' ');
        lines << u"%1 %2：行数 %3/%4 %5"_s.arg(t.matches() ? u"一致"_s : u"不一致"_s, t.table)
                     .arg(t.fileRows)
                     .arg(t.serverRows)
                     .arg(sums);
    }
    lines << (ok ? u"迁移完成：%1 个表的行数与数值合计全部一致。"_s.arg(tables.size()) : u"迁移未完成：%1"_s.arg(message));
    return lines.join(u'\n');
}

QString whyNot(Connection &c) { return Keeping::of(c)->whyNotMovable(); }

Result run(const QString &filePath, const QString &conninfo)
{
    Result r;
    try {
        Connection file;
        file.open(filePath, Schema::databaseKey());
        Connection server;
        server.open(u"server:"_s + conninfo, {});
        // Checked before anything is written, so a server that already holds a shop is left
        // untouched.
        if (Schema::holdsShop(server)) {
            r.message = u"数据库服务器 %1 上已经有店铺的数据，不能迁入"_s.arg(server.engine()->location());
            return r;
        }
        // The file as it stands at one moment, read while nothing writes it.
        file.begin();
        // Everything until the commit stays inside this transaction; each early return or thrown
        // DbError leaves it uncommitted.
        Transaction tx(server);
        // Everything made here belongs to the shop's owner role, not to the login.
        ServerRoles::takeOwnership(server);
        Schema::createTables(server);
        for (const QString &table : Schema::tableNames()) {
            const QList<Column> cols = columnsOf(file, table);
            QStringList names, numbers;
            for (const Column &c : cols) {
                names << c.name;
                if (c.number)
                    numbers << c.name;
            }
            TableCheck check;
            check.table = table;
            // One running total per number column, in the order of numbers. x below advances only
            // on number columns, so it indexes these totals.
            std::vector<qint64> fileRaw(size_t(numbers.size()), 0);
            const int n = int(cols.size());
            auto insertFor = [&](int rows) {
                QStringList tuples;
                // One "(?,…,?)" tuple of n placeholders per row, so a full batch statement carries
                // Batch × n parameters.
                const QString one = u'(' + QStringList(n, u"?"_s).join(u',') + u')';
                for (int i = 0; i < rows; ++i)
                    tuples << one;
                return u"INSERT INTO %1 (%2) VALUES %3"_s.arg(table, names.join(u','), tuples.join(u','));
            };
            // The full-size statement is prepared once per table and reused for every full batch;
            // a smaller one is prepared only for the remainder.
            std::unique_ptr<EngineStatement> full = server.prepare(insertFor(Batch));
            std::vector<QVariantList> pending;
            auto flush = [&](EngineStatement &st, int rows) {
                st.reset();
                st.clearBindings();
                for (int i = 0; i < rows; ++i)
                    for (int k = 0; k < n; ++k)
                        if (!Connection::bindValue(st, i * n + k + 1, pending[size_t(i)][k]))
                            throw DbError(st.errorMessage());
                EngineStatement::Step step;
                while ((step = st.step()) == EngineStatement::Row) {}
                if (step != EngineStatement::Done)
                    throw DbError(st.errorMessage(), table, st.errorState());
                // Only the rows just sent are removed; pending keeps any later ones for the next
                // batch.
                pending.erase(pending.begin(), pending.begin() + rows);
            };
            // ORDER BY rowid copies the rows in the file's own order. The columns are named
            // explicitly so their order matches the INSERT and cols.
            Statement read(file, u"SELECT %1 FROM %2 ORDER BY rowid"_s.arg(names.join(u','), table));
            while (read.next()) {
                QVariantList row;
                row.reserve(n);
                for (int k = 0, x = 0; k < n; ++k) {
                    const QVariant v = read.value(k);
                    row << v;
                    if (cols[k].number)
                        fileRaw[size_t(x++)] += rawOf(v);
                }
                pending.push_back(std::move(row));
                ++check.fileRows;
                if (int(pending.size()) == Batch)
                    flush(*full, Batch);
            }
            if (!pending.empty()) {
                std::unique_ptr<EngineStatement> rest = server.prepare(insertFor(int(pending.size())));
                flush(*rest, int(pending.size()));
            }
            // The id counter past the highest id moved.
            server.exec(u"SELECT setval(pg_get_serial_sequence('%1', 'id'), (SELECT coalesce(max(id), 0) + 1 FROM %1), false)"_s
                            .arg(table));
            // What the server holds now, summed by the server itself.
            QStringList sumsSql{u"count(*)"_s};
            // Each sum is cast to text on the server, so no floating-point conversion happens on
            // the way back. count(*) comes first, so sum k sits at position k + 1 of the row.
            for (const QString &c : numbers)
                sumsSql << u"coalesce(sum(%1), 0)::text"_s.arg(c);
            const QVariantList got = server.rows(u"SELECT %1 FROM %2"_s.arg(sumsSql.join(u','), table)).value(0);
            check.serverRows = got.value(0).toLongLong();
            for (int k = 0; k < numbers.size(); ++k) {
                // Both sides go through sumText, so equal raw totals give equal strings and
                // matches compares exact values.
                check.fileSums << numbers[k] + u'=' + sumText(fileRaw[size_t(k)]);
                check.serverSums << numbers[k] + u'=' + sumText(rawOfText(got.value(k + 1).toString()));
            }
            r.tables << check;
        }
        // The file was only read; rolling back ends the read transaction that held its snapshot.
        file.rollback();
        for (const TableCheck &t : r.tables) {
            if (!t.matches()) {
                r.message = u"表 %1 在服务器上与文件不一致，服务器上的数据已撤销"_s.arg(t.table);
                return r;   // the transaction goes back
            }
        }
        // The operators become login roles with the passwords they had, their rights
        // group roles; the operator table keeps no password from here on.
        ServerRoles::setUp(server);
        // Committed only after every table matched and the roles were set up.
        tx.commit();
        r.ok = true;
    } catch (const DbError &e) {
        r.ok = false;
        r.message = e.message();
    }
    return r;
}
} // namespace MoveToServer
