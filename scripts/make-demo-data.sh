#!/usr/bin/env bash
# Makes the demo data set: OUTDIR/data (the data folder), OUTDIR/mp3 (the recordings, one per
# sura), OUTDIR/verses (the second reciter's recordings, one per verse) and OUTDIR/companion
# (the companion's help files), then marks it complete with OUTDIR/.complete.
# Progress goes to standard error.
#   bash scripts/make-demo-data.sh OUTDIR [--small | --all] [--panes P,Y,S]
#     --panes: the texts of panes p, y and s (p.dat, y.dat, s.dat), by default en,translit,ur:
#     en, translit (the transliteration), bn, es, fr, id, ru, sv, tr, ur or zh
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

usage="usage: bash scripts/make-demo-data.sh OUTDIR [--small | --all] [--panes P,Y,S]"
if [ $# -lt 1 ] || [[ "$1" == -* ]]; then
  echo "$usage" >&2
  exit 2
fi
out="$1"; shift
# The codes sarovend-mkdata knows; checked here so that a mistake leaves an existing set alone.
pane_codes=(en translit bn es fr id ru sv tr ur zh)
check_panes() {
  local codes code known
  IFS=, read -r -a codes <<<"$1,"
  if [ "${#codes[@]}" -ne 3 ]; then
    echo "make-demo-data: --panes names the three panes p, y and s, such as en,translit,ur; \"$1\" names ${#codes[@]}" >&2
    exit 2
  fi
  for code in "${codes[@]}"; do
    known=false
    for k in "${pane_codes[@]}"; do [ "$code" = "$k" ] && known=true; done
    $known || { echo "make-demo-data: --panes: unknown language \"$code\" (known: ${pane_codes[*]})" >&2; exit 2; }
  done
}
extra=()
while (($#)); do
  case "$1" in
    --small|--all) extra+=("$1") ;;
    --panes)
      (($# >= 2)) || { echo "make-demo-data: --panes needs a list such as en,translit,ur" >&2; echo "$usage" >&2; exit 2; }
      check_panes "$2"
      extra+=(--panes "$2"); shift ;;
    *) echo "make-demo-data: unknown option $1" >&2; echo "$usage" >&2; exit 2 ;;
  esac
  shift
done

install_source
tool="$repo/build/tools/sarovend-mkdata/sarovend-mkdata"
if [ ! -x "$tool" ]; then
  echo "make-demo-data: building sarovend-mkdata" >&2
  bash "$repo/scripts/build.sh" sarovend-mkdata
fi

rm -f "$out/.complete"
rm -rf "$out/data" "$out/mp3" "$out/verses" "$out/companion"
mkdir -p "$out"
"$tool" --source "$dist" --data "$out/data" --mp3 "$out/mp3" --verses "$out/verses" --companion "$out/companion" \
  "${extra[@]}"
touch "$out/.complete"
echo "demo data set ready in $out (data/, mp3/, verses/ and companion/)"
