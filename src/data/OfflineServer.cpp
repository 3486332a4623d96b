#include "OfflineServer.h"
#include "data/Connection.h"
#include "data/DbError.h"
#include "data/PgEngine.h"
#include "data/Posting.h"
#include "data/Statement.h"
#include <QSet>
#include <libpq-fe.h>
#include <mutex>

using namespace Qt::StringLiterals;

namespace OfflineServer {
QStringList copiedTables() { return {u"sp"_s, u"kh"_s, u"dj"_s, u"yg"_s, u"danwei"_s, u"quanxian"_s}; }

QString withConnectTimeout(const QString &conninfo, int seconds)
{
    if (conninfo.contains(u"connect_timeout"_s))
        return conninfo;
    return conninfo + u" connect_timeout="_s + QString::number(seconds);
}

int DayNumbers::free(int n) const
{
    for (const auto &[first, last] : blocks)
        if (n >= first && n <= last)
            n = last + 1;
    return n;
}

namespace {
QString dayText(const QDate &d) { return d.toString(u"yyyy-MM-dd"_s); }
int sequenceOf(const QString &dh)
{
    bool ok = false;
    const int n = dh.mid(10, 4).toInt(&ok);
    return ok ? n : 0;
}
// Whether the counters of the connection's server keep blocks: a shop set up by an earlier
// version has none until its owner starts this one. Asked once per database.
bool keepsBlocks(Connection &c)
{
    static std::mutex lock;
    static QSet<QString> known;
    if (!Posting::shared(c))
        return false;
    {
        std::lock_guard<std::mutex> g(lock);
        if (known.contains(c.path()))
            return true;
    }
    if (!c.hasTable(u"offline_blocks"_s))
        return false;
    std::lock_guard<std::mutex> g(lock);
    known.insert(c.path());
    return true;
}
} // namespace

DayNumbers dayNumbers(Connection &c, const QDate &day)
{
    DayNumbers out;
    const bool server = keepsBlocks(c);
    Statement s(c, server ? u"SELECT m.dh, b.first, b.last FROM (SELECT max(dh) AS dh FROM xsglz WHERE kdrq=?1) m "
                            u"LEFT JOIN offline_blocks b ON b.day=?1 ORDER BY b.first"_s
                          : u"SELECT max(dh) FROM xsglz WHERE kdrq=?1"_s);
    s.bind(1, dayText(day));
    while (s.next()) {
        out.highest = sequenceOf(s.text(0));
        if (server && !s.isNull(1))
            out.blocks.emplace_back(int(s.integer(1)), int(s.integer(2)));
    }
    return out;
}

int pastBlocks(Connection &c, const QDate &day, int n)
{
    return keepsBlocks(c) ? dayNumbers(c, day).free(n) : n;
}

bool claimNumber(Connection &c, const QString &number, bool shown)
{
    const QString table = u"xsglz"_s;
    if (!keepsBlocks(c))
        return shown ? Posting::claimShownNumber(c, number, table) : Posting::claimNumber(c, number, table);
    Statement st(c, u"SELECT pg_try_advisory_xact_lock(hashtext(?1)) AND NOT EXISTS (SELECT 1 FROM xsglz WHERE dh=?1) "
                    u"AND (NOT EXISTS (SELECT 1 FROM offline_blocks WHERE day=?2 AND ?3 BETWEEN first AND last) "
                    u"OR EXISTS (SELECT 1 FROM offline_applied WHERE dh=?1))"_s);
    st.bind(1, number).bind(2, dayText(QDate::fromString(number.mid(2, 8), u"yyyyMMdd"_s))).bind(3, sequenceOf(number));
    const bool got = st.next() && st.integer(0) != 0;
    st.reset();
    return got;
}

int highestClaimed(Connection &server, const QDate &day)
{
    return server.scalar(u"SELECT coalesce(max(last), 0) FROM offline_blocks WHERE day=?"_s,
                         {day.toString(u"yyyy-MM-dd"_s)}).toInt();
}

namespace {
// What the last step of the preparation writes: a database that has it is prepared as this
// program prepares it (an older preparation is brought up to date).
constexpr const char *Made = "offline selling: 2";

// Runs as written (the functions' bodies are the server's own language); answers whether a
// query found a row.
bool run(PGconn *conn, const QByteArray &sql)
{
    PGresult *r = PQexec(conn, sql.constData());
    const ExecStatusType st = PQresultStatus(r);
    const QByteArray state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    const QString msg = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
    const bool one = st == PGRES_TUPLES_OK && PQntuples(r) > 0;
    PQclear(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
        throw DbError(msg, QString::fromUtf8(sql), state);
    return one;
}

bool prepared(PGconn *conn)
{
    return run(conn, "SELECT 1 FROM pg_class c JOIN pg_description d ON d.objoid = c.oid AND d.objsubid = 0"
                     " WHERE c.relname = 'offline_blocks' AND c.relkind = 'r' AND d.description = '"
                         + QByteArray(Made) + "'");
}

QByteArray preparation()
{
    // The stamp is the writing transaction's id rather than a number from a sequence: a
    // number is taken when a row is written but seen only at its commit, so a reader that
    // went on from the highest number it saw would pass over a slower transaction's rows.
    // A transaction's id and the reader's snapshot say exactly which writes it has seen.
    QByteArray sql =
        "SELECT pg_advisory_xact_lock(31031);"
        "CREATE TABLE IF NOT EXISTS offline_gone (tbl text NOT NULL, rid bigint NOT NULL,"
        " cx xid8 NOT NULL DEFAULT pg_current_xact_id());"
        "CREATE INDEX IF NOT EXISTS ix_offline_gone_cx ON offline_gone (cx);"
        "CREATE OR REPLACE FUNCTION offline_stamp() RETURNS trigger LANGUAGE plpgsql AS"
        " 'BEGIN NEW.cx := pg_current_xact_id(); RETURN NEW; END';"
        // Whoever deletes a copied row has it recorded, without any right on the record.
        "CREATE OR REPLACE FUNCTION offline_gone() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER"
        " SET search_path = pg_catalog, public AS"
        " 'BEGIN INSERT INTO offline_gone (tbl, rid) VALUES (TG_TABLE_NAME, OLD.id); RETURN NULL; END';"
        // Every offline bill applied, by its key, written in the bill's own transaction (an id as
        // every table has: the engine answers the id of a row inserted).
        "CREATE TABLE IF NOT EXISTS offline_applied (id bigserial, ikey text PRIMARY KEY, dh text NOT NULL,"
        " counter text NOT NULL, applied timestamptz NOT NULL DEFAULT now());"
        "CREATE INDEX IF NOT EXISTS ix_offline_applied_dh ON offline_applied (dh);"
        // The blocks of a day's bill numbers each counter holds for selling offline.
        "CREATE TABLE IF NOT EXISTS offline_blocks (id bigserial, day text NOT NULL, first int NOT NULL,"
        " last int NOT NULL, counter text NOT NULL, PRIMARY KEY (day, first));"
        // The guard of the numbers: a bill saved online under a number inside a block a
        // counter holds for selling offline is refused as a duplicate (the posting takes
        // the next free number). Checked at the commit, under the day's lock shared with
        // the other postings and taken alone by a counter claiming a block: a block and a
        // bill saved online meanwhile see each other, whichever comes first. The bills
        // sent from a journal carry their keys, in the same transaction.
        "CREATE OR REPLACE FUNCTION offline_number() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER"
        " SET search_path = pg_catalog, public AS $f$\n"
        "DECLARE d text; n int;\n"
        "BEGIN\n"
        "  IF NEW.dh ~ '^XS[0-9]{12}$' THEN\n"
        "    d := substr(NEW.dh, 3, 4) || '-' || substr(NEW.dh, 7, 2) || '-' || substr(NEW.dh, 9, 2);\n"
        "    n := substr(NEW.dh, 11, 4)::int;\n"
        "    PERFORM pg_advisory_xact_lock_shared(hashtext('offline_blocks ' || d));\n"
        "    IF EXISTS (SELECT 1 FROM offline_blocks WHERE day = d AND n BETWEEN first AND last)\n"
        "       AND NOT EXISTS (SELECT 1 FROM offline_applied WHERE dh = NEW.dh) THEN\n"
        "      RAISE EXCEPTION '单号 % 已留给收银台离线使用', NEW.dh USING ERRCODE = '23505';\n"
        "    END IF;\n"
        "  END IF;\n"
        "  PERFORM pg_notify('" + QByteArray(NumbersChannel) + "', NEW.dh);\n"
        "  RETURN NULL;\n"
        "END $f$;"
        "CREATE OR REPLACE FUNCTION offline_claimed() RETURNS trigger LANGUAGE plpgsql AS"
        " $f$BEGIN PERFORM pg_notify('" + QByteArray(NumbersChannel) + "', NEW.day); RETURN NULL; END$f$;"
        "DROP TRIGGER IF EXISTS offline_number ON xsglz;"
        "CREATE CONSTRAINT TRIGGER offline_number AFTER INSERT OR UPDATE OF dh ON xsglz"
        " DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION offline_number();"
        "DROP TRIGGER IF EXISTS offline_claimed ON offline_blocks;"
        "CREATE TRIGGER offline_claimed AFTER INSERT ON offline_blocks FOR EACH ROW EXECUTE FUNCTION offline_claimed();"
        "REVOKE ALL ON FUNCTION offline_stamp(), offline_gone(), offline_number(), offline_claimed() FROM PUBLIC;";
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
    // What the counters may do with them, where the shop's roles exist (ServerRoles): every
    // operator reads the deleted rows (the copy's refresh) and the blocks (the number a
    // counter shows); a seller claims blocks and records the bills he sends, and changes or
    // removes neither.
    sql += "DO $d$ DECLARE staff text := current_database() || '_staff';"
           " sales text := current_database() || '_销售管理';\n"
           "BEGIN\n"
           "  IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = staff) THEN\n"
           "    EXECUTE format('GRANT SELECT ON offline_gone, offline_blocks TO %I', staff);\n"
           "  END IF;\n"
           "  IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = sales) THEN\n"
           "    EXECUTE format('GRANT SELECT, INSERT ON offline_blocks, offline_applied TO %I', sales);\n"
           "    EXECUTE format('GRANT USAGE ON SEQUENCE offline_blocks_id_seq, offline_applied_id_seq TO %I', sales);\n"
           "  END IF;\n"
           "END $d$;";
    // The last thing made marks the whole done: a counter starting later takes no lock.
    sql += "COMMENT ON TABLE offline_blocks IS '" + QByteArray(Made) + "';";
    return sql;
}
} // namespace

void prepare(Connection &c)
{
    PGconn *conn = PgEngine::nativeHandle(c.engine());
    if (!conn)
        throw DbError(u"not a server session"_s);
    if (!prepared(conn))
        run(conn, preparation());
}

void prepare(const QString &conninfo)
{
    std::unique_ptr<Engine> e = Engine::open(u"server:"_s + conninfo, {}, false);
    PGconn *conn = PgEngine::nativeHandle(e.get());
    if (prepared(conn))
        return;
    try {
        run(conn, "BEGIN");
        // The shop's tables are its owner role's: what is made here is too, where the
        // login may take that role.
        run(conn, "DO $d$ BEGIN IF pg_has_role(session_user, current_database() || '_owner', 'MEMBER') THEN"
                  " EXECUTE format('SET LOCAL ROLE %I', current_database() || '_owner'); END IF;"
                  " EXCEPTION WHEN undefined_object THEN NULL; END $d$");
        run(conn, preparation());
        run(conn, "COMMIT");
    } catch (...) {
        PQclear(PQexec(conn, "ROLLBACK"));
        throw;
    }
}
} // namespace OfflineServer
