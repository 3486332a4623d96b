/*
 * Implements the two Side constants, bill numbering, saving hand-entered debts, and posting or
 * taking back repayments. Each write runs inside Posting::run, and the debt read there carries
 * Posting::forUpdate's clause. saveRepayment writes the repayment as audited, then lowers its debt
 * or deletes it at exactly zero. unaudit reverses this: it adds the amount back or makes the debt
 * again, then marks the repayment "未审核". Numbers are the side's prefix, eight day digits and a
 * four-digit sequence.
 */
#include "Debts.h"
#include "data/Connection.h"
#include "data/DataModule.h"
#include "data/DbError.h"
#include "data/Posting.h"
#include "data/Statement.h"
#include <optional>

using namespace Qt::StringLiterals;

namespace Debts {

// The party columns are bound in this order everywhere, so their order here fixes the order of the
// values in Debt.party and Repayment.party.
const Side Receivables{u"ysfx"_s, u"skfx"_s, u"YS"_s, {u"hybm"_s, u"hymc"_s}, &DataModule::receivables, &DataModule::customerRepayments};
const Side Payables{u"yffx"_s, u"fkfx"_s, u"YF"_s, {u"ghs"_s}, &DataModule::payables, &DataModule::shopRepayments};

namespace {
QString day(const QDate &d) { return d.toString(u"yyyy-MM-dd"_s); }
// The highest four-digit sequence a day can use.
constexpr int LastOfDay = 9999;

// "?,?,…" for n values.
QString marks(qsizetype n) { return QStringList(n, u"?"_s).join(u','); }
// "a=?, b=?, …" for the columns.
QString assignments(const QStringList &columns) { return columns.join(u"=?, "_s) + u"=?"_s; }

// The debt a repayment falls on: the first row of its number, locked to the posting (what
// is left of it, and whether it goes, derives from what is read here).
struct Owed {
    qint64 rowid = 0;
    Decimal qk;
};
std::optional<Owed> debtOf(Connection &c, const Side &side, const QString &dh)
{
    // When several rows share a number, ORDER BY rowid LIMIT 1 picks the earliest one.
    Statement s(c, u"SELECT rowid, qk FROM %1 WHERE dh=? ORDER BY rowid LIMIT 1"_s.arg(side.debtTable) + Posting::forUpdate(c));
    s.bind(1, dh);
    if (!s.next())
        return std::nullopt;
    Owed o{s.integer(0), s.dec(1)};
    s.reset();
    return o;
}

void setOwed(Connection &c, const Side &side, qint64 rowid, const Decimal &qk)
{
    Statement up(c, u"UPDATE %1 SET qk=? WHERE rowid=?"_s.arg(side.debtTable));
    up.bind(1, qk).bind(2, rowid).run();
}
} // namespace

QString numberFor(const Side &side, const QDate &d, int sequence)
{
    // For prefix "YS", the day's eight digits and sequence 7, the number ends in "0007".
    return side.prefix + d.toString(u"yyyyMMdd"_s) + u"%1"_s.arg(sequence, 4, 10, QChar(u'0'));
}

int sequenceOf(const QString &dh)
{
    bool ok = false;
    // Index 10 comes after the two-character prefix and the eight day digits. Non-digits and
    // values of 0 or less give 0.
    const int n = dh.mid(10, 4).toInt(&ok);
    return ok && n > 0 ? n : 0;
}

std::optional<QString> firstNumber(DataModule &dm, const Side &side, const QDate &today)
{
    Statement s(dm.connection, u"SELECT max(dh) FROM %1 WHERE kdrq=?"_s.arg(side.debtTable));
    s.bind(1, day(today));
    // When max(dh) yields no digits the sequence reads 0, so the day's first number ends in 0001.
    const int n = s.next() ? sequenceOf(s.text(0)) : 0;
    s.reset();
    // A day already at 9999 gets no number.
    if (n >= LastOfDay)
        return std::nullopt;
    return numberFor(side, today, n + 1);
}

std::optional<QString> nextNumber(const Side &side, const QString &used, const QDate &today)
{
    const int n = sequenceOf(used);
    if (n >= LastOfDay)
        return std::nullopt;
    return numberFor(side, today, n + 1);
}

qint64 saveDebt(DataModule &dm, const Side &side, Mode mode, const Debt &d, const QDate &today)
{
    Connection &c = dm.connection;
    // bindValues binds in exactly this column order, so the two must change together.
    const QStringList columns = QStringList{u"rq"_s} + side.party + QStringList{u"qk"_s, u"jsr"_s, u"bz"_s};
    auto bindValues = [&](Statement &st, int from) {
        st.bind(from++, day(d.rq));
        for (int i = 0; i < side.party.size(); ++i)
            st.bind(from++, d.party.value(i));
        st.bind(from++, d.qk).bind(from++, d.jsr).bind(from, d.bz);
    };
    qint64 rowid = d.row;
    try {
        Posting::run(c, [&](int) {
            if (mode == Mode::Modify) {
                Statement up(c, u"UPDATE %1 SET %2 WHERE rowid=?"_s.arg(side.debtTable, assignments(columns)));
                bindValues(up, 1);
                // The rowid parameter comes after all the assignments, at columns.size() + 1.
                up.bind(int(columns.size()) + 1, d.row).run();
                return;
            }
            // Another counter's posting in flight with the same number: this one takes
            // another (a saved one is refused by the server's unique index).
            if (!Posting::claimNumber(c, d.dh))
                throw DbError(NumberTaken);
            // kdrq and dh come before the columns, hence two extra marks. kdrq is today, while rq
            // is the date entered.
            Statement in(c, u"INSERT INTO %1 (kdrq, dh, %2) VALUES (%3)"_s.arg(side.debtTable, columns.join(u','),
                                                                             marks(columns.size() + 2)));
            in.bind(1, day(today)).bind(2, d.dh);
            bindValues(in, 3);
            in.run();
            rowid = c.lastInsertRowid();
        });
    } catch (const DbError &e) {
        // Only an add's duplicate becomes NumberTaken; every other error, and any error in a
        // modify, is rethrown unchanged.
        if (mode == Mode::New && e.isDuplicate())
            throw DbError(NumberTaken);
        throw;
    }
    return rowid;
}

Decimal owedOn(DataModule &dm, const Side &side, const QString &dh)
{
    // Read outside a posting and without a lock, so it only informs the dialog.
    Statement s(dm.connection, u"SELECT qk FROM "_s + side.debtTable + u" WHERE dh=?"_s);
    s.bind(1, dh);
    if (!s.next())
        return {};
    const Decimal qk = s.dec(0);
    s.reset();
    return qk;
}

qint64 saveRepayment(DataModule &dm, const Side &side, Mode mode, const Repayment &r)
{
    Connection &c = dm.connection;
    // The binds below follow this order: shbj first, then rq, the party columns, dh, je, jsr, bz.
    const QStringList columns = QStringList{u"shbj"_s, u"rq"_s} + side.party
                                + QStringList{u"dh"_s, u"je"_s, u"jsr"_s, u"bz"_s};
    qint64 rowid = r.row;
    Posting::run(c, [&](int) {
        const QString sql = mode == Mode::New
                                ? u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(side.repayTable, columns.join(u','), marks(columns.size()))
                                : u"UPDATE %1 SET %2 WHERE rowid=?"_s.arg(side.repayTable, assignments(columns));
        Statement st(c, sql);
        int at = 1;
        // Every save, add or modify, is stored audited.
        st.bind(at++, Audited).bind(at++, day(r.rq));
        for (int i = 0; i < side.party.size(); ++i)
            st.bind(at++, r.party.value(i));
        st.bind(at++, r.dh).bind(at++, r.je).bind(at++, r.jsr).bind(at++, r.bz);
        if (mode == Mode::Modify)
            st.bind(at, r.row);
        st.run();
        if (mode == Mode::New)
            rowid = c.lastInsertRowid();

        // With a debt of 100, paying 30 leaves 70, and paying 100 deletes the row. When no debt
        // has the number, the repayment is still saved and nothing is posted.
        if (const auto debt = debtOf(c, side, r.dh)) {
            const Decimal left = debt->qk - r.je;
            // Only exactly zero deletes the row; paying 120 on 100 leaves a debt of -20.
            if (left.isZero()) {
                Statement del(c, u"DELETE FROM %1 WHERE rowid=?"_s.arg(side.debtTable));
                del.bind(1, debt->rowid).run();
            } else {
                setOwed(c, side, debt->rowid, left);
            }
        }
    });
    return rowid;
}

Unaudit unaudit(DataModule &dm, const Side &side, qint64 rowid)
{
    Connection &c = dm.connection;
    // The columns a settled debt is made again from, as the repayment holds them.
    const QStringList copied = QStringList{u"rq"_s, u"dh"_s} + side.party + QStringList{u"je"_s, u"jsr"_s, u"bz"_s};
    Unaudit outcome = Unaudit::Done;
    Posting::run(c, [&](int) {
        // shbj is column 0, so copied[i] is statement column i + 1.
        Statement pay(c, u"SELECT shbj, %1 FROM %2 WHERE rowid=?"_s.arg(copied.join(u','), side.repayTable)
                             + Posting::forUpdate(c));
        pay.bind(1, rowid);
        if (!pay.next())
            throw DbError(u"单据不存在！"_s);
        // A repayment that is already un-audited is left untouched, and no debt changes.
        if (pay.text(0) == NotAudited) {
            pay.reset();
            outcome = Unaudit::AlreadyUnaudited;
            return;
        }
        outcome = Unaudit::Done;
        const int jeAt = int(copied.size()) - 3;   // in `copied`; the statement's column is one further
        QVariantList values;
        for (int i = 0; i < copied.size(); ++i)
            values << pay.value(i + 1);
        // Column 2 is dh, because rq takes column 1.
        const QString dh = pay.text(2);
        const Decimal je = pay.dec(jeAt + 1);
        // Replaces the raw je value with the parsed Decimal, so the insert below binds the same
        // value that is added back.
        values[jeAt] = QVariant::fromValue(je);
        // The reset comes before the debt statements run on the same connection.
        pay.reset();
        if (const auto debt = debtOf(c, side, dh)) {
            // For example, a debt of 70 with 30 taken back becomes 100.
            setOwed(c, side, debt->rowid, debt->qk + je);
        } else {
            // Settled and gone: the debt comes back as the repayment left it.
            QStringList columns = copied;
            // The rebuilt debt owes the repayment's amount, with rq, dh and party copied from it;
            // kdrq is not set.
            columns[jeAt] = u"qk"_s;
            Statement in(c, u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(side.debtTable, columns.join(u','), marks(columns.size())));
            for (int i = 0; i < values.size(); ++i)
                in.bind(i + 1, values[i]);
            in.run();
        }
        Statement flag(c, u"UPDATE %1 SET shbj=? WHERE rowid=?"_s.arg(side.repayTable));
        // The flag is set last, inside the same posting as the change to the debt.
        flag.bind(1, NotAudited).bind(2, rowid).run();
    });
    return outcome;
}

} // namespace Debts
