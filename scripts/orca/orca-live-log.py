#!/usr/bin/python3
# Starts /usr/bin/orca (same arguments) with its --debug-file opened line-buffered, so that the
# log can be read while Orca runs (Orca 43 opens it with the default 8 KiB buffer and writes it
# out only when the buffer fills or Orca exits).
#
# ORCA_SPEECH_LOG=1: the file keeps only what Orca spoke ("SPEECH OUTPUT" lines, as the full
# log has them) and the line that tells it is ready ("ORCA: Starting registry"). Orca then runs
# without its debug output, which describes every event's object over the accessibility bus and
# so makes it several times slower: on a busy machine a full-debug Orca falls behind a
# recitation's events, and past 50 queued events it drops them, announcements included.
import builtins
import os
import runpy
import sys

_open = builtins.open
try:
    _debug = sys.argv[sys.argv.index("--debug-file") + 1]
except (ValueError, IndexError):
    _debug = None

if _debug is not None and os.environ.get("ORCA_SPEECH_LOG") == "1":
    from orca import debug

    _kept = ("SPEECH OUTPUT: ", "ORCA: Starting registry")
    _println = debug.println

    def _speech_println(level, text="", timestamp=False):
        if text.startswith(_kept):
            level = max(level, debug.debugLevel)
        _println(level, text, timestamp)

    debug.println = _speech_println
    debug.debugFile = _open(_debug, "w", buffering=1)
    # Orca itself then runs with its debug output off (its default level: severe only).
    i = sys.argv.index("--debug-file")
    del sys.argv[i:i + 2]
    _debug = None


def _line_buffered_open(file, mode="r", *args, **kwargs):
    if _debug is not None and file == _debug and "w" in mode and not args \
            and "buffering" not in kwargs:
        kwargs["buffering"] = 1
    return _open(file, mode, *args, **kwargs)


builtins.open = _line_buffered_open
sys.argv[0] = "/usr/bin/orca"
runpy.run_path("/usr/bin/orca", run_name="__main__")
