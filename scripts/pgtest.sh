#!/bin/sh
# A throwaway PostgreSQL 15 for the tests. Sourced by test.sh (or run as
# `sh scripts/pgtest.sh <command…>`): makes a cluster in a temporary folder, listening only
# on a Unix socket inside it, exports ORDAVIN_TEST_PG for the tests that need a server,
# and removes it all when the shell ends, whether the tests passed or not.
# Run as root, the server runs as the postgres user (it refuses to run as root).

pg_bin=/usr/lib/postgresql/15/bin
pg_start() {
  if [ ! -x "$pg_bin/initdb" ]; then
    echo "pgtest: PostgreSQL 15 is not installed ($pg_bin); server tests are skipped" >&2
    return 0
  fi
  PG_TEST_DIR=$(mktemp -d /tmp/odvpg.XXXXXX)
  pg_as=""
  if [ "$(id -u)" = 0 ]; then
    chown postgres "$PG_TEST_DIR"
    pg_as="runuser -u postgres --"
  fi
  $pg_as "$pg_bin/initdb" -D "$PG_TEST_DIR/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >"$PG_TEST_DIR/initdb.log" 2>&1 \
    || { cat "$PG_TEST_DIR/initdb.log" >&2; return 1; }
  # The tests' server writes nothing through to the disk (faster, and nothing there is
  # kept); PGTEST_DURABLE=1 keeps PostgreSQL's own defaults, as a shop's server runs, for
  # the benchmarks.
  pg_quick="-c fsync=off -c synchronous_commit=off -c full_page_writes=off"
  [ "${PGTEST_DURABLE:-0}" = 1 ] && pg_quick=""
  $pg_as "$pg_bin/pg_ctl" -D "$PG_TEST_DIR/data" -l "$PG_TEST_DIR/server.log" -w \
    -o "-c listen_addresses='' -k $PG_TEST_DIR -c max_connections=200 $pg_quick" \
    start >/dev/null || { cat "$PG_TEST_DIR/server.log" >&2; return 1; }
  export PG_TEST_DIR
  export ORDAVIN_TEST_PG="host=$PG_TEST_DIR user=postgres dbname=postgres"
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
