#!/bin/sh
# Runs a test program with its databases on the test server; "skipped" without one.
if [ -z "$ORDAVIN_TEST_PG" ]; then
  echo "no test server: ORDAVIN_TEST_PG is not set (scripts/test.sh starts one)"
  exit 77
fi
exec "$@"
