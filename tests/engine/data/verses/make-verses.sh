#!/usr/bin/env bash
# Makes a short sura recorded one verse a file: 001001.mp3 (the opening line) and 108001.mp3 to
# 108003.mp3, stereo 44.1 kHz, each a tone of its own (300, 500, 700, 900 Hz) at half scale, of
# lengths that are no whole number of MP3 frames (0.41, 0.73, 0.52, 0.61 s); and
# other-rate.mp3, 0.5 s of 600 Hz at 22.05 kHz. 96 kbit/s so the gapless tag is kept.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
make() {  # NAME SECONDS HZ RATE
  sox -n -r "$4" -c 2 -b 16 "$tmp/$1.wav" synth "$2" sine "$3" vol 0.5
  lame --quiet -b 96 --resample "$(awk "BEGIN{print $4/1000}")" "$tmp/$1.wav" "$1.mp3"
}
make 001001 0.41 300 44100
make 108001 0.73 500 44100
make 108002 0.52 700 44100
make 108003 0.61 900 44100
make other-rate 0.5 600 22050
