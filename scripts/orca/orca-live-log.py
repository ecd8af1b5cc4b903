#!/usr/bin/python3
# Starts /usr/bin/orca (same arguments) with its --debug-file opened line-buffered, so that the
# log can be read while Orca runs (Orca 43 opens it with the default 8 KiB buffer and writes it
# out only when the buffer fills or Orca exits).
import builtins
import runpy
import sys

_open = builtins.open
try:
    _debug = sys.argv[sys.argv.index("--debug-file") + 1]
except (ValueError, IndexError):
    _debug = None


def _line_buffered_open(file, mode="r", *args, **kwargs):
    if _debug is not None and file == _debug and "w" in mode and not args \
            and "buffering" not in kwargs:
        kwargs["buffering"] = 1
    return _open(file, mode, *args, **kwargs)


builtins.open = _line_buffered_open
sys.argv[0] = "/usr/bin/orca"
runpy.run_path("/usr/bin/orca", run_name="__main__")
