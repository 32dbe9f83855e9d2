"""Drives three short drills over AT-SPI, answers on, and reads what Orca said from its debug file.

Started by orca.sh with the program's PID and the path of Orca's debug file; exits non-zero on
the first fault. Each question must be heard as it starts and its answer as it is shown, in
order, read as a teacher reads them (３分の１, マイナス, エックス, イコール), and the answer must be
right for the question heard: the test knows only what Orca said.
"""
import datetime
import math
import os
import re
import sys
import time

# The accessibility test's helpers, read from its folder; the source tree stays as it is.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "a11y"))
import pyatspi  # noqa: E402
from check import (action, descendants, expect, labelled_by, one, poll,  # noqa: E402
                   the_application)

TITLE = "比例と反比例\u3000by Mirabo"
QUESTIONS = 2
# What a voice must never be handed: the board's characters that are not read as they stand.
UNREAD = ["χ", "・", "-", "－", "=", "ｙ", "【", "】", "カイ"]

# The option buttons by their place in the window at 1x (Left, Top): 比例 / 比例定数, 反比例 / 式
# and 反比例 / ｙの値f.
KINDS = {"constant direct": (32, 520), "formula inverse": (328, 520), "y value f inverse": (232, 552)}

SPOKEN = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*)'")
NOTE = re.compile(r"^notification (.*)\.$")


def said(log):
    """Orca's notifications so far, with the time each was spoken."""
    found = []
    try:
        with open(log, encoding="utf-8", errors="replace") as f:
            for line in f:
                m = SPOKEN.match(line)
                if not m:
                    continue
                note = NOTE.match(m.group(4).split("'{")[0])
                if note:
                    h, mi, s = int(m.group(1)), int(m.group(2)), float(m.group(3))
                    found.append((h * 3600 + mi * 60 + s, note.group(1)))
    except FileNotFoundError:
        pass
    return found


def seconds_of_day():
    now = datetime.datetime.now()
    return now.hour * 3600 + now.minute * 60 + now.second + now.microsecond / 1e6


def await_said(log, count, seconds=60.0):
    """Waits until Orca has spoken count notifications; its debug file is written late."""
    return poll(f"{count} notifications in Orca's log", lambda: said(log)[count - 1:] and said(log),
                seconds)


def number(text):
    """A whole number as read: full-width digits, マイナス before a negative."""
    negative = text.startswith("マイナス")
    value = int(text.removeprefix("マイナス"))
    return -value if negative else value


def fraction(text):
    """A number as read: whole, or 'd分のn' with マイナス before a negative."""
    negative = text.startswith("マイナス")
    body = text.removeprefix("マイナス")
    if "分の" in body:
        d, n = body.split("分の")
        value = (int(n), int(d))
    else:
        value = (int(body), 1)
    return (-value[0] if negative else value[0]), value[1]


def lowest(n, d):
    g = math.gcd(n, d)
    return n // g, d // g


def wide(i):
    return "".join(chr(0xFF10 + int(c)) for c in str(i))


def check_constant_direct(heard):
    """比例 / 比例定数: the question read with its constant, and the answer that constant."""
    for i, (question, answer) in enumerate(zip(heard[0::2], heard[1::2]), 1):
        m = re.fullmatch(f"第{wide(i)}問 ワイ イコール (マイナス)?(\\S*?) ?エックス について 比例定数は",
                         question)
        expect(m, f"question {i} heard as {question!r}")
        sign, magnitude = m.group(1) or "", m.group(2)
        # y = x and y = -x are written without the digit one.
        constant = fraction(sign + (magnitude or "１"))
        expect(fraction(answer) == constant, f"question {i}: {question!r} answered {answer!r}")


def check_formula_inverse(heard):
    """反比例 / 式: x and y heard, the answer y = (x·y) / x, the constant over エックス."""
    for i, (question, answer) in enumerate(zip(heard[0::2], heard[1::2]), 1):
        m = re.fullmatch(f"第{wide(i)}問 エックス イコール (\\S+) のとき ワイ イコール (\\S+) 反比例",
                         question)
        expect(m, f"question {i} heard as {question!r}")
        a = number(m.group(1)) * number(m.group(2))
        expected = f"ワイ イコール {'マイナス' if a < 0 else ''}エックス分の{abs(a)}"
        got = re.sub(r"分の(\S+)", lambda d: f"分の{int(d.group(1))}", answer)
        expect(got == expected, f"question {i}: {question!r} answered {answer!r}")


def check_y_value_f_inverse(heard):
    """反比例 / ｙの値f: one formula y = a / x for the run, and y at each x in lowest terms."""
    formulas = set()
    for i, (question, answer) in enumerate(zip(heard[0::2], heard[1::2]), 1):
        m = re.fullmatch(f"第{wide(i)}問 ワイ イコール (マイナス)?エックス分の(\\S+) について "
                         "エックス イコール (\\S+) のとき", question)
        expect(m, f"question {i} heard as {question!r}")
        formulas.add((m.group(1), m.group(2)))
        a = (-1 if m.group(1) else 1) * int(m.group(2))
        x = number(m.group(3))
        n, d = lowest(abs(a), abs(x))
        sign = "マイナス" if a * x < 0 else ""
        expected = f"ワイ イコール {sign}{n}" if d == 1 else f"ワイ イコール {sign}{d}分の{n}"
        got = re.sub(r"\d+", lambda v: str(int(v.group(0))), answer)
        expect(got == expected, f"question {i}: {question!r} answered {answer!r}")
    expect(len(formulas) == 1, f"one formula for the run: {formulas}")


CHECKS = {"constant direct": check_constant_direct, "formula inverse": check_formula_inverse,
          "y value f inverse": check_y_value_f_inverse}


def main():
    pid, log = int(sys.argv[1]), sys.argv[2]
    app = poll("the application on the accessibility bus", lambda: the_application(pid))
    window = poll("the window", lambda: next(
        (w for w in app if w.getRole() == pyatspi.ROLE_FRAME and w.name == TITLE), None))
    start = one(window, pyatspi.ROLE_PUSH_BUTTON, "スタート")
    pause = one(window, pyatspi.ROLE_PUSH_BUTTON, "停止／再開")
    quit_button = one(window, pyatspi.ROLE_PUSH_BUTTON, "終了")
    answers = one(window, pyatspi.ROLE_CHECK_BOX, "答えあり")
    action(answers, "Toggle")()
    poll("答えあり ticked", lambda: answers.getState().contains(pyatspi.STATE_CHECKED))
    combos = {tuple(labelled_by(c)): c for c in descendants(window, pyatspi.ROLE_COMBO_BOX)}
    count = combos[("出題数",)]
    entry = next(c for c in count if c.getRole() == pyatspi.ROLE_TEXT)
    expect(entry.queryEditableText().setTextContents(str(QUESTIONS)), "the count can be typed")
    poll("the count read back", lambda: count.name == str(QUESTIONS))

    origin = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    options = {}
    for option in descendants(window, pyatspi.ROLE_RADIO_BUTTON):
        place = option.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        options[(place.x - origin.x, place.y - origin.y)] = option

    # The focus stays on スタート, as after a press of the space bar there.
    start.queryComponent().grabFocus()
    poll("スタート focused", lambda: start.getState().contains(pyatspi.STATE_FOCUSED))
    for kind, place in KINDS.items():
        # The window's frame, where a window manager draws one, moves its inside a little.
        near = [o for p, o in options.items() if abs(p[0] - place[0]) + abs(p[1] - place[1]) < 12]
        expect(len(near) == 1, f"one option button at {place}: {sorted(options)}")
        option = near[0]
        act = option.queryAction()
        expect(act.nActions > 0, f"{kind}: its option button has an action")
        act.doAction(0)
        poll(f"{kind} selected", lambda: option.getState().contains(pyatspi.STATE_CHECKED))
        before = len(said(log))
        action(start, "Press")()
        notes = await_said(log, before + 2 * QUESTIONS)
        # The drill ends one pace (1 s) after its last answer is shown: wait for that.
        last = notes[before + 2 * QUESTIONS - 1][0]
        while seconds_of_day() < last + 2:
            time.sleep(0.1)

    before = len(said(log))
    action(pause, "Press")()
    await_said(log, before + 1)
    action(pause, "Press")()
    await_said(log, before + 2)
    # Leaving makes Orca busy enough to write out what it still holds.
    action(quit_button, "Press")()
    time.sleep(3)
    notes = [text for _, text in said(log)]
    for line in notes:
        print(line)

    # Everything Orca said, in order: nothing between the steps, nothing twice.
    total = 0
    for kind in KINDS:
        lines = notes[total:total + 2 * QUESTIONS]
        expect(len(lines) == 2 * QUESTIONS, f"{kind}: a question and its answer each: {lines}")
        CHECKS[kind](lines)
        total += len(lines)
    expect(notes[total:] == ["停止中", "再開"], f"the pause and the resumption: {notes[total:]}")
    for line in notes:
        for mark in UNREAD:
            expect(mark not in line, f"{mark!r} handed to the voice in {line!r}")
    print("drill.py: every step heard, in order, as it is read aloud")


if __name__ == "__main__":
    main()
