/*
 * Gives the SQL pieces and checks a posting needs when the database is a server shared by
 * counters, and nothing on the file. On a server the pieces lock rows read for update, pick the
 * xsglc lines of this counter, named by the session's application_name, and claim document numbers
 * with an advisory lock held until the transaction ends. run() puts the work in a transaction and,
 * on a server and outside any open transaction, runs it again after a conflict or a duplicate
 * number.
 */
#include "Posting.h"
#include "Statement.h"
#include <QRandomGenerator>
#include <QThread>

using namespace Qt::StringLiterals;

namespace Posting {
bool shared(Connection &c) { return c.engine() && c.engine()->isServer(); }

QString forUpdate(Connection &c) { return shared(c) ? u" FOR UPDATE"_s : QString(); }

QString counterColumn() { return u"gt"_s; }

QString ownLines(Connection &c)
{
    // The counter's name is the session's application name (see DatabaseChoice).
    return shared(c) ? u" AND gt=current_setting('application_name')"_s : QString();
}

QString counterName(Connection &c)
{
    return shared(c) ? c.scalar(u"SELECT current_setting('application_name')"_s).toString() : QString();
}

QString notOthersPending(Connection &c)
{
    return shared(c) ? u" AND (bj<>'dz' OR gt=current_setting('application_name'))"_s : QString();
}

QString ownLineMark(Connection &c)
{
    return shared(c) ? u", gt=current_setting('application_name')"_s : QString();
}

bool claimShownNumber(Connection &c, const QString &number, const QString &table)
{
    return !shared(c) || claimNumber(c, number, table);
}

void lockRows(Connection &c, const QString &select, const QVariantList &values)
{
    if (!shared(c))
        return;
    Statement lock(c, select + forUpdate(c));
    for (int i = 0; i < values.size(); ++i)
        lock.bind(i + 1, values[i]);
    // Reading every row is what takes the locks; the rows themselves are not used.
    while (lock.next()) {}
}

bool claimNumber(Connection &c, const QString &number, const QString &table)
{
    // ?1 appears in both parts yet is bound once, as the number.
    const QString unused = table.isEmpty() ? QString() : u"NOT EXISTS (SELECT 1 FROM %1 WHERE dh=?1)"_s.arg(table);
    if (!shared(c) && unused.isEmpty())
        return true;
    // A lock of the transaction's, by the number's hash: a counter in flight with the same
    // number is told at once, without waiting for its commit.
    const QString claim = shared(c) ? u"pg_try_advisory_xact_lock(hashtext(?1))"_s : QString();
    // With both parts the query reads "SELECT pg_try_advisory_xact_lock(hashtext(?1)) AND NOT
    // EXISTS (…)", one round trip.
    Statement st(c, u"SELECT "_s + (claim.isEmpty() ? unused : unused.isEmpty() ? claim : claim + u" AND "_s + unused));
    st.bind(1, number);
    // No row, or a 0, means the number is not free.
    const bool got = st.next() && st.integer(0) != 0;
    st.reset();
    return got;
}

QString gaveUpMessage()
{
    return u"其他收银台正在修改相同的数据，已重试 %1 次仍未成功。本次没有保存任何内容，请稍后再试。"_s.arg(Attempts);
}

void run(Connection &c, const std::function<void(int attempt)> &work, bool duplicates)
{
    auto once = [&](int attempt) {
        Transaction tx(c);
        work(attempt);
        tx.commit();
    };
    // On the file, or nested in an open transaction, the work runs once and a failure goes to the
    // outermost caller.
    if (!shared(c) || c.transactionDepth() > 0) {
        once(1);
        return;
    }
    int conflicts = 0, numbers = 0;
    for (int attempt = 1;; ++attempt) {
        try {
            once(attempt);
            return;
        } catch (const DbError &e) {
            const bool number = duplicates && e.isDuplicate();
            if (!e.isConflict() && !number)
                throw;
            // Conflicts and duplicate numbers are counted apart, so the eighth conflict gives up
            // though duplicates allow forty.
            if (number ? ++numbers >= NumberAttempts : ++conflicts >= Attempts)
                throw DbError(gaveUpMessage(), e.sql(), e.state());
            // A short random wait, longer each time, so the counters that met do not
            // meet again.
            const int n = number ? numbers : conflicts;
            // The wait grows with the count: the first retry waits 1 to 10 ms, from the eighth on
            // 1 to 52 ms.
            QThread::msleep(1 + QRandomGenerator::global()->bounded(4 + 6 * std::min(n, 8)));
        }
    }
}
} // namespace Posting
