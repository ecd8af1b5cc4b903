#!/usr/bin/env bash
# Runs a program under the real Orca screen reader in a private headless desktop and keeps what
# Orca said.
#
#   run-orca.sh [-o OUTDIR] [-w SECONDS] [-s] -- COMMAND [ARGS...]
#
# Starts, all private to this run: Xvfb on a free display, a D-Bus session bus, the AT-SPI bus
# (at-spi-bus-launcher; the registry daemon is started by it), openbox, a PulseAudio daemon with
# a null sink, speech-dispatcher (espeak-ng, into the null sink), and Orca with its debug log on.
# Then COMMAND runs (with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 and QT_QPA_PLATFORM=xcb); when it
# ends, Orca gets -w more seconds (default 2) to speak, and everything is stopped.
#
# -s: Orca's log keeps only what it spoke (and the line telling it is ready), and Orca runs
# without its debug output, at the speed a user's Orca has (see orca-live-log.py).
#
# Left in OUTDIR (default: a new /tmp/orca-run.XXXX, printed at the end):
#   orca-debug.log  Orca's full debug log (timestamps HH:MM:SS.ffffff); with -s, its speech only
#   speech.txt      its "SPEECH OUTPUT" lines only
#   program.out     COMMAND's stdout+stderr
#   spd/            speech-dispatcher's logs
# Exit status: COMMAND's.
#
# Orca refuses to start while another process named "orca" of this user runs. ORCA_REPLACE=1
# passes --replace, which SIGKILLs every such process of the user (other runs included), so it
# is off by default.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

out=""
linger=2
speech_log=0
while getopts "o:w:s" opt; do
  case $opt in
    o) out=$OPTARG ;;
    w) linger=$OPTARG ;;
    s) speech_log=1 ;;
    *) echo "usage: $0 [-o OUTDIR] [-w SECONDS] [-s] -- COMMAND [ARGS...]" >&2; exit 64 ;;
  esac
done
shift $((OPTIND - 1))
[ "${1:-}" = "--" ] && shift
[ $# -ge 1 ] || { echo "usage: $0 [-o OUTDIR] [-w SECONDS] [-s] -- COMMAND [ARGS...]" >&2; exit 64; }

for tool in Xvfb xdpyinfo dbus-daemon openbox orca speech-dispatcher pulseaudio pactl; do
  command -v "$tool" >/dev/null || { echo "run-orca: $tool is not installed" >&2; exit 69; }
done
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || { echo "run-orca: $launcher is missing (package at-spi2-core)" >&2; exit 69; }

[ -n "$out" ] || out=$(mktemp -d /tmp/orca-run.XXXXXX)
mkdir -p "$out" "$out/spd"
out=$(cd "$out" && pwd)
work=$(mktemp -d /tmp/orca-home.XXXXXX)

pids=()
cleanup() {
  # Newest first: the program, Orca, speech-dispatcher, ..., the session bus last.
  local i p
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    p=${pids[i]}
    kill "$p" 2>/dev/null || continue
    for _ in $(seq 20); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$p" 2>/dev/null
  done
  [ -n "${PULSE_PID:-}" ] && kill "$PULSE_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A private everything: HOME (Orca's and speech-dispatcher's settings), runtime dir (sockets).
export HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/home/.config \
       XDG_DATA_HOME=$work/home/.local/share XDG_CACHE_HOME=$work/home/.cache
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
# No dconf daemon here: GSettings in memory (Orca turns toolkit-accessibility on through it).
export GSETTINGS_BACKEND=memory
export NO_AT_BRIDGE=0 GTK_MODULES=""
unset SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

# --- X server ---------------------------------------------------------------------------------
display=""
for n in $(seq 150 199); do
  if [ ! -e /tmp/.X11-unix/X$n ] && [ ! -e /tmp/.X$n-lock ]; then display=:$n; break; fi
done
[ -n "$display" ] || { echo "run-orca: no free X display in :150-:199" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp -noreset >"$out/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 300); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { echo "run-orca: Xvfb on $display did not come up" >&2; exit 1; }

# --- session bus, AT-SPI bus --------------------------------------------------------------------
dbus-daemon --session --fork --print-address=3 --print-pid=4 \
  3>"$work/bus.address" 4>"$work/bus.pid"
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus.address")
export DBUS_SESSION_BUS_ADDRESS
pids=("$(head -n1 "$work/bus.pid")" "${pids[@]}")   # stop the bus after everything else
"$launcher" --launch-immediately >"$out/at-spi.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1 && break
  sleep 0.1
done

# --- window manager (window activation, which Orca follows) ------------------------------------
openbox --sm-disable >"$out/openbox.log" 2>&1 &
pids+=($!)

# --- audio and speech ---------------------------------------------------------------------------
if pulseaudio -D -n --exit-idle-time=-1 --disallow-exit --use-pid-file=yes \
     --load=module-native-protocol-unix \
     --load="module-null-sink sink_name=null_sink" >"$out/pulse.log" 2>&1; then
  for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  pactl set-default-sink null_sink >/dev/null 2>&1
  PULSE_PID=$(cat "$XDG_RUNTIME_DIR/pulse/pid" 2>/dev/null)
fi
# speech-dispatcher in the foreground (-s), never timing out, logging under OUTDIR; Orca's
# speechd client finds it at $XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock.
speech-dispatcher -s -t 0 -L "$out/spd" >"$out/spd/stdout.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  [ -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ] && break; sleep 0.1
done

# --- Orca -----------------------------------------------------------------------------------------
prefs=$work/orca-prefs
mkdir -p "$prefs"
# Settings that differ from Orca's defaults (the rest: Orca 43's defaults, as a new user has).
# Orca merges this over its defaults; it shows no first-run dialog.
cat >"$prefs/user-settings.conf" <<'EOF'
{
    "general": {
        "enableSpeech": true,
        "speechServerFactory": "orca.speechdispatcherfactory",
        "enableBraille": false,
        "enableSound": false
    },
    "keybindings": {},
    "pronunciations": {},
    "profiles": {
        "default": {
            "profile": ["Default", "default"],
            "enableSpeech": true,
            "speechServerFactory": "orca.speechdispatcherfactory",
            "enableBraille": false,
            "enableSound": false
        }
    }
}
EOF
orca_args=(--debug-file "$out/orca-debug.log" -u "$prefs")
[ "${ORCA_REPLACE:-0}" = 1 ] && orca_args+=(--replace)
# orca-live-log.py runs /usr/bin/orca unchanged but with the debug log line-buffered.
ORCA_SPEECH_LOG=$speech_log /usr/bin/python3 "$here/orca-live-log.py" "${orca_args[@]}" >"$out/orca.out" 2>&1 &
orca_pid=$!
pids+=($orca_pid)
# Ready when its main loop runs: it has then registered its event listeners with the AT-SPI
# registry (an application sends an event only while someone listens to it).
ready=0
for _ in $(seq 600); do
  kill -0 "$orca_pid" 2>/dev/null || break
  grep -q "ORCA: Starting registry" "$out/orca-debug.log" 2>/dev/null && { ready=1; break; }
  sleep 0.1
done
if [ "$ready" != 1 ]; then
  echo "run-orca: Orca did not start; see $out/orca.out and $out/orca-debug.log" >&2
  tail -n 20 "$out/orca.out" >&2
  exit 1
fi
sleep 0.5

# --- the program ----------------------------------------------------------------------------------
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=1
"$@" >"$out/program.out" 2>&1 &
prog=$!
pids+=($prog)
wait "$prog"
rc=$?
sleep "$linger"
# Orca ends cleanly on SIGTERM (closing its log); give it a few seconds before cleanup's kill -9.
kill "$orca_pid" 2>/dev/null
for _ in $(seq 50); do kill -0 "$orca_pid" 2>/dev/null || break; sleep 0.1; done

grep "SPEECH OUTPUT" "$out/orca-debug.log" >"$out/speech.txt" 2>/dev/null
echo "run-orca: output in $out" >&2
exit "$rc"
