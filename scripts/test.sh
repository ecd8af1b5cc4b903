#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit and GUI tests
# (offscreen), the end-to-end tests inside a private headless desktop with a sound server,
# and each fuzz target for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
bash scripts/with-desktop.sh ctest --test-dir build --output-on-failure -j"$(nproc)"
bash scripts/fuzz.sh
