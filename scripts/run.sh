#!/bin/sh
# Builds the program and starts it (under a virtual display when there is no screen).
set -e
cd "$(dirname "$0")/.."
sh scripts/build.sh
if [ -n "$DISPLAY" ] || [ -n "$WAYLAND_DISPLAY" ]; then
  exec build/bin/ordavin "$@"
else
  exec xvfb-run -a -s "-screen 0 1366x768x24" build/bin/ordavin "$@"
fi
