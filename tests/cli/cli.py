#!/usr/bin/python3
"""The program's command line, case by case: what it prints, where, and how it ends. None of
these opens a window: each ends by itself, so a case that would open one fails on its timeout.

Usage: cli.py LUMINADO
"""

import os
import subprocess
import sys
import tempfile

EN = {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}
JA = {"LANG": "ja_JP.UTF-8", "LC_ALL": "ja_JP.UTF-8"}
NO_DISPLAY = {"DISPLAY": None, "WAYLAND_DISPLAY": None, "QT_QPA_PLATFORM": None}

# args, environment, status, text that stdout holds, text that stderr holds, stderr's lines
CASES = [
    (["--help"], EN, 0, "--fullscreen", "", 0),
    (["-h"], EN, 0, "Usage: luminado [options]", "", 0),
    (["-h"], JA, 0, "使い方: luminado [オプション]", "", 0),
    (["--help"], {**JA, **NO_DISPLAY}, 0, "全画面で開きます", "", 0),
    (["--version"], EN, 0, "luminado 1.00\n", "", 0),
    (["-v"], {**EN, **NO_DISPLAY}, 0, "luminado 1.00\n", "", 0),
    (["--bogus"], EN, 1, "", "unknown option: --bogus\nUsage: luminado", 2),
    (["--bogus=1"], JA, 1, "", "知らないオプションです: --bogus\n使い方: luminado", 2),
    (["-x"], EN, 1, "", "unknown option: -x\nUsage: luminado", 2),
    (["lesson.txt"], EN, 1, "", "unexpected argument: lesson.txt", 2),
    (["--fullscreen", "extra"], JA, 1, "", "余分な引数があります: extra", 2),
    ([], {**EN, **NO_DISPLAY}, 1, "", "needs a graphical session", 1),
    (["--fullscreen"], {**JA, **NO_DISPLAY}, 1, "", "グラフィカルなセッション", 1),
    # Qt's own options are Qt's: they pass, and the program's own are still read.
    (["-platform", "offscreen", "--version"], EN, 0, "luminado 1.00", "", 0),
    (["-style", "Fusion", "-reverse", "--bogus"], EN, 1, "", "unknown option: --bogus", 2),
    # ... with two dashes too, and with their values after "=".
    (["--platform", "offscreen", "--version"], EN, 0, "luminado 1.00", "", 0),
    (["--style", "Fusion", "-style=Fusion", "--platform=offscreen", "-v"], EN, 0,
     "luminado 1.00", "", 0),
    # An unknown word after one dash is named as it was typed, not letter by letter.
    (["-bogus"], EN, 1, "", "unknown option: -bogus\nUsage: luminado", 2),
    (["-fullscreen"], {**EN, **NO_DISPLAY}, 1, "", "needs a graphical session", 1),
    # A display that cannot be reached, of either kind: one line, status 1, no abort.
    ([], {**EN, **NO_DISPLAY, "DISPLAY": ":799"}, 1, "", "the display cannot be reached", 1),
    (["-display", ":nonexistent"], {**EN, **NO_DISPLAY}, 1, "", "could not connect", 1),
    ([], {**JA, **NO_DISPLAY, "QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "gone",
          "XDG_RUNTIME_DIR": "RUNTIME"}, 1, "", "画面に接続できない", 1),
]

failures = 0
# A runtime directory in which no compositor listens.
runtime = tempfile.mkdtemp(prefix="luminado-cli-")


def run(luminado, args, changes, status, out, err, err_lines):
    global failures
    env = dict(os.environ)
    for name, value in changes.items():
        if value is None:
            env.pop(name, None)
        elif value == "RUNTIME":
            env[name] = runtime
        else:
            env[name] = value
    try:
        p = subprocess.run([luminado, *args], env=env, capture_output=True, text=True,
                           timeout=20)
    except subprocess.TimeoutExpired:
        print("FAIL %s: still running (a window opened?)" % args)
        failures += 1
        return
    problems = []
    if p.returncode != status:
        problems.append("status %d, not %d" % (p.returncode, status))
    if out and out not in p.stdout:
        problems.append("stdout lacks %r: %r" % (out, p.stdout))
    if not out and p.stdout:
        problems.append("stdout not empty: %r" % p.stdout)
    if err and err not in p.stderr:
        problems.append("stderr lacks %r: %r" % (err, p.stderr))
    if len(p.stderr.splitlines()) != err_lines:
        problems.append("stderr has %d lines, not %d: %r"
                        % (len(p.stderr.splitlines()), err_lines, p.stderr))
    print(("FAIL " if problems else "ok   ") + "%s %s %s" % (
        " ".join(args) or "(none)", changes.get("LANG", ""), "; ".join(problems)))
    failures += bool(problems)


def main():
    luminado = sys.argv[1]
    for case in CASES:
        run(luminado, *case)
    os.rmdir(runtime)
    print("%d failed" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
