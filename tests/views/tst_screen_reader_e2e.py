#!/usr/bin/python3
"""What a blind user hears: the real player on the small demo data set under the real Orca
screen reader (scripts/orca/run-orca.sh: a private headless desktop), driven from the keyboard
with xdotool, checked against what Orca spoke (the SPEECH OUTPUT lines of its log).

    tst_screen_reader_e2e.py BUILD_DIR [PROGRAM]

PROGRAM: the player (default BUILD_DIR/src/app/sarovend); the small demo data set is taken from
BUILD_DIR/demo-small. Orca's log, what the player announced (player.out) and the rest are kept in
BUILD_DIR/screen-reader-e2e/. Only one Orca runs at a time on a machine (CTest: RESOURCE_LOCK
orca).

Orca speaks each thing it presents as one or more lines: "Play push button." and the button's
description "Recite Range." on a focus change, "Verse 4." for the player's announcement, and
the keys it echoes ("tab ", with a trailing blank). Each step waits for what it expects (up to a
minute: a loaded machine is slow, never wrong) and then checks what was said, not when.
"""

import os
import re
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
LOG_VARIABLE = "SAROVEND_ORCA_LOG"
WAIT = 60  # seconds for anything expected to be said
SPEECH = re.compile(r" - SPEECH OUTPUT: '(.*)'(?:\{.*\})?\s*$")

# The player as a user left it last time: no About at start, half volume, each range heard
# once and the recitation stopped after the sura. At the usual speed: a verse of sura 114 lasts
# about 2 s, time enough for a screen reader on a busy machine to say it (at twice the speed a
# starved Orca fell a few verses behind and spoke only the newest of them).
SETTINGS = """[About]
Show3=0
[Vol]
Pos=500
[RangeModeSetup]
NoofTimes=1
NextRange=0
NextSura=0
StopRecitation=1
"""


class Failure(Exception):
    pass


class Speech:
    """The lines Orca has spoken so far, read from its debug log as it grows."""

    def __init__(self, log):
        self.log = log
        self.lines = []  # (text, echoed key)
        self._offset = 0
        self._rest = ""

    def read(self):
        try:
            with open(self.log, errors="replace") as f:
                f.seek(self._offset)
                chunk = f.read()
                self._offset = f.tell()
        except FileNotFoundError:
            return self.lines
        chunk = self._rest + chunk
        *whole, self._rest = chunk.split("\n")
        for line in whole:
            m = SPEECH.search(line)
            if m:
                text = m.group(1)
                self.lines.append((text.strip(), text.endswith(" ")))
        return self.lines

    def said(self, since=0):
        """What was spoken since the mark, echoed keys left out, final periods dropped."""
        return [t.rstrip(".") for t, echo in self.read()[since:] if not echo]

    def mark(self):
        return len(self.read())

    def wait_for(self, pattern, since, what, timeout=WAIT):
        """The index (in said(since)) of the first line since the mark that matches."""
        rx = re.compile(pattern)
        deadline = time.monotonic() + timeout
        while True:
            for i, text in enumerate(self.said(since)):
                if rx.search(text):
                    return i
            if time.monotonic() > deadline:
                raise Failure(f"{what}: Orca did not say /{pattern}/ within {timeout} s; since then it said "
                              f"{self.said(since)}")
            time.sleep(0.1)

    def settle(self, since, quiet=1.0, timeout=WAIT):
        """Waits until something was said since the mark and then nothing for `quiet` seconds;
        what was said since the mark."""
        deadline = time.monotonic() + timeout
        count, changed = -1, time.monotonic()
        while time.monotonic() < deadline:
            now = len(self.said(since))
            if now != count:
                count, changed = now, time.monotonic()
            elif count > 0 and time.monotonic() - changed >= quiet:
                break
            time.sleep(0.1)
        return self.said(since)


def player_said(speech):
    """What the player announced (its log, player.out beside Orca's)."""
    try:
        with open(os.path.join(os.path.dirname(speech.log), "player.out"), errors="replace") as f:
            return re.findall(r" ANNOUNCE said '(.*)'", f.read())
    except FileNotFoundError:
        return []


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "100", *keys], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "100", text], check=True)


def tab_to(speech, pattern, what, limit=20):
    """Presses Tab until Orca names the control matching pattern; what it said for it."""
    rx = re.compile(pattern)
    for _ in range(limit):
        since = speech.mark()
        key("Tab")
        said = speech.settle(since)
        if any(rx.search(t) for t in said):
            return said
    raise Failure(f"{what}: {limit} presses of Tab never reached /{pattern}/")


def recite_sura_114(speech):
    """With the focus on Play, Space recites the sura: the sura is said once, on opening it,
    and each verse once, in order."""
    since = speech.mark()
    key("s")
    speech.wait_for(r"^Sura No text$", since, "Quick Sura Select")
    type_text("114")
    key("Return")
    speech.wait_for(r"^Sura 114, An-Nas, the invocation$", since, "opening sura 114")
    tab_to(speech, r"^Play push button$", "the Play button")
    start = speech.mark()
    key("space")
    speech.wait_for(r"^Verse 6$", start, "reciting sura 114")
    # The last verse ends the recitation; whatever would be said twice is said by then.
    time.sleep(3)
    said = speech.said(since)
    suras = [t for t in said if re.match(r"^Sura \d+,", t)]
    if suras != ["Sura 114, An-Nas, the invocation"]:
        raise Failure(f"sura 114: the sura should be said once, Orca said {suras}")
    verses = [t for t in speech.said(start) if re.match(r"^(Sura|Verse|The invocation)\b", t)]
    if verses != [f"Verse {v}" for v in range(1, 7)]:
        raise Failure(f"sura 114: verses 1 to 6 should each be said once, in order; Orca said {verses}, "
                      f"the player announced {player_said(speech)}")


def about_and_back(speech):
    """Closing About gives the keyboard back to the main window's control that had it, and
    Orca says so (not the title window, not nothing)."""
    since = speech.mark()
    key("F1")
    speech.wait_for(r"^About Sarovend dialog", since, "About")
    speech.settle(since)
    closed = speech.mark()
    key("Escape")
    back = speech.wait_for(r"^Play push button$", closed, "closing About")
    before = speech.said(closed)[:back]
    if any(t != "Sarovend" for t in before):
        raise Failure(f"closing About: before the Play button Orca said {before}; only the main window "
                      "(\"Sarovend\") may come first")


def volume_keys(speech):
    """= and - of the main block say the volume; on the focused Volume slider the arrows are
    read as a per cent, and the announcement leaves it to the slider."""
    for keys, expected in (("equal", "Volume 60 %"), ("minus", "Volume 50 %")):
        since = speech.mark()
        key(keys)
        speech.wait_for("^" + re.escape(expected) + "$", since, f"the key {keys}")
    said = tab_to(speech, r"^Volume slider", "the Volume slider")
    if "Volume slider 50" not in said:
        raise Failure(f"the Volume slider at 50 % should be read so when Tab reaches it, Orca said {said}")
    for keys, percent in (("Right", 55), ("Left", 50)):
        since = speech.mark()
        key(keys)
        said = speech.settle(since)
        if not any(re.fullmatch(rf"{percent}( ?%| percent)?", t) for t in said):
            raise Failure(f"the Volume slider's {keys} arrow: {percent} % should be read, Orca said {said}")
        if any(t.startswith("Volume ") for t in said):
            raise Failure(f"the Volume slider's {keys} arrow: its value was announced too: {said}")


# What Orca says of a control when it has nothing else to say: role, state, a number.
BARE = re.compile(r"^(?:\d+|selected|not selected|unselected|checked|not checked|radio button|push button|"
                  r"check box|text|read only|panel|[ .])*$", re.IGNORECASE)

# Every field of the range mode settings, by what Orca says when Tab reaches it.
RANGE_FIELDS = [
    r"^No of times$",
    r"^time\(s\) text$",
    r"^Help on the repeat count push button$",
    r"^Recite next Range after current Range check box",
    r"^Help on the next range push button$",
    r"^Pause +text$",
    r"^Help on the pause push button$",
    r"^Stop Recitation$",
    r"^Help on After Current Sura push button$",
    r"^OK push button$",
    r"^Cancel push button$",
]


def range_mode_settings(speech):
    """Tab goes once round the range mode settings (back to where it opened); each field is
    said with its label, the help buttons as what they explain."""
    since = speech.mark()
    key("ctrl+r")
    speech.wait_for(r"^Range mode settings dialog", since, "Range mode settings")
    first = speech.settle(since)
    heard = [first]
    for _ in range(2 * len(RANGE_FIELDS)):
        since = speech.mark()
        key("Tab")
        said = speech.settle(since)
        if any(re.search(RANGE_FIELDS[0], t) for t in said):
            break
        heard.append(said)
    else:
        raise Failure(f"Range mode settings: Tab did not come back to the first field; Orca said {heard}")
    for said in heard[1:]:
        if all(BARE.match(t) for t in said):
            raise Failure(f"Range mode settings: a field was said without its label: {said}")
    missing = [f for f in RANGE_FIELDS if not any(re.search(f, t) for said in heard for t in said)]
    if missing:
        raise Failure(f"Range mode settings: Tab never reached {missing}; Orca said {heard}")
    since = speech.mark()
    key("Escape")
    speech.wait_for(r"^Play push button$", since, "closing Range mode settings")


def about_shortcuts_page(speech):
    """About opens on its tabs; Right shows the Keyboard Shortcuts page, Tab enters its text,
    named after the tab, and the arrows read it line by line; Ctrl+Tab turns the page from the
    text too."""
    since = speech.mark()
    key("F1")
    speech.wait_for(r"^About Sarovend dialog", since, "About")
    speech.wait_for(r"^Sarovend page tab", since, "About's tabs")
    since = speech.mark()
    key("Right")
    speech.wait_for(r"^Keyboard Shortcuts page tab", since, "About's tabs, Right")
    since = speech.mark()
    key("Tab")
    speech.wait_for(r"^Keyboard Shortcuts read only text$", since, "the Keyboard Shortcuts page")
    speech.wait_for(r"^KEYBOARD SHORTCUTS$", since, "the Keyboard Shortcuts page's first line")
    # The lines that follow the title: a blank one, a heading, the first key.
    lines = []
    for _ in range(3):
        since = speech.mark()
        key("Down")
        lines.append(" ".join(" ".join(speech.settle(since)).split()))
    if lines != ["blank", "At any time", "Ctrl+R Range mode settings"]:
        raise Failure(f"the Keyboard Shortcuts page read with Down: {lines}")
    since = speech.mark()
    key("ctrl+Tab")
    speech.wait_for(r"^Version History read only text$", since, "About's next page by Ctrl+Tab")
    since = speech.mark()
    key("Escape")
    speech.wait_for(r"^Volume slider", since, "closing About")


def run(build, program):
    speech = Speech(os.environ[LOG_VARIABLE])
    out = os.path.dirname(speech.log)
    config = os.path.join(out, "config")
    os.makedirs(config, exist_ok=True)
    with open(os.path.join(config, "SV.ini"), "w") as f:
        f.write(SETTINGS)
    env = dict(os.environ, XDG_CONFIG_HOME=config, SAROVEND_DATA_DIR=os.path.join(build, "demo-small", "data"),
               SAROVEND_AUDIO_SINK="pulse", PULSE_SINK="null_sink",
               # What the player said and when, beside what Orca spoke (player.out).
               QT_LOGGING_RULES="sarovend.announcements.debug=true")
    with open(os.path.join(out, "player.out"), "w") as log:
        player = subprocess.Popen([program], env=env, stdout=log,
                                  stderr=subprocess.STDOUT)
    try:
        speech.wait_for(r"^Select Sura combo box$", 0, "starting the player")
        for step in (recite_sura_114, about_and_back, range_mode_settings, volume_keys, about_shortcuts_page):
            if player.poll() is not None:
                raise Failure(f"the player ended ({player.returncode}) before {step.__name__}")
            step(speech)
            print(f"PASS {step.__name__}", flush=True)
    finally:
        if player.poll() is None:
            player.send_signal(signal.SIGTERM)
            try:
                player.wait(10)
            except subprocess.TimeoutExpired:
                player.kill()


def main():
    build = os.path.abspath(sys.argv[1])
    program = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(build, "src", "app", "sarovend"))
    if LOG_VARIABLE in os.environ:
        try:
            run(build, program)
        except Failure as failure:
            print(f"FAIL {failure}", file=sys.stderr)
            print("Orca said:", file=sys.stderr)
            for text, echo in Speech(os.environ[LOG_VARIABLE]).read():
                print(("   key  " if echo else "        ") + text, file=sys.stderr)
            return 1
        return 0
    for needed in (program, os.path.join(build, "demo-small", "data")):
        if not os.path.exists(needed):
            print(f"missing {needed}", file=sys.stderr)
            return 1
    out = os.path.join(build, "screen-reader-e2e")
    subprocess.run(["rm", "-rf", out], check=True)
    os.makedirs(out)
    env = dict(os.environ, **{LOG_VARIABLE: os.path.join(out, "orca-debug.log")})
    # -s: Orca at a user's speed, its log holding only what it spoke.
    rc = subprocess.run(["bash", os.path.join(SOURCE, "scripts", "orca", "run-orca.sh"), "-s", "-o", out, "-w", "0",
                         "--", sys.executable, os.path.abspath(__file__), build, program], env=env).returncode
    report = os.path.join(out, "program.out")
    if not os.path.exists(report):
        print("The screen reader could not be started (scripts/setup.sh installs Orca and its desktop); "
              f"see {out}", file=sys.stderr)
        return rc or 1
    with open(report, errors="replace") as f:
        sys.stdout.write(f.read())
    return rc


if __name__ == "__main__":
    sys.exit(main())
