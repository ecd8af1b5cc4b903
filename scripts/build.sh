#!/usr/bin/env bash
# Configures and builds Sarovend into build/: every target, or only the targets named.
#   bash scripts/build.sh [TARGET...]
# Warnings are errors in every build made here, so that CI's build and a local one are the
# same configuration and share build/ without compiling it again.
set -euo pipefail
cd "$(dirname "$0")/.."
# A build folder already configured so is not configured again: its build files run CMake again
# themselves when a CMakeLists.txt changes.
configured=true
for setting in CMAKE_GENERATOR:INTERNAL=Ninja CMAKE_BUILD_TYPE:STRING=RelWithDebInfo SAROVEND_WERROR:BOOL=ON; do
  grep -qsx "$setting" build/CMakeCache.txt || configured=false
done
[ -f build/build.ninja ] || configured=false
$configured || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSAROVEND_WERROR=ON >/dev/null
targets=()
(($#)) && targets=(--target "$@")
cmake --build build -j"$(nproc)" "${targets[@]}"
