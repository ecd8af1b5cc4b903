#!/usr/bin/env bash
# Makes the demo data set: OUTDIR/data (the data folder), OUTDIR/mp3 (the recordings) and
# OUTDIR/companion (the companion's help files), then marks it complete with OUTDIR/.complete.
# Progress goes to standard error.
#   bash scripts/make-demo-data.sh OUTDIR [--small | --all]
#   bash scripts/make-demo-data.sh --install-source   # only fetch the text source; prints its folder
# The text source, the npm package quran-json, is installed once into .cache/npm (not in git).
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
source_version="3.1.2"
cache="${SAROVEND_NPM_CACHE:-$repo/.cache/npm}"
dist="$cache/node_modules/quran-json/dist"

install_source() {
  if [ -f "$dist/quran_en.json" ] && [ -f "$dist/quran_transliteration.json" ] &&
     grep -q "\"version\": \"$source_version\"" "$cache/node_modules/quran-json/package.json" 2>/dev/null; then
    return 0
  fi
  command -v npm >/dev/null 2>&1 || { echo "make-demo-data: npm is missing (scripts/setup.sh installs it)" >&2; exit 1; }
  mkdir -p "$cache"
  echo "make-demo-data: fetching the text source quran-json $source_version into $cache" >&2
  # Tests may ask for the source at the same time: one npm install at a time.
  (
    flock 9
    if [ ! -f "$dist/quran_transliteration.json" ] ||
       ! grep -q "\"version\": \"$source_version\"" "$cache/node_modules/quran-json/package.json" 2>/dev/null; then
      npm install --prefix "$cache" --no-save --no-audit --no-fund --loglevel=error "quran-json@$source_version" >&2
    fi
  ) 9>"$cache/.install-lock"
}

if [ "${1:-}" = "--install-source" ]; then
  install_source
  echo "$dist"
  exit 0
fi

if [ $# -lt 1 ] || [[ "$1" == -* ]]; then
  echo "usage: bash scripts/make-demo-data.sh OUTDIR [--small | --all]" >&2
  exit 2
fi
out="$1"; shift
extra=()
for arg in "$@"; do
  case "$arg" in
    --small|--all) extra+=("$arg") ;;
    *) echo "make-demo-data: unknown option $arg" >&2; exit 2 ;;
  esac
done

install_source
tool="$repo/build/tools/sarovend-mkdata/sarovend-mkdata"
if [ ! -x "$tool" ]; then
  echo "make-demo-data: building sarovend-mkdata" >&2
  bash "$repo/scripts/build.sh" sarovend-mkdata
fi

rm -f "$out/.complete"
rm -rf "$out/data" "$out/mp3" "$out/companion"
mkdir -p "$out"
"$tool" --source "$dist" --data "$out/data" --mp3 "$out/mp3" --companion "$out/companion" "${extra[@]}"
touch "$out/.complete"
echo "demo data set ready in $out (data/, mp3/ and companion/)"
