#!/usr/bin/env bash
# Installs what is missing, builds Sarovend and starts the player on the demo data set
# (made once, on the first run, and kept in demo-data/ for later runs).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
if [ -x build/src/app/sarovend ]; then
  if [ -x scripts/make-demo-data.sh ] && [ ! -f demo-data/.complete ]; then
    bash scripts/make-demo-data.sh demo-data
  fi
  args=(); [ -d demo-data/data ] && args=(--data-dir demo-data/data)
  exec build/src/app/sarovend "${args[@]}" "$@"
fi
# Until the window exists: show what the content tools can do.
build/tools/sarovend-pack/sarovend-pack --help
