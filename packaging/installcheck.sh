#!/bin/sh
# Installs the built package as a shop would, starts /usr/bin/ordavin for a new user on a
# virtual display, logs in as the administrator by keyboard, and removes the package again:
# the data folder is made on the first start and stays after the removal.
# Run as root after scripts/package.sh (CI does both).
set -e
cd "$(dirname "$0")/.."
deb=$(ls build/ordavin_*_amd64.deb | head -n 1)
[ -f "$deb" ] || { echo "no package in build/; run scripts/package.sh" >&2; exit 1; }
fail() { echo "installcheck: $*" >&2; exit 1; }

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$deb" >/dev/null
[ -x /usr/bin/ordavin ] || fail "/usr/bin/ordavin was not installed"

# The version, without a display.
version=$(env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/ordavin --version)
expected=$(sed -n 's/^project(Ordavin VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
case "$version" in
  "ordavin $expected"|"ordavin $expected "*) echo "installcheck: $version" ;;
  *) fail "--version printed \"$version\", expected ordavin $expected" ;;
esac

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
data="$home/.local/share/ordavin"
log="$home/run.log"
# The user's first start, driven by keys on a display of its own.
env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 LC_ALL=C.UTF-8 \
  xvfb-run -a -s "-screen 0 1366x768x24" sh -c '
    /usr/bin/ordavin >"$HOME/ordavin.out" 2>&1 &
    pid=$!
    trap "kill $pid 2>/dev/null" EXIT
    # The login window, once the splash has gone.
    login=$(timeout 60 xdotool search --sync --onlyvisible --name "登录系统" | head -n 1)
    [ -n "$login" ] || exit 11
    sleep 1
    xdotool windowfocus --sync "$login" 2>/dev/null || xdotool windowactivate --sync "$login" || true
    xdotool mousemove --window "$login" 10 10
    # The operator list starts unselected: Down picks its first name (the administrator
    # in a delivered database), Enter moves to the password, Enter logs in.
    xdotool key --delay 150 Down Return
    xdotool type --delay 100 888
    xdotool key Return
    # Logged in: the main window, hidden until then, shows the program title.
    for i in $(seq 1 40); do
      if xdotool search --onlyvisible --name "V2014" >/dev/null 2>&1; then
        echo "logged in" >"$HOME/loggedin"
        break
      fi
      sleep 0.5
    done
    [ -f "$HOME/loggedin" ] || exit 12
    kill $pid
    wait $pid 2>/dev/null || true
  ' >"$log" 2>&1 || status=$?
if [ "${status:-0}" != 0 ]; then
  cat "$log" "$home/ordavin.out" 2>/dev/null
  fail "the administrator could not log in (step $status: 11 no login window, 12 no main window after it)"
fi
[ -f "$home/loggedin" ] || fail "no login"
echo "installcheck: the administrator logged in"
[ -s "$data/ODVData1.mdb" ] || fail "no database in $data"
ls "$data/数据导入模版/"*.xls >/dev/null 2>&1 || fail "no import templates in $data"
echo "installcheck: the database was made in $data"

DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq ordavin >/dev/null
[ ! -e /usr/bin/ordavin ] || fail "/usr/bin/ordavin is still there after the removal"
[ -s "$data/ODVData1.mdb" ] || fail "the user's database went with the package"
echo "installcheck: removed; the user's data stays"
