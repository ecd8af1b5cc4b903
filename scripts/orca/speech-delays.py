#!/usr/bin/python3
"""Pairs each announcement with the SPEECH OUTPUT lines Orca logged until the next announcement,
and prints them with the delay. Lines spoken before the first announcement (start-up, window,
focus) are left out.
    speech-delays.py PROGRAM_OUT SPEECH_TXT

Announcements are the probe's lines "HH:MM:SS.ffffff PROBE mode 'text'" or the player's
"HH:MM:SS.ffffff ANNOUNCE said 'text'" (QT_LOGGING_RULES="sarovend.announcements.debug=true").
The player also logs "ANNOUNCE change 'sura:entry'" for each change that leads to one; the delay
is then also given from the first change since the announcement before ("change +N ms")."""
import re
import statistics
import sys
from datetime import datetime

STAMP = r"(\d\d:\d\d:\d\d\.\d{6})"


def clock(s):
    return datetime.strptime(s, "%H:%M:%S.%f")


def ms(a, b):
    return (b - a).total_seconds() * 1000


probes = []  # (time, kind, text, time of the first change before it or None)
change = None
for line in open(sys.argv[1], errors="replace"):
    m = re.search(STAMP + r" (PROBE|ANNOUNCE) (\S+) '(.*)'", line)
    if not m:
        continue
    t, source, kind, text = clock(m.group(1)), m.group(2), m.group(3), m.group(4)
    if source == "ANNOUNCE" and kind == "change":
        change = change or t
        continue
    probes.append((t, kind, text, change))
    change = None
spoken = []
for line in open(sys.argv[2], errors="replace"):
    m = re.match(STAMP + r" - SPEECH OUTPUT: '(.*?)'(?:\{.*\}|\s.*)?$", line)
    if m:
        spoken.append((clock(m.group(1)), m.group(2)))
if not probes:
    print("   (the program announced nothing)")
firsts, fromChange = [], []
for i, (t, kind, text, changed) in enumerate(probes):
    end = probes[i + 1][0] if i + 1 < len(probes) else None
    said = [(s, w) for s, w in spoken if s >= t and (end is None or s < end)
            and w != "Screen reader off."]
    print(f"   {kind} {text!r}:", "NOTHING" if not said else "")
    for s, w in said:
        extra = f"  (change +{ms(changed, s):6.0f} ms)" if changed else ""
        print(f"      +{ms(t, s):6.0f} ms  {w!r}{extra}")
    match = [s for s, w in said if w.rstrip(".") == text.rstrip(".")]
    if match:
        firsts.append(ms(t, match[0]))
        if changed:
            fromChange.append(ms(changed, match[0]))
for name, values in (("said -> spoken", firsts), ("change -> spoken", fromChange)):
    if values:
        print(f"{name}: n={len(values)} p50={statistics.median(values):.0f} ms max={max(values):.0f} ms")
