#!/bin/sh
# Checks a built package: lintian, and the desktop entry and AppStream metainfo it holds.
# Exits non-zero on any error (warnings are printed and let through).
set -e
deb=$1
[ -f "$deb" ] || { echo "no package: $deb" >&2; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
dpkg-deb -x "$deb" "$dir"
for f in usr/bin/ordavin usr/share/ordavin/ODVData1.mdb usr/share/applications/ordavin.desktop \
         usr/share/metainfo/org.ordavin.Ordavin.metainfo.xml usr/share/man/man1/ordavin.1.gz \
         usr/share/icons/hicolor/scalable/apps/ordavin.svg usr/share/icons/hicolor/16x16/apps/ordavin.png \
         usr/share/icons/hicolor/256x256/apps/ordavin.png usr/share/doc/ordavin/copyright; do
  [ -e "$dir/$f" ] || { echo "missing in the package: /$f" >&2; exit 1; }
done
ls "$dir/usr/share/ordavin/数据导入模版/"*.xls >/dev/null
desktop-file-validate "$dir/usr/share/applications/ordavin.desktop"
appstreamcli validate --no-net "$dir/usr/share/metainfo/org.ordavin.Ordavin.metainfo.xml"
# lintian: errors fail (its exit status); warnings and notes are shown.
status=0
lintian --fail-on error --tag-display-limit 0 "$deb" >"$dir/lintian.txt" 2>&1 || status=$?
grep -v "^running with root privileges" "$dir/lintian.txt" || true
[ "$status" = 0 ] || { echo "lintian found errors" >&2; exit 1; }
