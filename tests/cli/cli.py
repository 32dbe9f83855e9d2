#!/usr/bin/python3
"""The program's command line, case by case: what it prints, where, how it ends, and what it
leaves in the folder it runs in. None of these opens a window: each ends by itself, so a case
that would open one fails on its timeout.

Usage: cli.py LUMINADO
"""

import os
import subprocess
import sys
import tempfile

# LANGUAGE, where set, would choose the language over the locale.
EN = {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "LANGUAGE": None}
JA = {"LANG": "ja_JP.UTF-8", "LC_ALL": "ja_JP.UTF-8", "LANGUAGE": None}
NO_DISPLAY = {"DISPLAY": None, "WAYLAND_DISPLAY": None, "QT_QPA_PLATFORM": None}
# Japanese messages under a Japanese LC_MESSAGES alone.
JA_MESSAGES = {"LANG": "C.UTF-8", "LC_ALL": None, "LC_MESSAGES": "ja_JP.UTF-8", "LANGUAGE": None}
SHEET = ["--worksheet", "formula-direct", "--count", "2", "--seed", "7"]
# A runtime directory of the run's own, so that Qt has nothing to say about it.
RUN = {"XDG_RUNTIME_DIR": "RUNTIME"}

# args, environment, status, text that stdout holds, text that stderr holds, stderr's lines,
# and the files left in the folder it runs in (none unless given)
CASES = [
    (["--help"], EN, 0, "--fullscreen", "", 0),
    (["-h"], EN, 0, "Usage: luminado [options]", "", 0),
    (["-h"], JA, 0, "使い方: luminado [オプション]", "", 0),
    (["--help"], {**JA, **NO_DISPLAY}, 0, "全画面で開きます", "", 0),
    # The help is written from the options' table: the sheet's limits, its usual count and its
    # papers are the program's own, and its columns hold in either language.
    (["--help"], EN, 0, "\n  --count N              Number of questions, 1 to 200 (default 20).\n",
     "", 0),
    (["--help"], EN, 0, "  --paper SIZE           A4 (default), B5, B4 or A3.\n", "", 0),
    (["--help"], JA, 0, "\n  --count 数                 問題の数（1 から 200、いつもは 20）。\n",
     "", 0),
    (["-h"], {**EN, **NO_DISPLAY}, 0, "\n\nWorksheet (questions and answers on paper):\n"
     "  luminado --worksheet KIND [--count N] [--paper A4|B5|B4|A3] [--seed S]\n"
     "           [--answers full|compact|none] [--no-answers] -o FILE.pdf\n", "", 0),
    # ... and the worksheet's alone, a Japanese description broken after its full stop.
    (["--worksheet", "list", "--help"], JA, 0, "プリント（紙の問題と解答）:\n", "", 0),
    (["--worksheet", "list", "--help"], JA, 0,
     "\n  --seed 番号                プリント番号（1 から 999999）。\n"
     "                             同じ番号で同じ問題になります。\n", "", 0),
    (["-worksheet=list", "-h"], EN, 0,
     "\n  -o, --output FILE.pdf  The PDF to write (- for standard output).\n", "", 0),
    # The window's options and the worksheet's are each their own.
    (["--count", "5"], EN, 1, "", "unknown option: --count\nUsage: luminado", 2),
    (["--worksheet", "list", "--fullscreen"], EN, 1, "", "luminado: unknown option: --fullscreen\n",
     1),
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
    # An option that takes no value, given one.
    (["--fullscreen=yes"], EN, 1, "", "option takes no value: --fullscreen\nUsage: luminado", 2),
    (["-version=2"], JA, 1, "", "値を取らないオプションです: -version\n使い方: luminado", 2),
    # The worksheet: Qt's options in either spelling, before it or among its own, are passed
    # over, and never taken for letters of the sheet's options.
    (["-style", "Fusion", *SHEET, "-o", "s.pdf"], {**EN, **RUN}, 0, "", "", 0, ["s.pdf"]),
    (["--style", "Fusion", *SHEET, "-o", "s.pdf"], {**EN, **RUN}, 0, "", "", 0, ["s.pdf"]),
    (["-style=Fusion", "--platform=xcb", *SHEET, "-o", "s.pdf"], {**JA, **RUN}, 0, "", "", 0,
     ["s.pdf"]),
    ([*SHEET, "-reverse", "-platform", "offscreen", "-o", "s.pdf"], {**EN, **RUN}, 0, "", "", 0,
     ["s.pdf"]),
    # A word after one dash is a long option there too: -output is --output, not -o utput.
    ([*SHEET, "-output", "s.pdf"], {**EN, **RUN}, 0, "", "", 0, ["s.pdf"]),
    ([*SHEET, "-output=s.pdf"], {**EN, **RUN}, 0, "", "", 0, ["s.pdf"]),
    (["--worksheet", "formula-direct", "-count", "0", "-o", "s.pdf"], EN, 1, "",
     "the count is a whole number from 1 to 200", 1),
    (["-worksheet", "list"], EN, 0, "formula-direct\t比例・式", "", 0),
    ([*SHEET, "-os.pdf"], EN, 1, "", "unknown option: -os.pdf", 1),
    # A value that looks like one of Qt's options is still the value.
    (["--worksheet", "formula-direct", "--count", "-reverse", "-o", "s.pdf"], EN, 1, "",
     "the count is a whole number from 1 to 200 (200 questions already take some fifteen "
     "pages of A4): -reverse", 1),
    # The worksheet's mistakes in the user's language, in the program's own words.
    ([*SHEET, "--colour", "-o", "s.pdf"], EN, 1, "", "luminado: unknown option: --colour\n", 1),
    ([*SHEET, "--colour", "-x", "-o", "s.pdf"], JA, 1, "",
     "luminado: 知らないオプションです: --colour, -x\n", 1),
    ([*SHEET, "-o"], EN, 1, "", "luminado: missing value after -o\n", 1),
    ([*SHEET, "-o"], JA, 1, "", "luminado: 値がありません: -o\n", 1),
    (["--worksheet"], JA_MESSAGES, 1, "", "luminado: 値がありません: --worksheet\n", 1),
    ([*SHEET, "--no-answers=yes", "-o", "s.pdf"], JA, 1, "",
     "luminado: 値を取らないオプションです: --no-answers\n", 1),
    (["--worksheet", "ratio", "-o", "s.pdf"], JA_MESSAGES, 1, "", "知らない種類です: ratio", 1),
]

failures = 0
# A runtime directory in which no compositor listens.
runtime = tempfile.mkdtemp(prefix="luminado-cli-")


def run(luminado, args, changes, status, out, err, err_lines, files=()):
    global failures
    env = dict(os.environ)
    for name, value in changes.items():
        if value is None:
            env.pop(name, None)
        elif value == "RUNTIME":
            env[name] = runtime
        else:
            env[name] = value
    with tempfile.TemporaryDirectory(prefix="luminado-cli-case-") as folder:
        try:
            p = subprocess.run([luminado, *args], env=env, capture_output=True, text=True,
                               timeout=60, cwd=folder)
        except subprocess.TimeoutExpired:
            print("FAIL %s: still running (a window opened?)" % args)
            failures += 1
            return
        problems = []
        left = sorted(os.listdir(folder))
        if left != sorted(files):
            problems.append("left %s, not %s" % (left, sorted(files)))
        for name in set(files) & set(left):
            with open(os.path.join(folder, name), "rb") as f:
                if f.read(5) != b"%PDF-":
                    problems.append("%s is not a PDF" % name)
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
    luminado = os.path.abspath(sys.argv[1])
    for case in CASES:
        run(luminado, *case)
    os.rmdir(runtime)
    print("%d failed" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
