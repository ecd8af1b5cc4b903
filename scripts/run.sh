#!/usr/bin/env bash
# Installs what is missing, builds the player and starts it on the demo data set (made once,
# on the first run, and kept in demo-data/ for later runs). Only what runs here is built: the
# player, and the data tool while the demo set is still to be made.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# A set made before the companion's help files, panes.txt (the panes' names) or the second
# reciter's verses/ folder were part of it is made again. An archive's directory, at its end,
# is plain text.
complete=false
[ -f demo-data/.complete ] && [ -d demo-data/companion ] && [ -f demo-data/verses/reciter.txt ] &&
  grep -qa 'panes.txt:' demo-data/data/main.dat 2>/dev/null && complete=true
if $complete; then
  bash scripts/build.sh sarovend
else
  # The first run: the text source is fetched while the data tool builds, and the demo set is
  # made while the rest of the player builds.
  trap 'jobs -p | xargs -r kill 2>/dev/null' EXIT
  fetch_log=$(mktemp)
  bash scripts/make-demo-data.sh --install-source >"$fetch_log" 2>&1 &
  fetch=$!
  bash scripts/build.sh sarovend-mkdata
  wait "$fetch" || { cat "$fetch_log" >&2; exit 1; }
  rm -f "$fetch_log"
  bash scripts/make-demo-data.sh demo-data &
  making=$!
  bash scripts/build.sh sarovend
  wait "$making"
  trap - EXIT
fi
exec build/src/app/sarovend --data-dir demo-data/data "$@"
