#!/bin/sh
# Builds the Debian package build/ordavin_<version>_amd64.deb with CPack's DEB generator
# (the install rules are in packaging/CMakeLists.txt; dpkg-shlibdeps finds the libraries),
# then checks it with lintian, desktop-file-validate and appstreamcli: any error fails.
set -e
cd "$(dirname "$0")/.."
sh scripts/deps.sh
# Configured again each time: the package's version follows the sources' commit.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build build -j "$(nproc)" --target ordavin packagefiles
rm -f build/ordavin_*.deb
(cd build && cpack -G DEB >/dev/null)
deb=$(ls build/ordavin_*_amd64.deb)
sh packaging/check.sh "$deb"
echo "$deb"
