#!/usr/bin/python3
"""The include check, case by case: small source trees of a few rooms, each with its table, and
what the check says of them; then this checkout's own src/.

Usage: rooms.py CHECK-INCLUDES SRC
"""

import subprocess
import sys
import tempfile
from pathlib import Path

# A table of four rooms: run stands on core, window on run and core, speech on core alone.
TABLE = "# room stands on\ncore\nrun core\nspeech core  # read aloud\nwindow core run\n"
# Files that include only along it.
ALONG = {
    "core/board.h": "#pragma once\n#include <QString>\n",
    "core/board.cpp": '#include "board.h"\n#include "core/board.h"\n',
    "run/drillrun.h": '#pragma once\n#include "core/board.h"\n',
    "speech/reading.h": '#pragma once\n#include "core/board.h"\n',
    "window/form1.h": '#pragma once\n#include "run/drillrun.h"\n#include "core/board.h"\n',
    "window/parts/shape.cpp": '#include "../form1.h"\n#include "window/form1.h"\n',
}

# name, the table (ALONG's unless given), files added to ALONG's, the status, and the lines
# that the check's output must hold
CASES = [
    ("along the table", TABLE, {}, 0, ["includes: 6 files of 4 rooms"]),
    ("up from the ground", TABLE, {"core/clock.h": '#pragma once\n#include "window/form1.h"\n'}, 1,
     ["core/clock.h:2: core → window (#include \"window/form1.h\")", "core stands on nothing"]),
    ("up, in brackets", TABLE, {"run/step.cpp": "#include <QString>\n  #  include <window/form1.h>\n"},
     1, ["run/step.cpp:2: run → window (#include <window/form1.h>)", "run stands on core"]),
    ("up by a relative path", TABLE, {"core/number.cpp": '#include "../run/drillrun.h"\n'}, 1,
     ["core/number.cpp:1: core → run (#include \"../run/drillrun.h\")"]),
    ("beside, to a room of the same floor", TABLE,
     {"speech/reading.cpp": '#include "reading.h"\n#include "run/drillrun.h"\n'}, 1,
     ["speech/reading.cpp:2: speech → run", "speech stands on core"]),
    # Below, but through another room: the line names every room that a room includes.
    ("down through a room the line does not name", "core\nrun core\nwindow run\n", {}, 1,
     ["window/form1.h:3: window → core", "window stands on run"]),
    ("a circle", "core run\nrun core\nspeech core\nwindow core run\n", {}, 1,
     ["rooms.txt:1: core stands on run, which is not named above it"]),
    ("a room named twice", TABLE + "run core speech\n", {}, 1, ["rooms.txt:6: run is named twice"]),
    ("a room that the table leaves out", TABLE, {"sound/tone.h": "#pragma once\n"}, 1,
     ["sound/: a room that", "does not name"]),
    ("a room of the table with no folder", TABLE + "app core window\n", {}, 1,
     ["app is no folder of"]),
    ("a name that only looks like a room", TABLE,
     {"core/text.cpp": '#include "window.h"\n#include <run>\n'}, 0, ["includes: 7 files"]),
]


def check(script, src):
    done = subprocess.run([sys.executable, script, str(src)], capture_output=True, text=True,
                          timeout=60)
    return done.returncode, done.stdout + done.stderr


def tree(root, table, added):
    (root / "rooms.txt").write_text(table, encoding="utf-8")
    for name, text in {**ALONG, **added}.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")


def main():
    script, src = sys.argv[1], sys.argv[2]
    failures = 0
    for name, table, added, status, holds in CASES:
        with tempfile.TemporaryDirectory() as root:
            tree(Path(root), table, added)
            got, output = check(script, root)
        missing = [line for line in holds if line not in output]
        bad = got != status or missing
        failures += bool(bad)
        print(("FAIL " if bad else "ok   ") + name)
        if bad:
            print(f"  status {got}, not {status}; missing {missing}\n  " +
                  output.replace("\n", "\n  "))
    got, output = check(script, src)
    failures += got != 0
    print(("FAIL " if got else "ok   ") + f"this checkout's {src}")
    if got:
        print("  " + output.replace("\n", "\n  "))
    print(f"{failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
