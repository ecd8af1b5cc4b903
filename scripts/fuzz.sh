#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs each in turn, starting from its corpus in fuzz/corpus/TARGET/.
#
#   scripts/fuzz.sh [--long MINUTES] [TARGET...]
#
# Each target runs SAROVEND_FUZZ_SECONDS seconds (default 30), or MINUTES minutes with --long;
# TARGET (archive, sura, ...) picks targets, all by default. What a run finds that adds coverage
# goes to build-fuzz/corpus/fuzz_TARGET/, never into the repository; a failing input goes to
# build-fuzz/artifacts/. For each target the runs done and the coverage reached (cov: edges,
# ft: features) are printed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${SAROVEND_FUZZ_SECONDS:-30}
if [ "${1:-}" = "--long" ]; then
  [[ "${2:-}" =~ ^[0-9]+$ ]] || { echo "usage: $0 [--long MINUTES] [TARGET...]" >&2; exit 2; }
  seconds=$(( $2 * 60 ))
  shift 2
fi
wanted=("$@")

CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DSAROVEND_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
mkdir -p build-fuzz/artifacts
cmake --build build-fuzz -j"$(nproc)" > build-fuzz/build.log 2>&1 || { tail -n 40 build-fuzz/build.log; exit 1; }

status=0
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  if [ ${#wanted[@]} -gt 0 ] && [[ ! " ${wanted[*]} " =~ " ${name#fuzz_} " ]]; then continue; fi
  found=build-fuzz/corpus/$name; mkdir -p "$found"
  kept=fuzz/corpus/${name#fuzz_}
  log=build-fuzz/$name.log
  echo "== $name: ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -max_len=16384 -print_final_stats=1 \
        -artifact_prefix="build-fuzz/artifacts/$name-" \
        "$found" $( [ -d "$kept" ] && echo "$kept" ) 2> "$log"; then
    tail -n 40 "$log"; status=1
  else
    # The runs from the final stats; the coverage from the last status line
    # ("#123456  DONE   cov: 812 ft: 2051 corp: 310/64Kb ... exec/s: 9000 ...").
    awk '/^stat::number_of_executed_units:/ { runs = $2 }
         /^#[0-9]+[ \t]+(DONE|pulse|NEW|REDUCE|INITED)/ { for (i = 1; i < NF; i++) v[$i] = $(i + 1) }
         END { printf "   runs %s, cov %s, ft %s, corpus %s, %s runs/s\n", runs, v["cov:"], v["ft:"], v["corp:"], v["exec/s:"] }' "$log"
  fi
done
exit $status
