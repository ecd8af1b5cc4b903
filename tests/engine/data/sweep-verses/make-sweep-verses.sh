#!/usr/bin/env bash
# Makes sura 113 recorded one verse a file, cut from one unbroken sound so that the joins carry
# no silence of their own: 3.02 s of a tone sweeping from 300 to 900 Hz (stereo 44.1 kHz, half
# scale) cut into 001001.mp3 (the opening line) and 113001.mp3 to 113005.mp3, of 0.47, 0.53,
# 0.61, 0.44, 0.58 and 0.39 s (no whole number of MP3 frames, so every join falls inside one).
# The sweep never repeats itself, so a stretch of it heard tells where in the sura it lies.
# 96 kbit/s so the gapless tag is kept; no dither, so that the script makes the same files each time.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
rate=44100
sox -D -n -r $rate -c 2 -b 16 "$tmp/sweep.wav" synth 3.02 sine 300-900 vol 0.5
at=0
cut() {  # NAME SECONDS
  local frames=$(awk "BEGIN{printf \"%d\", $2 * $rate + 0.5}")
  sox -D "$tmp/sweep.wav" "$tmp/$1.wav" trim "${at}s" "${frames}s"
  lame --quiet -b 96 --resample 44.1 "$tmp/$1.wav" "$1.mp3"
  at=$((at + frames))
}
cut 001001 0.47
cut 113001 0.53
cut 113002 0.61
cut 113003 0.44
cut 113004 0.58
cut 113005 0.39
