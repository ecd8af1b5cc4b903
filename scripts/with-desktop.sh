#!/usr/bin/env bash
# Runs a command inside a private headless desktop: an Xvfb display, a session bus and a
# PulseAudio daemon with a null sink named test_sink, all started here and stopped when the
# command ends.
#   scripts/with-desktop.sh COMMAND [ARGS...]
set -uo pipefail

export XDG_RUNTIME_DIR=$(mktemp -d); chmod 700 "$XDG_RUNTIME_DIR"
export HOME_BEFORE_DESKTOP=${HOME:-}
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  pulseaudio --kill >/dev/null 2>&1
  rm -rf "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT

display=${SAROVEND_DISPLAY:-}
if [ -z "$display" ]; then
  for n in $(seq 90 140); do
    if [ ! -e /tmp/.X11-unix/X$n ] && [ ! -e /tmp/.X$n-lock ]; then display=:$n; break; fi
  done
fi
# -noreset: when its last client leaves, a server that resets turns away the programs that
# connect meanwhile (a test that ends the program and starts it again).
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
# On a loaded machine the server may take many seconds to come up; the tests need it up.
for _ in $(seq 600); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
if ! xdpyinfo >/dev/null 2>&1; then
  echo "with-desktop: the X server on $display did not come up within 60 s" >&2
  exit 1
fi

# A session bus of its own, as a desktop session has: without one, every program that looks for
# the bus has libdbus autolaunch a bus on the display, which takes hold of the X server meanwhile.
if command -v dbus-daemon >/dev/null 2>&1; then
  dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$XDG_RUNTIME_DIR/bus.address" 4>"$XDG_RUNTIME_DIR/bus.pid"
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$XDG_RUNTIME_DIR/bus.address")
  export DBUS_SESSION_BUS_ADDRESS
  pids+=($(head -n1 "$XDG_RUNTIME_DIR/bus.pid"))
fi

# The accessibility bus a desktop session has, so that programs can be read as a screen reader
# reads them (a program looks for it on the session bus; it is not started on demand).
if [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-send >/dev/null 2>&1; then
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1
fi

if command -v pulseaudio >/dev/null 2>&1; then
  pulseaudio -D -n --exit-idle-time=-1 --disallow-exit --load=module-native-protocol-unix \
    --load="module-null-sink sink_name=test_sink rate=44100 channels=2" >/dev/null 2>&1
  for _ in $(seq 600); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  pactl set-default-sink test_sink >/dev/null 2>&1
  # A reader on the monitor keeps the null sink's timer short.
  parec -d test_sink.monitor --latency-msec=10 --raw >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do
    lat=$(pactl list sinks 2>/dev/null | sed -n 's/.*Latency: \([0-9]*\) usec.*/\1/p' | head -n1)
    [ -n "$lat" ] && [ "$lat" -lt 100000 ] && break
    sleep 0.1
  done
fi

"$@"
