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
targets=(sarovend)
$complete || targets+=(sarovend-mkdata)
bash scripts/build.sh "${targets[@]}"
$complete || bash scripts/make-demo-data.sh demo-data
exec build/src/app/sarovend --data-dir demo-data/data "$@"
