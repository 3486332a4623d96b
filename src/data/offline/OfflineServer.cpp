#include "OfflineServer.h"
#include "data/Connection.h"
#include "data/DbError.h"
#include "data/engine/pg/PgEngine.h"
#include <libpq-fe.h>

using namespace Qt::StringLiterals;

namespace OfflineServer {
QStringList copiedTables() { return {u"sp"_s, u"kh"_s, u"dj"_s, u"yg"_s, u"danwei"_s, u"quanxian"_s}; }

QString withConnectTimeout(const QString &conninfo, int seconds)
{
    if (conninfo.contains(u"connect_timeout"_s))
        return conninfo;
    return conninfo + u" connect_timeout="_s + QString::number(seconds);
}

int highestClaimed(Connection &server, const QDate &day)
{
    return server.scalar(u"SELECT coalesce(max(last), 0) FROM offline_blocks WHERE day=?"_s,
                         {day.toString(u"yyyy-MM-dd"_s)}).toInt();
}

void prepare(const QString &conninfo)
{
    std::unique_ptr<Engine> e = Engine::open(u"server:"_s + conninfo, {}, false);
    PGconn *conn = PgEngine::nativeHandle(e.get());
    auto run = [&](const QByteArray &sql) {
        PGresult *r = PQexec(conn, sql.constData());
        const ExecStatusType st = PQresultStatus(r);
        const QByteArray state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        const QString msg = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
        const bool one = st == PGRES_TUPLES_OK && PQntuples(r) > 0;
        PQclear(r);
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
            throw DbError(msg, QString::fromUtf8(sql), state);
        return one;
    };
    // The last thing made marks the whole done: a counter starting later takes no lock.
    const QByteArray done = "SELECT 1 FROM pg_trigger WHERE tgname='offline_gone' AND tgrelid='quanxian'::regclass";
    if (run(done))
        return;
    // The stamp is the writing transaction's id rather than a number from a sequence: a
    // number is taken when a row is written but seen only at its commit, so a reader that
    // went on from the highest number it saw would pass over a slower transaction's rows.
    // A transaction's id and the reader's snapshot say exactly which writes it has seen.
    QByteArray sql =
        "BEGIN;"
        "SELECT pg_advisory_xact_lock(31031);"
        "CREATE TABLE IF NOT EXISTS offline_gone (tbl text NOT NULL, rid bigint NOT NULL,"
        " cx xid8 NOT NULL DEFAULT pg_current_xact_id());"
        "CREATE INDEX IF NOT EXISTS ix_offline_gone_cx ON offline_gone (cx);"
        "CREATE OR REPLACE FUNCTION offline_stamp() RETURNS trigger LANGUAGE plpgsql AS"
        " 'BEGIN NEW.cx := pg_current_xact_id(); RETURN NEW; END';"
        "CREATE OR REPLACE FUNCTION offline_gone() RETURNS trigger LANGUAGE plpgsql AS"
        " 'BEGIN INSERT INTO offline_gone (tbl, rid) VALUES (TG_TABLE_NAME, OLD.id); RETURN NULL; END';"
        // Every offline bill applied, by its key, written in the bill's own transaction (an id as
        // every table has: the engine answers the id of a row inserted).
        "CREATE TABLE IF NOT EXISTS offline_applied (id bigserial, ikey text PRIMARY KEY, dh text NOT NULL,"
        " counter text NOT NULL, applied timestamptz NOT NULL DEFAULT now());"
        // The blocks of a day's bill numbers each counter holds for selling offline.
        "CREATE TABLE IF NOT EXISTS offline_blocks (id bigserial, day text NOT NULL, first int NOT NULL,"
        " last int NOT NULL, counter text NOT NULL, PRIMARY KEY (day, first));";
    for (const QString &t : copiedTables()) {
        const QByteArray n = t.toLatin1();
        sql += "ALTER TABLE " + n + " ADD COLUMN IF NOT EXISTS cx xid8;"
               "COMMENT ON COLUMN " + n + ".cx IS '" + QByteArray(ServerOnlyColumn) + "';"
               "CREATE INDEX IF NOT EXISTS ix_" + n + "_cx ON " + n + " (cx);"
               "DROP TRIGGER IF EXISTS offline_stamp ON " + n + ";"
               "CREATE TRIGGER offline_stamp BEFORE INSERT OR UPDATE ON " + n +
               " FOR EACH ROW EXECUTE FUNCTION offline_stamp();"
               "DROP TRIGGER IF EXISTS offline_gone ON " + n + ";"
               "CREATE TRIGGER offline_gone AFTER DELETE ON " + n +
               " FOR EACH ROW EXECUTE FUNCTION offline_gone();";
    }
    sql += "COMMIT;";
    try {
        run(sql);
    } catch (...) {
        PQclear(PQexec(conn, "ROLLBACK"));
        throw;
    }
}
} // namespace OfflineServer
