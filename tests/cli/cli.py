#!/usr/bin/python3
"""The program's command line, case by case: what it prints, where, and how it ends. None of
these opens a window: each ends by itself, so a case that would open one fails on its timeout.

Usage: cli.py LUMINADO
"""

import os
import subprocess
import sys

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
]

failures = 0


def run(luminado, args, changes, status, out, err, err_lines):
    global failures
    env = dict(os.environ)
    for name, value in changes.items():
        if value is None:
            env.pop(name, None)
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
    print("%d failed" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
