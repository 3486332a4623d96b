#!/bin/sh
# Installs the Debian packages the build, the program and the tests need, when missing.
set -e
PKGS="cmake ninja-build g++ ccache qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins libgl-dev \
libsqlcipher-dev libssl-dev libxlsxwriter-dev libfreexl-dev libzip-dev libexpat1-dev python3-xlwt fonts-noto-cjk \
xvfb xauth poppler-utils unzip qt6-translations-l10n qt6-charts-dev libzint-dev zbar-tools \
postgresql-15 postgresql-client-15 libpq-dev openssl \
libqt6svg6 breeze-icon-theme librsvg2-bin lintian desktop-file-utils appstream xdotool"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
fi
