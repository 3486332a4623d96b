#!/bin/sh
# Builds everything and runs the whole test suite, with a PostgreSQL server of its own for
# the tests that need one (scripts/pgtest.sh; stopped when the tests end, also on failure);
# then builds the Debian package and validates it (lintian, desktop-file-validate,
# appstreamcli: an error fails). Given ctest arguments (a part of the suite), only those.
set -e
cd "$(dirname "$0")/.."
sh scripts/build.sh
. scripts/pgtest.sh
pg_start
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" "$@")
if [ $# -eq 0 ]; then
  sh scripts/package.sh
fi
