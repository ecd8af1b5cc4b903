#!/usr/bin/env bash
# Makes tones.mp3: 3 s of stereo 44.1 kHz, a 440 Hz tone for the first second, 660 Hz for the
# second, 880 Hz for the third, at half scale; 96 kbit/s so the gapless tag is kept.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
for f in 440 660 880; do
  sox -n -r 44100 -c 2 -b 16 "$tmp/$f.wav" synth 1 sine "$f" vol 0.5
done
sox "$tmp/440.wav" "$tmp/660.wav" "$tmp/880.wav" "$tmp/tones.wav"
lame --quiet -b 96 --resample 44.1 "$tmp/tones.wav" tones.mp3
