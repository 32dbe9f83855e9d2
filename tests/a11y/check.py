"""Reads and drives the running window over AT-SPI, as a screen reader would.

Started by run.sh with the program's PID; exits non-zero on the first fault found.
"""
import sys
import time

import pyatspi

TITLE = "比例と反比例\u3000by Mirabo"
OPTIONS = ["比例定数", "式", "ｙの値R", "比例定数", "式", "ｙの値R",
           "比例定数", "式", "ｙの値R", "ｙの値f", "ｙの値f"]


def fail(message):
    print("FAIL:", message, file=sys.stderr)
    sys.exit(1)


def expect(condition, message):
    if not condition:
        fail(message)


def poll(what, find, seconds=20.0):
    """Returns find()'s first true answer, asking again while the bridge catches up."""
    end = time.monotonic() + seconds
    last = None
    while time.monotonic() < end:
        try:
            found = find()
            if found:
                return found
            last = None
        except Exception as error:  # the tree may change under a read
            last = error
        time.sleep(0.1)
    fail(f"{what}: not seen within {seconds:.0f} s" + (f" ({last})" if last else ""))


def the_application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def descendants(root, role):
    return pyatspi.findAllDescendants(root, lambda a: a.getRole() == role)


def one(root, role, name):
    found = [a for a in descendants(root, role) if a.name == name]
    expect(len(found) == 1, f"one {pyatspi.Atspi.role_get_name(role)} named {name!r}, found {len(found)}")
    return found[0]


def action(accessible, name):
    act = accessible.queryAction()
    for i in range(act.nActions):
        if act.getName(i) == name:
            return lambda: act.doAction(i)
    fail(f"{accessible.name!r} has no action {name!r}")


def labelled_by(accessible):
    names = []
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def checked(accessible):
    return accessible.getState().contains(pyatspi.STATE_CHECKED)


def main():
    pid = int(sys.argv[1])
    app = poll("the application on the accessibility bus", lambda: the_application(pid))
    window = poll("the window", lambda: next(
        (w for w in app if w.getRole() == pyatspi.ROLE_FRAME and w.name == TITLE), None))

    start = one(window, pyatspi.ROLE_PUSH_BUTTON, "スタート")
    quit_button = one(window, pyatspi.ROLE_PUSH_BUTTON, "終了")
    pause = one(window, pyatspi.ROLE_PUSH_BUTTON, "停止／再開")
    for button in (start, quit_button, pause):
        action(button, "Press")

    options = descendants(window, pyatspi.ROLE_RADIO_BUTTON)
    expect(sorted(o.name for o in options) == sorted(OPTIONS),
           f"the option buttons: {[o.name for o in options]}")
    expect([o.name for o in options if checked(o)] == ["比例定数"], "only one option ticked")

    answers = one(window, pyatspi.ROLE_CHECK_BOX, "答えあり")
    mute = one(window, pyatspi.ROLE_CHECK_BOX, "音なし")
    expect(not checked(answers) and not checked(mute), "both check boxes start clear")

    combos = descendants(window, pyatspi.ROLE_COMBO_BOX)
    expect(len(combos) == 2, f"two combo boxes, found {len(combos)}")
    by_label = {tuple(labelled_by(c)): c for c in combos}
    expect(set(by_label) == {("問題が出る速さ",), ("出題数",)},
           f"the combo boxes' labels: {list(by_label)}")
    pace = by_label[("問題が出る速さ",)]
    count = by_label[("出題数",)]
    expect(pace.name == "1.0" and count.name == "10",
           f"the combo boxes' values: {pace.name!r}, {count.name!r}")

    board = one(window, pyatspi.ROLE_PANEL, "問題")
    labels = descendants(board, pyatspi.ROLE_LABEL)
    expect(len(labels) == 9, f"nine labels on the board, found {len(labels)}")
    expect(any(l.name == "第１０問" for l in labels), "the board opens on 第１０問")

    # Silent, and slow enough that the first step is still up when it is read.
    action(mute, "Toggle")()
    poll("音なし ticked", lambda: checked(mute))
    entry = next((c for c in pace if c.getRole() == pyatspi.ROLE_TEXT), None)
    expect(entry is not None, "the pace box has an entry")
    expect(entry.queryEditableText().setTextContents("10."), "the pace can be typed")
    poll("the pace read back", lambda: pace.name == "10.")

    action(start, "Press")()
    poll("第１問 on the board", lambda: any(l.name == "第１問" for l in labels))
    prompt = poll("the prompt on the board",
                  lambda: next((l.name for l in labels if l.name.startswith("比例定数は ・")), None))
    expect(prompt == "比例定数は ・", f"the first step of the prompt: {prompt!r}")
    shown = [l.name for l in labels if l.getState().contains(pyatspi.STATE_SHOWING)]
    expect("第１問" in shown and prompt in shown, f"the labels on show: {shown}")

    paused = one(window, pyatspi.ROLE_LABEL, "停止中")
    expect(not paused.getState().contains(pyatspi.STATE_SHOWING), "停止中 starts hidden")
    action(pause, "Press")()
    poll("停止中 on show", lambda: paused.getState().contains(pyatspi.STATE_SHOWING))

    action(quit_button, "Press")()
    print("check.py: the window read and driven over AT-SPI")


if __name__ == "__main__":
    main()
