#!/bin/sh
# Configures (once) and builds everything into ./build.
set -e
cd "$(dirname "$0")/.."
sh scripts/deps.sh
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build -j "$(nproc)"
