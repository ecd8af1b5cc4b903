#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs each for SAROVEND_FUZZ_SECONDS (default 30) seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${SAROVEND_FUZZ_SECONDS:-30}
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DSAROVEND_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
mkdir -p build-fuzz
cmake --build build-fuzz -j"$(nproc)" > build-fuzz/build.log 2>&1 || { tail -n 40 build-fuzz/build.log; exit 1; }
status=0
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus=build-fuzz/corpus/$name; mkdir -p "$corpus"
  seeds=fuzz/seeds/${name#fuzz_}
  echo "== $name: ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -max_len=16384 -print_final_stats=0 \
        "$corpus" $( [ -d "$seeds" ] && echo "$seeds" ) 2> "build-fuzz/$name.log"; then
    tail -n 40 "build-fuzz/$name.log"; status=1
  else
    grep -E '^(#[0-9]+ *DONE|Done)' "build-fuzz/$name.log" | tail -n 1
  fi
done
exit $status
