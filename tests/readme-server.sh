#!/bin/sh
# Follows README's server set-up, its commands as written, against the test server
# (scripts/pgtest.sh): the test server stands in for shop-server (127.0.0.1, its own CA),
# postgres on its socket for "the postgres user on the server". Then checks what the
# section promises: operators log in with their own passwords over TLS, a cashier with
# only 销售管理 cannot change a price or a stock figure, un-audit or delete a bill, read
# the verifiers, grant himself a right or erase the audit trail, and plain text is
# refused.
#   readme-server.sh <README.md> <ordavin> <delivered ODVData1.mdb>
set -eu
if [ -z "${ORDAVIN_TEST_PG:-}" ] || [ -z "${ORDAVIN_TEST_PG_TLS:-}" ]; then
  echo "no test server with TLS (scripts/test.sh starts one)"
  exit 77
fi
readme=$1 ordavin=$2 delivered=$3
work=$(mktemp -d /tmp/odvreadme.XXXXXX)
trap 'rm -rf "$work"' EXIT
block() {
  awk -v tag="$1" '$0 ~ "^```[a-z]* " tag "$" { on = 1; next } /^```/ { on = 0 } on' "$readme"
}
fail() { echo "FAIL: $*" >&2; exit 1; }
for b in server-certificate server-conf server-hba server-database server-move counter-ini; do
  [ -n "$(block $b)" ] || fail "README has no block $b"
done

# The certificate commands make a chain openssl accepts for shop-server (installing it
# into /etc is the real server's part).
(cd "$work" && block server-certificate | grep -v '^install ' | sh -e) >/dev/null 2>&1 || fail "certificate commands"
openssl verify -CAfile "$work/shop-ca.crt" -verify_hostname shop-server "$work/server.crt" >/dev/null \
  || fail "the certificate is not for shop-server"

# The server settings and the hba lines are the test server's own.
pg="psql -X -At -v ON_ERROR_STOP=1"
as_postgres="env PGHOST=$PG_TEST_DIR PGPORT=$ORDAVIN_TEST_PG_PORT PGUSER=postgres PGDATABASE=postgres"
[ "$($as_postgres $pg -c 'show password_encryption')" = scram-sha-256 ] || fail "password_encryption"
[ "$($as_postgres $pg -c 'show ssl')" = on ] || fail "ssl"
block server-conf | grep -q "^password_encryption = scram-sha-256" || fail "README's postgresql.conf lines"
block server-hba | grep -q "^hostssl .* scram-sha-256" || fail "README's hostssl line"
block server-hba | grep -q "^hostnossl .* reject" || fail "README's hostnossl line"

# The database and the moving login, as written.
(cd "$work" && block server-database | $as_postgres sh -e) || fail "server-database commands"

# The move, as written, from a program folder with the delivered file and the CA beside it.
mkdir -p "$work/build/bin"
cp "$delivered" "$work/build/bin/ODVData1.mdb"
cp "$ordavin" "$work/build/bin/ordavin"
cp "$ORDAVIN_TEST_PG_CA" "$work/shop-ca.crt"
move=$(block server-move | sed "s/host=shop-server/host=127.0.0.1 port=$ORDAVIN_TEST_PG_PORT/")
(cd "$work" && QT_QPA_PLATFORM=offscreen sh -e -c "$move") >"$work/move.log" 2>&1 \
  || { cat "$work/move.log"; fail "the move"; }
grep -q "迁移完成" "$work/move.log" || fail "the move's report"

# A counter's ordavin.ini, as written, its server standing for shop-server.
block counter-ini >"$work/build/bin/ordavin.ini"
ini() { sed -n "s/^$1=//p" "$work/build/bin/ordavin.ini"; }
counter="host=127.0.0.1 port=$ORDAVIN_TEST_PG_PORT dbname=$(ini dbname) sslmode=$(ini sslmode) sslrootcert=$work/build/bin/$(ini sslrootcert)"
cp "$work/shop-ca.crt" "$work/build/bin/$(ini sslrootcert)"
[ "$(ini host)" = shop-server ] || fail "ordavin.ini names the server"

# The administrator (888 from the file) makes two cashiers with only 销售管理, as the
# operator list and the permission dialog write them.
admin="$counter user=系统管理员"
PGPASSWORD=888 $pg "$admin" -c "INSERT INTO yhsz (yhmc,yhmm) VALUES ('收银员乙','yi-pass'),('收银员丙','bing-pass')" \
  -c "INSERT INTO quanxian (yh,qx) VALUES ('收银员乙','销售管理'),('收银员丙','销售管理')" >/dev/null \
  || fail "the administrator's operators"
PGPASSWORD=888 $pg "$admin" -c "INSERT INTO xsglz (dh,shbj) VALUES ('XS202401010001','已审核')" \
  -c "INSERT INTO sp (txm,ppgg,dw,xj,kcsl,kcjg,kcje) VALUES ('6901','纯棉枕套','个',20,10,8,80)" >/dev/null

cashier="$counter user=收银员乙"
[ "$(PGPASSWORD=yi-pass $pg "$cashier" -c 'SELECT count(*) FROM sp')" -ge 0 ] || fail "the cashier logs in"
[ "$(PGPASSWORD=bing-pass $pg "$counter user=收银员丙" -c 'SELECT 1')" = 1 ] || fail "the second cashier logs in"
for sql in "UPDATE sp SET xj=1" "UPDATE sp SET kcsl=999" "UPDATE xsglz SET shbj='未审核'" "DELETE FROM xsglz" \
           "SELECT rolpassword FROM pg_authid" "INSERT INTO quanxian (yh,qx) VALUES ('收银员乙','系统设置')" \
           "DELETE FROM czrz" "UPDATE yhsz SET yhmm='x'" "DROP TABLE sp"; do
  if PGPASSWORD=yi-pass $pg "$cashier" -c "$sql" >/dev/null 2>&1; then fail "the cashier could: $sql"; fi
done
[ "$(PGPASSWORD=888 $pg "$admin" -c "SELECT shbj FROM xsglz")" = 已审核 ] || fail "the bill changed"
[ "$(PGPASSWORD=888 $pg "$admin" -c "SELECT kcsl::int || '/' || xj::int FROM sp")" = 10/20 ] || fail "the goods changed"
[ "$(PGPASSWORD=888 $pg "$admin" -c "SELECT count(*) FROM czrz WHERE bm='quanxian' AND czy='系统管理员'")" = 2 ] \
  || fail "the trail of the rights"
if PGPASSWORD=yi-pass $pg "host=127.0.0.1 port=$ORDAVIN_TEST_PG_PORT sslmode=disable dbname=shop user=收银员乙" \
     -c "SELECT 1" >/dev/null 2>&1; then
  fail "plain text accepted"
fi
echo "README's server set-up works"
