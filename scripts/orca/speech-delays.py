#!/usr/bin/python3
"""Pairs each probe announcement (program.out "HH:MM:SS.ffffff PROBE mode 'text'") with the
SPEECH OUTPUT lines Orca logged until the next announcement, and prints them with the delay.
Lines spoken before the first announcement (start-up, window, focus) are left out.
    speech-delays.py PROGRAM_OUT SPEECH_TXT"""
import re
import sys
from datetime import datetime

STAMP = r"(\d\d:\d\d:\d\d\.\d{6})"


def clock(s):
    return datetime.strptime(s, "%H:%M:%S.%f")


probes = []
for line in open(sys.argv[1], errors="replace"):
    m = re.match(STAMP + r" PROBE (\S+) '(.*)'", line)
    if m:
        probes.append((clock(m.group(1)), m.group(2), m.group(3)))
spoken = []
for line in open(sys.argv[2], errors="replace"):
    m = re.match(STAMP + r" - SPEECH OUTPUT: '(.*?)'(?:\{.*\}|\s.*)?$", line)
    if m:
        spoken.append((clock(m.group(1)), m.group(2)))
if not probes:
    print("   (the probe announced nothing)")
for i, (t, kind, text) in enumerate(probes):
    end = probes[i + 1][0] if i + 1 < len(probes) else None
    said = [(s, w) for s, w in spoken if s >= t and (end is None or s < end)
            and w != "Screen reader off."]
    print(f"   {kind} {text!r}:", "NOTHING" if not said else "")
    for s, w in said:
        print(f"      +{(s - t).total_seconds() * 1000:6.0f} ms  {w!r}")
