#!/bin/sh
# A throwaway PostgreSQL 15 for the tests. Sourced by test.sh (or run as
# `sh scripts/pgtest.sh <command…>`): makes a cluster in a temporary folder and removes it
# all when the shell ends, whether the tests passed or not. It is set up as a shop's server
# should be: scram-sha-256 passwords, TLS with a certificate from a CA of its own (made
# here by openssl), 127.0.0.1 only over TLS; the Unix socket in the folder is for the
# tests' set-up (postgres without a password, everyone else with one).
# Exports:
#   ORDAVIN_TEST_PG       set-up as postgres over the socket
#   ORDAVIN_TEST_PG_TLS   host, port and TLS settings of the 127.0.0.1 listener (no user)
#   ORDAVIN_TEST_PG_HOST / _PORT / _CA   its parts
# Run as root, the server runs as the postgres user (it refuses to run as root).

pg_bin=/usr/lib/postgresql/15/bin
pg_free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])' 2>/dev/null \
    || echo $((20000 + $$ % 20000))
}

pg_certs() {
  d=$1
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=ordavin test CA" \
    -keyout "$d/ca.key" -out "$d/ca.crt" >/dev/null 2>&1 || return 1
  openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" \
    -keyout "$d/server.key" -out "$d/server.csr" >/dev/null 2>&1 || return 1
  printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\n' >"$d/san.ext"
  openssl x509 -req -in "$d/server.csr" -CA "$d/ca.crt" -CAkey "$d/ca.key" -CAcreateserial -days 2 \
    -extfile "$d/san.ext" -out "$d/server.crt" >/dev/null 2>&1 || return 1
  chmod 600 "$d/server.key"
  rm -f "$d/ca.key" "$d/server.csr"
}

pg_start() {
  if [ ! -x "$pg_bin/initdb" ]; then
    echo "pgtest: PostgreSQL 15 is not installed ($pg_bin); server tests are skipped" >&2
    return 0
  fi
  PG_TEST_DIR=$(mktemp -d /tmp/odvpg.XXXXXX)
  chmod 755 "$PG_TEST_DIR"
  pg_as=""
  pg_certs "$PG_TEST_DIR" || { echo "pgtest: openssl could not make the certificates" >&2; return 1; }
  if [ "$(id -u)" = 0 ]; then
    chown postgres "$PG_TEST_DIR" "$PG_TEST_DIR/server.key" "$PG_TEST_DIR/server.crt"
    pg_as="runuser -u postgres --"
  fi
  $pg_as "$pg_bin/initdb" -D "$PG_TEST_DIR/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >"$PG_TEST_DIR/initdb.log" 2>&1 \
    || { cat "$PG_TEST_DIR/initdb.log" >&2; return 1; }
  cat >"$PG_TEST_DIR/hba.conf" <<HBA
local   all  postgres                trust
local   all  all                     scram-sha-256
hostssl all  all       127.0.0.1/32  scram-sha-256
hostnossl all all      127.0.0.1/32  reject
HBA
  [ "$(id -u)" = 0 ] && chown postgres "$PG_TEST_DIR/hba.conf"
  PG_TEST_PORT=$(pg_free_port)
  # The tests' server writes nothing through to the disk (faster, and nothing there is
  # kept); PGTEST_DURABLE=1 keeps PostgreSQL's own defaults, as a shop's server runs, for
  # the benchmarks.
  pg_quick="-c fsync=off -c synchronous_commit=off -c full_page_writes=off"
  [ "${PGTEST_DURABLE:-0}" = 1 ] && pg_quick=""
  $pg_as "$pg_bin/pg_ctl" -D "$PG_TEST_DIR/data" -l "$PG_TEST_DIR/server.log" -w \
    -o "-c listen_addresses=127.0.0.1 -p $PG_TEST_PORT -k $PG_TEST_DIR -c max_connections=200 $pg_quick \
        -c password_encryption=scram-sha-256 -c hba_file=$PG_TEST_DIR/hba.conf \
        -c ssl=on -c ssl_cert_file=$PG_TEST_DIR/server.crt -c ssl_key_file=$PG_TEST_DIR/server.key" \
    start >/dev/null || { cat "$PG_TEST_DIR/server.log" >&2; return 1; }
  export PG_TEST_DIR
  export ORDAVIN_TEST_PG="host=$PG_TEST_DIR port=$PG_TEST_PORT user=postgres dbname=postgres"
  export ORDAVIN_TEST_PG_HOST=127.0.0.1 ORDAVIN_TEST_PG_PORT=$PG_TEST_PORT ORDAVIN_TEST_PG_CA="$PG_TEST_DIR/ca.crt"
  export ORDAVIN_TEST_PG_TLS="host=127.0.0.1 port=$PG_TEST_PORT sslmode=verify-full sslrootcert=$PG_TEST_DIR/ca.crt"
  # The cluster's folder, for the tests that restart the server (pg_ctl restart keeps the
  # options above).
  export ORDAVIN_TEST_PG_DATA="$PG_TEST_DIR/data"
  trap pg_stop EXIT INT TERM
}

pg_stop() {
  if [ -n "$PG_TEST_DIR" ] && [ -d "$PG_TEST_DIR" ]; then
    $pg_as "$pg_bin/pg_ctl" -D "$PG_TEST_DIR/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$PG_TEST_DIR"
  fi
  PG_TEST_DIR=""
}

# Run as a program: the server around one command.
case "$0" in
  *pgtest.sh)
    set -e
    pg_start
    set +e
    "$@"
    rc=$?
    exit $rc
    ;;
esac
