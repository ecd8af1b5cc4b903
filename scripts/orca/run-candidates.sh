#!/usr/bin/env bash
# Runs probe/build/orca-probe under run-orca.sh once per announcement mechanism (or only the
# modes given as arguments) and prints, per mode, the lines Orca spoke after the probe started
# announcing, and the delay from each announcement to the next SPEECH OUTPUT line.
#   run-candidates.sh [MODE...]      results in results/MODE/
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
probe=$here/probe/build/orca-probe
[ -x "$probe" ] || { echo "build the probe first: cmake -S probe -B probe/build && cmake --build probe/build" >&2; exit 1; }
modes=("$@")
[ ${#modes[@]} -gt 0 ] || modes=(announcer notification-event notification-show alert-event alert-show
  statusbar-role-event statusbar-role-show statusbar-role-text statusbar-message label-text
  focus-name focus-desc frame-title frame-title-event tooltip progress fake-focus
  notification-hidden notification-statusbar notification-window alert-window)
for mode in "${modes[@]}"; do
  out=$here/results/$mode
  rm -rf "$out"
  "$here/run-orca.sh" -o "$out" -- "$probe" "$mode" --count 3 2>/dev/null
  echo "== $mode"
  /usr/bin/python3 "$here/speech-delays.py" "$out/program.out" "$out/speech.txt"
done
