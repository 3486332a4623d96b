/*
 * Turns a shop database on a PostgreSQL server into server roles, privileges and triggers, so that
 * the server itself enforces each operator's rights. Every role name comes from the current
 * database's name: <db>_owner owns the objects, <db>_staff gives every operator read access, and
 * one <db>_<right> group for each entry of rightGrants carries that right's writes. setUp is run
 * by a login that may create roles: it switches to the owner role, installs the audit trail, the
 * odv_ functions and the grants, attaches the guard triggers, replays the operator and permission
 * rows so each operator becomes a login role, and then returns to the login's own role. keepUp,
 * isOwner, otherSessions and setOwnPassword serve an open session afterwards, and all SQL goes
 * straight to libpq through run.
 */
#include "ServerRoles.h"
#include "Connection.h"
#include "DbError.h"
#include "data/PgEngine.h"
#include "Schema.h"
#include "data/OfflineServer.h"
#include "util/DatabaseChoice.h"
#include <libpq-fe.h>

using namespace Qt::StringLiterals;

namespace ServerRoles {
namespace {
// Run as written: the functions' bodies are the server's own language, not the file's
// dialect that PgSql translates.
void run(Connection &c, const QString &sql)
{
    // Only a PgEngine session has a libpq handle; with any other engine the handle is null and the
    // call throws before any SQL is sent.
    PGconn *conn = PgEngine::nativeHandle(c.engine());
    if (!conn)
        throw DbError(u"not a server session"_s);
    // PQexec accepts several statements in one string, which the functions script needs; when one
    // of them fails, the rest are not run and the returned result carries that error.
    PGresult *r = PQexec(conn, sql.toUtf8().constData());
    const ExecStatusType st = PQresultStatus(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        const char *state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        const QString why = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        // The SQLSTATE goes into the DbError, for example the guards' 42501. It stays empty when
        // the server sent none.
        const QByteArray code = state ? QByteArray(state) : QByteArray();
        // The result is freed before throwing, because nothing can reach r once the exception
        // leaves.
        PQclear(r);
        throw DbError(why, {}, code);
    }
    PQclear(r);
}

// Quotes an identifier by doubling embedded double quotes, so a"b becomes "a""b".
QString ident(const QString &name) { return u'"' + QString(name).replace(u'"', u"\"\""_s) + u'"'; }
// Quotes a text literal by doubling single quotes, so it's becomes 'it''s'.
QString literal(const QString &text) { return u'\'' + QString(text).replace(u'\'', u"''"_s) + u'\''; }

// An empty result gives an empty name, because QList::value returns a default for a missing row.
QString database(Connection &c) { return c.rows(u"SELECT current_database()"_s).value(0).value(0).toString(); }

// These are the stock figures of sp. They are left out of the "goods" expansion, so only rights
// that name them explicitly may update them.
const QStringList stockColumns{u"kcsl"_s, u"kcjg"_s, u"kcje"_s};

// The writes each right's windows make. A table named bare gets INSERT, UPDATE and
// DELETE; "t(c,…)" only UPDATE of those columns; "+t" INSERT only.
struct RightGrants {
    // The right's name as a quanxian row holds it; its group role is <db>_ followed by this name.
    const char16_t *right;
    // Each entry follows the grammar above. It also takes "-t" for DELETE only, and "(goods)" for
    // every column of sp except id and the stock figures.
    std::initializer_list<const char16_t *> writes;
};
// Each of the nine rights becomes a group role in setUp even when it has no writes, so a quanxian
// row naming it passes odv_quanxian's existence test. A table may appear under several rights, and
// repeating a GRANT does no harm. 销售管理 updates the stock figures and kh(zjf,zxf), but it is in
// neither stockRights nor the points test, so its holders' changes to those are checked at commit.
const RightGrants rightGrants[] = {
    {u"系统设置", {u"danwei(*)"}},
    {u"基本资料", {u"lb", u"dw", u"rklx", u"cklx", u"ghs", u"yg", u"zp", u"+sp", u"-sp", u"sp(goods)"}},
    {u"会员管理", {u"kh", u"dj"}},
    {u"采购管理", {u"cgfx", u"yffx", u"fkfx", u"+sp", u"sp(kcsl,kcjg,kcje,jj)"}},
    {u"销售管理", {u"xsglz", u"xsglc", u"+xsfx", u"ysfx", u"skfx", u"sp(kcsl,kcjg,kcje)", u"kh(zjf,zxf)"}},
    {u"其他出入库", {u"rkfx", u"ckfx", u"duihuan", u"+sp", u"sp(kcsl,kcjg,kcje)", u"zp(*)", u"kh(zjf)"}},
    {u"财务管理", {u"ysfx", u"skfx", u"yffx", u"fkfx", u"szfx", u"szxm"}},
    {u"库存归零", {u"sp(kcsl,kcjg,kcje)"}},
    {u"显示库存价格", {}},
};

// The rights whose holders may set any stock figure (their windows post stock freely).
const QStringList stockRights{u"采购管理"_s, u"其他出入库"_s, u"库存归零"_s};

// Returns one multi-statement script that creates or replaces every odv_ function except
// odv_audit; run sends it in a single call. Its placeholders are filled by plain text replacement:
// @OWNER@, @STAFF@ and @DB@ take the role and database names, and @STOCK_RIGHTS@ and
// @POINTS_RIGHTS@ take OR-joined membership tests. For database shop, '@DB@_' || OLD.qx becomes
// 'shop_' || OLD.qx, which is the name of a right's group role.
QString functions(const QString &owner, const QString &staff, const QString &db)
{
    // odv_hmac is HMAC-SHA256 with a 64-byte block: longer keys are hashed first and shorter ones
    // are padded with zero bytes. odv_verifier splits a stored pbkdf2-sha256$iterations$salt$key
    // string on $, keeps the iterations and salt, and derives the stored and server keys from the
    // salted key, giving the server's SCRAM-SHA-256$iterations:salt$storedkey:serverkey form.
    // odv_role_change retries a role statement up to 20 times, 10 to 60 ms apart, before
    // re-raising. odv_login makes or checks an operator's role and adds it to the staff group.
    QString sql = uR"SQL(
CREATE OR REPLACE FUNCTION odv_hmac(k bytea, m bytea) RETURNS bytea
LANGUAGE plpgsql IMMUTABLE STRICT SET search_path = pg_catalog AS $f$
DECLARE ipad bytea := decode(repeat('36', 64), 'hex'); opad bytea := decode(repeat('5c', 64), 'hex'); i int;
BEGIN
  IF length(k) > 64 THEN k := sha256(k); END IF;
  k := k || decode(repeat('00', 64 - length(k)), 'hex');
  FOR i IN 0..63 LOOP
    ipad := set_byte(ipad, i, get_byte(k, i) # 54);
    opad := set_byte(opad, i, get_byte(k, i) # 92);
  END LOOP;
  RETURN sha256(opad || sha256(ipad || m));
END $f$;

-- The program's stored verifier (PBKDF2-HMAC-SHA256 of 32 bytes, the same derivation as
-- scram's salted password) as the server's scram verifier: the same password opens both.
-- A verifier the server made is taken as it is; anything else is a plain password the
-- server hashes itself.
CREATE OR REPLACE FUNCTION odv_verifier(stored text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT SET search_path = pg_catalog, public AS $f$
DECLARE p text[]; salted bytea;
BEGIN
  IF stored LIKE 'pbkdf2-sha256$%' THEN
    p := string_to_array(stored, '$');
    salted := decode(p[4], 'base64');
    RETURN 'SCRAM-SHA-256$' || p[2] || ':' || p[3] || '$'
      || encode(sha256(odv_hmac(salted, convert_to('Client Key', 'UTF8'))), 'base64') || ':'
      || encode(odv_hmac(salted, convert_to('Server Key', 'UTF8')), 'base64');
  END IF;
  RETURN stored;
END $f$;

-- A change of a role's catalogue row: another database of the server may be changing the
-- same role (an operator of two shops) and the loser of that race tries again.
CREATE OR REPLACE FUNCTION odv_role_change(stmt text) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $f$
DECLARE tries int := 0;
BEGIN
  LOOP
    BEGIN
      EXECUTE stmt;
      RETURN;
    EXCEPTION WHEN internal_error OR unique_violation THEN
      tries := tries + 1;
      IF tries > 20 THEN RAISE; END IF;
      PERFORM pg_sleep(0.01 + random() * 0.05);
    END;
  END LOOP;
END $f$;

-- An operator's login role: made when missing; refused when the name belongs to a role
-- that is not one of this shop's operators' kind (a superuser, a role manager, a group).
CREATE OR REPLACE FUNCTION odv_login(n text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public AS $f$
DECLARE r pg_roles;
BEGIN
  IF n IS NULL OR n = '' THEN RAISE EXCEPTION '操作员名称不能为空'; END IF;
  BEGIN
    EXECUTE format('CREATE ROLE %I LOGIN', n);
  EXCEPTION WHEN duplicate_object OR unique_violation THEN
    NULL;
  END;
  SELECT * INTO r FROM pg_roles WHERE rolname = n;
  IF r.rolsuper OR r.rolcreaterole OR NOT r.rolcanlogin OR r.rolname LIKE '%_owner' THEN
    RAISE EXCEPTION '数据库服务器上已有名为 % 的其他角色，不能用作操作员', n;
  END IF;
  IF NOT pg_has_role(n, '@STAFF@', 'MEMBER') THEN
    PERFORM odv_role_change(format('GRANT %I TO %I', '@STAFF@', n));
  END IF;
END $f$;

CREATE OR REPLACE FUNCTION odv_is_operator(n text) RETURNS boolean
LANGUAGE sql STABLE SET search_path = pg_catalog AS $f$
  SELECT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = n AND rolcanlogin AND NOT rolsuper AND NOT rolcreaterole)
     AND pg_has_role(n, '@STAFF@', 'MEMBER')
$f$;

-- yhsz on the server: the name is the role, the password goes into the role and the
-- column keeps none.
CREATE OR REPLACE FUNCTION odv_yhsz() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public AS $f$
DECLARE g text;
BEGIN
  IF TG_OP = 'DELETE' THEN
    IF odv_is_operator(OLD.yhmc) AND NOT pg_has_role(OLD.yhmc, '@OWNER@', 'MEMBER') THEN
      -- The role may be an operator of another shop on this server too: it goes when it
      -- is nobody's any more.
      FOR g IN SELECT gr.rolname FROM pg_auth_members m JOIN pg_roles gr ON gr.oid = m.roleid
               JOIN pg_roles u ON u.oid = m.member
               WHERE u.rolname = OLD.yhmc AND left(gr.rolname, length('@DB@_')) = '@DB@_' LOOP
        EXECUTE format('REVOKE %I FROM %I', g, OLD.yhmc);
      END LOOP;
      IF NOT EXISTS (SELECT 1 FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid
                     JOIN pg_roles u ON u.oid = m.member WHERE u.rolname = OLD.yhmc) THEN
        EXECUTE format('DROP ROLE %I', OLD.yhmc);
      END IF;
    END IF;
    RETURN OLD;
  END IF;
  IF TG_OP = 'UPDATE' AND NEW.yhmc IS DISTINCT FROM OLD.yhmc THEN
    IF odv_is_operator(OLD.yhmc) THEN
      EXECUTE format('ALTER ROLE %I RENAME TO %I', OLD.yhmc, NEW.yhmc);
    END IF;
  END IF;
  PERFORM odv_login(NEW.yhmc);
  IF coalesce(NEW.yhmm, '') <> '' THEN
    PERFORM odv_role_change(format('ALTER ROLE %I PASSWORD %L', NEW.yhmc, odv_verifier(NEW.yhmm)));
    NEW.yhmm := '';
    -- The column the trail would compare keeps nothing: the change is recorded here.
    IF TG_OP = 'UPDATE' THEN
      INSERT INTO czrz (sj, czy, gt, bm, jz, cz, nr, tx)
      VALUES (to_char(localtimestamp, 'YYYY-MM-DD HH24:MI:SS'), session_user,
              current_setting('application_name') || coalesce('@' || host(inet_client_addr()), ''),
              'yhsz', NEW.id::text, '修改', 'yhmm: ****** → ******', pg_current_xact_id()::text::bigint);
    END IF;
  END IF;
  RETURN NEW;
END $f$;

-- quanxian on the server: a row is a membership of the right's group role.
CREATE OR REPLACE FUNCTION odv_quanxian() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public AS $f$
DECLARE g text;
BEGIN
  IF TG_OP IN ('DELETE', 'UPDATE') THEN
    g := '@DB@_' || OLD.qx;
    IF odv_is_operator(OLD.yh) AND EXISTS (SELECT 1 FROM pg_roles WHERE rolname = g)
       AND NOT EXISTS (SELECT 1 FROM quanxian WHERE yh = OLD.yh AND qx = OLD.qx) THEN
      EXECUTE format('REVOKE %I FROM %I', g, OLD.yh);
    END IF;
  END IF;
  IF TG_OP IN ('INSERT', 'UPDATE') THEN
    g := '@DB@_' || NEW.qx;
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = g) THEN
      RAISE EXCEPTION '没有这个权限：%', NEW.qx;
    END IF;
    PERFORM odv_login(NEW.yh);
    IF NOT pg_has_role(NEW.yh, g, 'MEMBER') THEN
      PERFORM odv_role_change(format('GRANT %I TO %I', g, NEW.yh));
    END IF;
  END IF;
  RETURN NULL;
END $f$;

-- Whether the session's operator may post anything (the administrator, a superuser).
CREATE OR REPLACE FUNCTION odv_owner_session() RETURNS boolean
LANGUAGE sql STABLE SET search_path = pg_catalog AS $f$
  SELECT pg_has_role(session_user, '@OWNER@', 'MEMBER')
$f$;

-- A settled bill is the administrator's: un-audit and delete it only he may on the
-- server (privileges cannot tell a settled bill from a held one).
CREATE OR REPLACE FUNCTION odv_settled_bill() RETURNS trigger
LANGUAGE plpgsql SET search_path = pg_catalog, public AS $f$
BEGIN
  IF NOT odv_owner_session() THEN
    IF TG_TABLE_NAME = 'xsfx' THEN
      RAISE EXCEPTION '只有系统管理员可以反审或删除已审核的销售单据（%）', OLD.dh USING ERRCODE = '42501';
    END IF;
    IF OLD.shbj = '已审核' THEN
      RAISE EXCEPTION '只有系统管理员可以反审或删除已审核的销售单据（%）', OLD.dh USING ERRCODE = '42501';
    END IF;
  END IF;
  IF TG_OP = 'DELETE' THEN
    RETURN OLD;
  END IF;
  RETURN NEW;
END $f$;

-- Stock changed by an operator who holds no stock right (a cashier) must be what his
-- sales lines took: at commit, for each goods row changed in the transaction, the
-- quantity before minus the quantity now equals the quantity of the sales lines added,
-- the unit cost is unchanged and the value is quantity times cost. The figures before
-- come from the audit trail, which no operator can write.
CREATE OR REPLACE FUNCTION odv_stock_check() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public AS $f$
DECLARE me bigint := pg_current_xact_id()::text::bigint; was jsonb; cur sp; sold numeric;
BEGIN
  IF odv_owner_session() OR @STOCK_RIGHTS@ THEN
    RETURN NULL;
  END IF;
  SELECT od INTO was FROM czrz WHERE czrz.tx = me AND bm = 'sp' AND cz = '修改'
    AND jz = NEW.id::text ORDER BY id LIMIT 1;
  SELECT * INTO cur FROM sp WHERE id = NEW.id;
  IF was IS NULL OR cur.id IS NULL THEN
    RAISE EXCEPTION '库存只能由销售过账改变' USING ERRCODE = '42501';
  END IF;
  SELECT coalesce(sum((nw->>'sl')::numeric), 0) INTO sold FROM czrz
   WHERE czrz.tx = me AND bm = 'xsfx' AND cz = '新增'
     AND nw->>'txm' = cur.txm AND nw->>'ppgg' = cur.ppgg AND nw->>'dw' = cur.dw;
  IF (was->>'kcsl')::numeric - cur.kcsl <> sold
     OR (was->>'kcjg')::numeric IS DISTINCT FROM cur.kcjg
     OR abs(cur.kcje - round(cur.kcsl * cur.kcjg, 2)) > 0.01 THEN
    RAISE EXCEPTION '库存数量与本次销售不符：%（%）', cur.ppgg, cur.txm USING ERRCODE = '42501';
  END IF;
  RETURN NULL;
END $f$;

-- Points and spending changed by an operator who may not set them (a cashier) must be what
-- his settled bills earned: at commit, for each member changed in the transaction, the
-- points rose by the points of the bills settled for him in it, the spending by their
-- amounts (each rounded to the dime at most).
CREATE OR REPLACE FUNCTION odv_points_check() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public AS $f$
DECLARE me bigint := pg_current_xact_id()::text::bigint; was jsonb; cur kh; points numeric; spent numeric; bills int;
BEGIN
  IF odv_owner_session() OR @POINTS_RIGHTS@ THEN
    RETURN NULL;
  END IF;
  SELECT od INTO was FROM czrz WHERE czrz.tx = me AND bm = 'kh' AND cz = '修改'
    AND jz = NEW.id::text ORDER BY id LIMIT 1;
  SELECT * INTO cur FROM kh WHERE id = NEW.id;
  IF was IS NULL OR cur.id IS NULL THEN
    RAISE EXCEPTION '会员积分只能由销售过账改变' USING ERRCODE = '42501';
  END IF;
  SELECT coalesce(sum((nw->>'bcjf')::numeric), 0), coalesce(sum((nw->>'hjje')::numeric), 0), count(*)
    INTO points, spent, bills FROM czrz
   WHERE czrz.tx = me AND bm = 'xsglz' AND nw->>'shbj' = '已审核' AND coalesce(od->>'shbj', '') <> '已审核'
     AND nw->>'hybm' = cur.bm;
  IF cur.zjf - (was->>'zjf')::numeric <> points
     OR abs(cur.zxf - (was->>'zxf')::numeric - spent) > 0.05 * bills THEN
    RAISE EXCEPTION '会员积分或消费额与本次销售不符：%（%）', cur.mc, cur.bm USING ERRCODE = '42501';
  END IF;
  RETURN NULL;
END $f$;
)SQL"_s;
    // Holders of 会员管理 or 其他出入库 pass the points guard unchecked. For database shop the test reads
    // pg_has_role(session_user, 'shop_会员管理', 'MEMBER') OR the same for 'shop_其他出入库'. Anyone else
    // passes only when zjf rose by exactly the bcjf of the bills settled for that member in the
    // transaction, and zxf by their hjje within 0.05 per bill; two bills allow a difference of
    // 0.10.
    QStringList points;
    for (const QString &r : {u"会员管理"_s, u"其他出入库"_s})
        points << u"pg_has_role(session_user, '%1', 'MEMBER')"_s.arg(db + u'_' + r);
    sql.replace(u"@POINTS_RIGHTS@"_s, points.join(u" OR "_s));
    // For anyone outside stockRights, odv_stock_check compares the first recorded old row of sp in
    // the transaction with the current row. For example, kcsl of 10 before and 7 now passes when
    // the sales lines of the same txm, ppgg and dw sum to 3. kcjg must not change, and kcje must
    // lie within 0.01 of round(kcsl × kcjg, 2).
    QStringList stock;
    for (const QString &r : stockRights)
        stock << u"pg_has_role(session_user, '%1', 'MEMBER')"_s.arg(db + u'_' + r);
    // The owner, staff and database placeholders are replaced after the rights' tests are
    // inserted; those tests already hold full role names and no placeholder.
    return sql.replace(u"@STOCK_RIGHTS@"_s, stock.join(u" OR "_s))
        .replace(u"@OWNER@"_s, owner)
        .replace(u"@STAFF@"_s, staff)
        .replace(u"@DB@"_s, db);
}

// Returns the script for odv_audit, the AFTER row trigger that setUpAudit attaches to the audited
// tables. Each change gets one czrz row: nr is a readable summary, od and nw are the whole old and
// new rows as jsonb, and tx is the transaction id the stock and points guards later match on.
QString auditFunction()
{
    // For an UPDATE, only changed columns are listed, as 'k: a → b' sorted by key; changing kcsl
    // from 5 to 3 gives 'kcsl: 5 → 3'. Inserts and deletes list every column as k=value. In nr,
    // yhmm shows as ****** or as empty, and id, gt and cx are left out, so an UPDATE that touches
    // only those writes no row.
    return uR"SQL(
CREATE OR REPLACE FUNCTION odv_audit() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public AS $f$
DECLARE o jsonb; n jsonb; r jsonb; parts text;
BEGIN
  IF TG_OP <> 'INSERT' THEN o := to_jsonb(OLD); END IF;
  IF TG_OP <> 'DELETE' THEN n := to_jsonb(NEW); END IF;
  r := coalesce(n, o);
  -- One statement for the columns (a loop of assignments costs the posting more); the
  -- server's own columns (the counter's name, the copies' change stamp) are left out.
  SELECT string_agg(CASE WHEN TG_OP = 'UPDATE' THEN k || ': ' || a || ' → ' || b ELSE k || '=' || coalesce(b, a) END,
                    '; ' ORDER BY k)
    INTO parts
    FROM (SELECT e.key AS k,
                 CASE WHEN e.key = 'yhmm' THEN CASE WHEN coalesce(o->>'yhmm', '') = '' THEN '' ELSE '******' END
                      ELSE coalesce(o->>e.key, '') END AS a,
                 CASE WHEN e.key = 'yhmm' THEN CASE WHEN coalesce(n->>'yhmm', '') = '' THEN '' ELSE '******' END
                      ELSE coalesce(n->>e.key, '') END AS b,
                 (o->e.key) IS DISTINCT FROM (n->e.key) AS changed
            FROM jsonb_each(r) e WHERE e.key NOT IN ('id', 'gt', 'cx')) c
   WHERE TG_OP <> 'UPDATE' OR changed;
  IF TG_OP = 'UPDATE' AND parts IS NULL THEN
    RETURN NULL;
  END IF;
  INSERT INTO czrz (sj, czy, gt, bm, jz, dh, cz, nr, tx, od, nw)
  VALUES (to_char(localtimestamp, 'YYYY-MM-DD HH24:MI:SS'), session_user,
          current_setting('application_name') || coalesce('@' || host(inet_client_addr()), ''),
          TG_TABLE_NAME, r->>'id', r->>'dh',
          CASE TG_OP WHEN 'INSERT' THEN '新增' WHEN 'UPDATE' THEN '修改' ELSE '删除' END,
          coalesce(parts, ''), pg_current_xact_id()::text::bigint, o, n);
  RETURN NULL;
END $f$;
)SQL"_s;
}
} // namespace

// These names match the ones setUp and the functions script build from the same database name:
// database shop gives shop_owner, shop_staff, and shop_ followed by a right's name.
QString databaseName(Connection &c) { return database(c); }
QString ownerRole(Connection &c) { return database(c) + u"_owner"_s; }
QString staffRole(Connection &c) { return database(c) + u"_staff"_s; }
QString rightRole(Connection &c, const QString &right) { return database(c) + u'_' + right; }


// Makes <db>_owner with CREATEROLE and makes the current user a member of it. It also makes
// <db>_staff, grants both roles their database and schema privileges, and ends with SET ROLE, so
// every object created later in setUp belongs to the owner.
void takeOwnership(Connection &c)
{
    const QString db = database(c);
    const QString owner = db + u"_owner"_s;
    // Role creation ignores an existing role, whether left by an earlier set-up or made by a
    // concurrent session. The name goes in as a literal so that format('%I') quotes it as an
    // identifier.
    run(c, uR"SQL(
DO $d$ BEGIN
  BEGIN
    EXECUTE format('CREATE ROLE %I NOLOGIN CREATEROLE', %1);
  EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL;
  END;
  IF NOT pg_has_role(current_user, %1, 'MEMBER') THEN
    EXECUTE format('GRANT %I TO %I', %1, current_user);
  END IF;
END $d$;
)SQL"_s.arg(literal(owner)));
    // Staff never logs in. Operators reach its privileges through membership, which odv_login
    // grants.
    run(c, u"DO $d$ BEGIN EXECUTE format('CREATE ROLE %I NOLOGIN', %1); "
           u"EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $d$"_s.arg(literal(db + u"_staff"_s)));
    // Granted by the login, without grant option: a restore run as the owner role then
    // has nothing of them to grant back to itself.
    run(c, u"GRANT CREATE, CONNECT, TEMPORARY ON DATABASE %1 TO %2"_s.arg(ident(db), ident(owner)));
    // Staff may connect and make temporary tables but, unlike the owner, may create nothing in the
    // database or the schema.
    run(c, u"GRANT CONNECT, TEMPORARY ON DATABASE %1 TO %2"_s.arg(ident(db), ident(db + u"_staff"_s)));
    run(c, u"GRANT CREATE, USAGE ON SCHEMA public TO %1"_s.arg(ident(owner)));
    run(c, u"GRANT USAGE ON SCHEMA public TO %1"_s.arg(ident(db + u"_staff"_s)));
    // The restore's guard sees every counter's address where the login may grant that.
    run(c, u"DO $d$ BEGIN EXECUTE format('GRANT pg_read_all_stats TO %I', %1); "
           u"EXCEPTION WHEN insufficient_privilege OR invalid_grant_operation THEN NULL; END $d$"_s.arg(literal(owner)));
    // From here on, statements run with the owner's privileges, and SECURITY DEFINER functions
    // created now run as the owner, whose CREATEROLE lets the triggers make, rename and drop
    // operators' roles.
    run(c, u"SET ROLE %1"_s.arg(ident(owner)));
}

// Creates czrz and its indexes only when missing; the index on tx serves the guards' lookups by
// transaction.
void setUpAudit(Connection &c)
{
    run(c, uR"SQL(
CREATE TABLE IF NOT EXISTS czrz (id bigserial PRIMARY KEY, sj text, czy text, gt text, bm text, jz text,
  dh text, cz text, nr text, tx bigint, od jsonb, nw jsonb);
CREATE INDEX IF NOT EXISTS ix_czrz_sj ON czrz (sj);
CREATE INDEX IF NOT EXISTS ix_czrz_tx ON czrz (tx);
)SQL"_s);
    // Each of tx, od and nw gets ServerOnlyColumn as its column comment.
    for (const char *col : {"tx", "od", "nw"})
        run(c, u"COMMENT ON COLUMN czrz.%1 IS '%2'"_s.arg(QLatin1StringView(col), QString::fromLatin1(ServerOnlyColumn)));
    run(c, auditFunction());
    // CREATE OR REPLACE TRIGGER lets a repeated set-up replace the audit triggers instead of
    // failing.
    for (const QString &t : Schema::auditedTables())
        run(c, u"CREATE OR REPLACE TRIGGER czrz_%1 AFTER INSERT OR UPDATE OR DELETE ON %1 "
               u"FOR EACH ROW EXECUTE FUNCTION odv_audit()"_s.arg(t));
}

// The order of steps matters. Ownership comes first so the owner creates everything, and the audit
// triggers come before the replays so the guards find their trail. The function script must
// precede both the REVOKE that names its functions and the triggers that call them. The SET ROLE
// is undone only at the end.
void setUp(Connection &c)
{
    const QString db = database(c);
    const QString owner = db + u"_owner"_s;
    const QString staff = db + u"_staff"_s;
    // takeOwnership is skipped when the session already acts as the owner role.
    if (c.rows(u"SELECT current_user"_s).value(0).value(0).toString() != owner)
        takeOwnership(c);
    setUpAudit(c);
    // Groups: made once; their privileges set afresh each time.
    QStringList groups{staff};
    // For database shop this gives shop_staff plus one shop_<right> for each of the nine rights.
    for (const RightGrants &g : rightGrants)
        groups << db + u'_' + QString::fromUtf16(g.right);
    for (const QString &g : groups)
        run(c, u"DO $d$ BEGIN EXECUTE format('CREATE ROLE %I NOLOGIN', %1); "
               u"EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $d$"_s.arg(literal(g)));
    run(c, functions(owner, staff, db));
    run(c, u"REVOKE ALL ON ALL TABLES IN SCHEMA public FROM PUBLIC"_s);
    // PostgreSQL grants EXECUTE on new functions to PUBLIC; this takes it away. odv_settled_bill
    // is not SECURITY DEFINER and runs as the operator, which is why staff gets EXECUTE on
    // odv_owner_session back.
    run(c, u"REVOKE ALL ON FUNCTION odv_hmac(bytea, bytea), odv_verifier(text), odv_login(text), odv_is_operator(text), "
           u"odv_yhsz(), odv_quanxian(), odv_owner_session(), odv_settled_bill(), odv_stock_check(), odv_points_check(), "
           u"odv_audit(), "
           u"odv_role_change(text) FROM PUBLIC"_s);
    // Every operator reads the shop (cost prices included: the lists show them and the
    // right to see them is the program's), writes nothing, and uses the id counters.
    for (const QString &t : Schema::tableNames())
        run(c, u"GRANT SELECT ON %1 TO %2"_s.arg(t, ident(staff)));
    run(c, u"GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public TO %1"_s.arg(ident(staff)));
    // Operators may draw ids from every sequence except czrz's; czrz rows are written only through
    // the owner's functions.
    run(c, u"REVOKE ALL ON SEQUENCE czrz_id_seq FROM %1"_s.arg(ident(staff)));
    // The statistics' scratch tables hold no rows of the shop.
    for (const QString &t : {u"xstj1"_s, u"xstj2"_s, u"cgtj1"_s})
        run(c, u"GRANT INSERT, UPDATE, DELETE ON %1 TO %2"_s.arg(t, ident(staff)));
    // The functions the triggers call run as their owner; nobody calls them directly.
    run(c, u"GRANT EXECUTE ON FUNCTION odv_owner_session(), odv_is_operator(text) TO %1"_s.arg(ident(staff)));

    // The column list is read now, so a column of sp added later falls under "(goods)" only after
    // setUp runs again.
    QStringList goodsColumns;
    for (const QVariantList &r : c.rows(u"SELECT column_name FROM information_schema.columns WHERE table_schema='public' "
                                        u"AND table_name='sp' ORDER BY ordinal_position"_s)) {
        const QString col = r.value(0).toString();
        if (col != u"id"_s && !stockColumns.contains(col))
            goodsColumns << col;
    }
    for (const RightGrants &g : rightGrants) {
        const QString role = ident(db + u'_' + QString::fromUtf16(g.right));
        for (const char16_t *w : g.writes) {
            QString what = QString::fromUtf16(w);
            // "+sp" appears under several rights; each grants INSERT only.
            if (what.startsWith(u'+')) {
                run(c, u"GRANT INSERT ON %1 TO %2"_s.arg(what.mid(1), role));
            } else if (what.startsWith(u'-')) {
                run(c, u"GRANT DELETE ON %1 TO %2"_s.arg(what.mid(1), role));
            } else if (const qsizetype p = what.indexOf(u'('); p > 0) {
                // For "sp(kcsl,kcjg,kcje)", p is 2 and the size is 18, so mid(3, 14) yields
                // "kcsl,kcjg,kcje".
                QString cols = what.mid(p + 1, what.size() - p - 2);
                const QString table = what.left(p);
                if (cols == u"goods"_s)
                    cols = goodsColumns.join(u',');
                // "*" grants UPDATE of every column; a list grants UPDATE of those columns only.
                run(c, cols == u"*"_s ? u"GRANT UPDATE ON %1 TO %2"_s.arg(table, role)
                                      : u"GRANT UPDATE (%1) ON %2 TO %3"_s.arg(cols, table, role));
            } else {
                // A bare table name such as "lb" gets all three writes.
                run(c, u"GRANT INSERT, UPDATE, DELETE ON %1 TO %2"_s.arg(what, role));
            }
        }
    }

    // The guards.
    run(c, u"DROP TRIGGER IF EXISTS odv_settled ON xsglz; DROP TRIGGER IF EXISTS odv_settled ON xsfx; "
           u"DROP TRIGGER IF EXISTS odv_stock ON sp; DROP TRIGGER IF EXISTS odv_points ON kh"_s);
    // The drops just before let these plain CREATEs run again on a repeated set-up. BEFORE
    // triggers leave the row untouched when odv_settled_bill refuses: for a session outside the
    // owner role, it refuses changes to xsfx rows and to settled xsglz rows.
    run(c, u"CREATE TRIGGER odv_settled BEFORE UPDATE OR DELETE ON xsglz FOR EACH ROW EXECUTE FUNCTION odv_settled_bill()"_s);
    run(c, u"CREATE TRIGGER odv_settled BEFORE UPDATE OR DELETE ON xsfx FOR EACH ROW EXECUTE FUNCTION odv_settled_bill()"_s);
    // A deferred constraint trigger fires at commit, after the whole posting has written its sales
    // lines and their czrz rows. WHEN limits it to rows whose stock figures changed.
    run(c, u"CREATE CONSTRAINT TRIGGER odv_stock AFTER UPDATE ON sp DEFERRABLE INITIALLY DEFERRED FOR EACH ROW "
           u"WHEN (OLD.kcsl IS DISTINCT FROM NEW.kcsl OR OLD.kcjg IS DISTINCT FROM NEW.kcjg OR OLD.kcje IS DISTINCT FROM NEW.kcje) "
           u"EXECUTE FUNCTION odv_stock_check()"_s);
    // The same deferral applies to kh; odv_points_check runs only for rows whose zjf or zxf
    // changed.
    run(c, u"CREATE CONSTRAINT TRIGGER odv_points AFTER UPDATE ON kh DEFERRABLE INITIALLY DEFERRED FOR EACH ROW "
           u"WHEN (OLD.zjf IS DISTINCT FROM NEW.zjf OR OLD.zxf IS DISTINCT FROM NEW.zxf) "
           u"EXECUTE FUNCTION odv_points_check()"_s);

    // The operators of the file: one login role each, its password the one the file
    // held; then their rights. The triggers do it, as they will for the operator list.
    run(c, u"CREATE OR REPLACE TRIGGER odv_yhsz BEFORE INSERT OR UPDATE OR DELETE ON yhsz FOR EACH ROW EXECUTE FUNCTION odv_yhsz()"_s);
    // This is an AFTER trigger because odv_quanxian searches quanxian for the operator's remaining
    // rows, so the table must already hold the change.
    run(c, u"CREATE OR REPLACE TRIGGER odv_quanxian AFTER INSERT OR UPDATE OR DELETE ON quanxian FOR EACH ROW EXECUTE FUNCTION odv_quanxian()"_s);
    // A no-op update fires odv_yhsz for every operator: it makes the login role, moves a non-empty
    // yhmm into the role as its verifier, and clears the column. On a later delete, the role
    // leaves this database's groups and is dropped only when it belongs to no group at all;
    // members of the owner role are not dropped.
    run(c, u"UPDATE yhsz SET yhmc = yhmc"_s);
    // Each permission row is granted again. Because qx stays the same, the row still exists, so
    // odv_quanxian revokes nothing and grants <db>_qx when it is missing. A qx with no group role
    // raises.
    run(c, u"UPDATE quanxian SET qx = qx"_s);
    // The administrator owns the shop.
    run(c, u"DO $d$ BEGIN IF EXISTS (SELECT 1 FROM yhsz WHERE yhmc = %1) THEN IF NOT pg_has_role(%1, %2, 'MEMBER') THEN "
           u"EXECUTE format('GRANT %I TO %I', %2, %1); END IF; END IF; END $d$"_s.arg(literal(QString::fromUtf16(Schema::AdminName)), literal(owner)));
    // The counters may sell while the server is away, from the set-up on.
    OfflineServer::prepare(c);
    // The trail starts with the shop's first change after the set-up.
    run(c, u"DELETE FROM czrz WHERE tx = pg_current_xact_id()::text::bigint"_s);
    // The session returns to the login's role. The trail rows recorded under the current
    // transaction id have been deleted just before.
    run(c, u"RESET ROLE"_s);
}

// Acts only on a server session whose login belongs to the owner role; cashiers' sessions return
// at once.
void keepUp(Connection &c)
{
    if (!c.engine() || !c.engine()->isServer() || !isOwner(c))
        return;
    // A shop set up by an earlier version gains what this one needs, the first time its
    // owner starts the program (a cashier may not make it).
    run(c, u"SET ROLE %1"_s.arg(ident(ownerRole(c))));
    // The role is reset on the failing path too, so a thrown error never leaves the session acting
    // as the owner.
    try {
        OfflineServer::prepare(c);
    } catch (...) {
        run(c, u"RESET ROLE"_s);
        throw;
    }
    run(c, u"RESET ROLE"_s);
}

bool isOwner(Connection &c)
{
    // On the file, every session counts as the owner.
    if (!c.engine() || !c.engine()->isServer())
        return true;
    // session_user is used rather than current_user, so an active SET ROLE does not change the
    // answer; membership through other roles counts.
    return c.exists(u"SELECT 1 FROM pg_roles WHERE rolname = current_database() || '_owner' "
                    u"AND pg_has_role(session_user, oid, 'MEMBER')"_s);
}

QList<QPair<QString, QString>> toolEnvironment(Connection &c)
{
    // Hands PgEngine::environmentOf the connection path after its first seven characters.
    return PgEngine::environmentOf(c.path().mid(7));
}

// Lists the other sessions on this database, one entry for each role and client address, leaving
// out this backend and any session of the same role from the same address.
QStringList otherSessions(Connection &c)
{
    QStringList out;
    // By role and address: a name is what a program says it is. Another role's session
    // shows little more than its role to a role that may not read every session's
    // statistics; its kind then shows as null too.
    for (const QVariantList &r : c.rows(
             u"SELECT r.rolname, coalesce(host(a.client_addr), ''), string_agg(DISTINCT a.application_name, ',') "
             u"FROM pg_stat_activity a JOIN pg_roles r ON r.oid = a.usesysid "
             u"WHERE a.datname = current_database() AND a.pid <> pg_backend_pid() "
             u"AND (a.backend_type = 'client backend' OR a.backend_type IS NULL) "
             u"AND NOT (r.rolname = session_user AND a.client_addr IS NOT DISTINCT FROM inet_client_addr()) "
             u"GROUP BY 1, 2 ORDER BY 1, 2"_s)) {
        QStringList names;
        // Each application name a session reported is turned into a counter name by
        // DatabaseChoice.
        for (const QString &n : r.value(2).toString().split(u',', Qt::SkipEmptyParts))
            names << DatabaseChoice::counterFromServerName(n);
        // A session without a client address, where coalesce gave '', shows its role alone;
        // otherwise it shows role@address.
        const QString who = r.value(1).toString().isEmpty() ? r.value(0).toString()
                                                            : r.value(0).toString() + u'@' + r.value(1).toString();
        // Counter names are joined by 、 and followed by the role part in full-width parentheses;
        // sessions that reported no name show only the role part.
        out << (names.isEmpty() ? who : names.join(u'、') + u"（"_s + who + u"）"_s);
    }
    return out;
}

// Returns the public schema's table names in alphabetical order.
QStringList tables(Connection &c)
{
    QStringList out;
    for (const QVariantList &r : c.rows(u"SELECT tablename FROM pg_tables WHERE schemaname = 'public' ORDER BY 1"_s))
        out << r.value(0).toString();
    return out;
}

void setOwnPassword(Connection &c, const QString &password)
{
    // session_user names the login role even while SET ROLE is in force.
    const QString role = c.rows(u"SELECT session_user"_s).value(0).value(0).toString();
    // The SCRAM verifier is computed in the program, so the ALTER ROLE statement carries the
    // verifier and not the plain password.
    const QByteArray v = PgEngine::scramVerifier(c.engine(), role, password);
    run(c, u"ALTER ROLE %1 PASSWORD %2"_s.arg(ident(role), literal(QString::fromLatin1(v))));
}
} // namespace ServerRoles
