#!/usr/bin/env bash
# Installs the build into a fresh prefix and starts the installed player from there: the desktop
# entry and the metainfo pass their validators, and with the data set placed in the prefix's
# share/sarovend/data (and SAROVEND_DATA_DIR unset) the player finds it and shows its window.
#   install_test.sh BUILD_DIR DEMO_DIR
set -uo pipefail
build=$1 demo=$2
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; }
share=$work/prefix/share
for f in bin/sarovend share/applications/org.sarovend.Sarovend.desktop share/metainfo/org.sarovend.Sarovend.metainfo.xml \
         share/icons/hicolor/scalable/apps/org.sarovend.Sarovend.svg; do
  [ -e "$work/prefix/$f" ] || fail "not installed: $f"
done
[ -d "$share/sarovend/data" ] || fail "no share/sarovend/data folder"
desktop-file-validate "$share/applications/org.sarovend.Sarovend.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$share/metainfo/org.sarovend.Sarovend.metainfo.xml" >"$work/as.log" 2>&1 ||
  { cat "$work/as.log"; fail "metainfo"; }

"$work/prefix/bin/sarovend" --version | grep -q '^sarovend [0-9]' || fail "--version"

# The data set where an installed player looks for it.
cp -r "$demo/data/." "$share/sarovend/data/"
unset SAROVEND_DATA_DIR
export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME"
printf '[About]\nShow3=0\n' >"$XDG_CONFIG_HOME/SV.ini"
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$work/prefix/bin/sarovend" >"$work/run.log" 2>&1 &
pid=$!
for _ in $(seq 300); do
  xdotool search --onlyvisible --name '^Sarovend$' >/dev/null 2>&1 && break
  sleep 0.1
done
xdotool search --onlyvisible --name '^Sarovend$' >/dev/null 2>&1 || { cat "$work/run.log"; fail "the installed player showed no window"; }
# The main window (548 px wide), not a message that the data could not be found.
sleep 0.5
for w in $(xdotool search --onlyvisible --name '^Sarovend$'); do
  xdotool getwindowgeometry "$w" | grep -q 'Geometry: 548x' || fail "a message came up at start: $(cat "$work/run.log")"
done
kill -TERM "$pid"
wait "$pid" || fail "the player did not end cleanly"
echo "installed player ran from $work/prefix"
