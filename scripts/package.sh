#!/usr/bin/env bash
# Builds the Debian package of the player and its tools into build/ (sarovend_VERSION_ARCH.deb)
# and prints its path.
#   bash scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh sarovend sarovend-pack sarovend-mkdata sarovend-audio >/dev/null
cd build
rm -f sarovend_*.deb
cpack -G DEB >cpack.log 2>&1 || { cat cpack.log; exit 1; }
ls -1 "$PWD"/sarovend_*.deb | tail -n 1
