"""Orca's debug file written a line at a time, for the test that reads what Orca says.

orca.sh puts this file in the user site of its private home and names the debug file in
LUMINADO_ORCA_DEBUG_FILE, for the Orca it starts only. Orca's launcher opens the file with
Python's default block buffering, which can hold what it said for a minute while little happens.
"""
import builtins
import os

_open = builtins.open
_debug_file = os.environ.get("LUMINADO_ORCA_DEBUG_FILE")


def _open_line_buffered(file, mode="r", buffering=-1, *args, **kwargs):
    if _debug_file and file == _debug_file and "w" in mode:
        buffering = 1
    return _open(file, mode, buffering, *args, **kwargs)


if _debug_file:
    builtins.open = _open_line_buffered
