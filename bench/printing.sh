#!/usr/bin/env bash
# Printing as a class meets it: the real program on an Xvfb of its own under openbox, a private
# print server (tests/print/cupsd.sh), and the drill's pace, the quit and the time to the queue
# measured as a teacher would meet them. Keys and clicks go through the display (xdotool); the
# board is watched on the display (luminado_bench --child printing, bench/printing.h).
# Usage: bench/printing.sh [RUNS] (default 3)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release -B build/bench-release -DLUMINADO_BENCH=ON >/dev/null
cmake --build build/bench-release --target luminado_bench >/dev/null
work=$(mktemp -d)
pids=()
# Ended by their ids, the last started first; a stopped server is woken to end.
finish() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill -CONT "${pids[i]}" 2>/dev/null || true
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap finish EXIT

# A display of our own from :90 up, never one a person may be using.
for n in $(seq 90 140); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 1 100); do
        [ -e "/tmp/.X11-unix/X$n" ] && break
        kill -0 "$xvfb" 2>/dev/null || break
        sleep 0.05
    done
    if [ -e "/tmp/.X11-unix/X$n" ] && kill -0 "$xvfb" 2>/dev/null; then
        pids+=("$xvfb")
        export DISPLAY=":$n"
        break
    fi
    wait "$xvfb" 2>/dev/null || true
done
[ -n "${DISPLAY-}" ] && [ "${DISPLAY}" != "${DISPLAY#:}" ] || { echo "no free display" >&2; exit 1; }
openbox >"$work/openbox.log" 2>&1 &
pids+=("$!")
for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
done

. bench/printserver.sh
if ! start_print_server "$work/cups"; then
    pids+=("$server")
    exit 1
fi
pids+=("$server")
export QT_QPA_PLATFORM=xcb
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
lpadmin -d Sheets

echo "Printing under load: Xvfb $DISPLAY, $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
/usr/bin/python3 - build/bench-release/bench/luminado_bench "$server" "${1:-3}" "$work" <<'PY'
import os, queue, signal, statistics, subprocess, sys, threading, time

program, server, runs, work = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
QUESTIONS = 8

def now():
    return time.monotonic_ns()  # CLOCK_MONOTONIC, the child's clock too

class Child:
    """The benchmark's printing child, its lines read as they come."""
    def __init__(self, *mode):
        self.p = subprocess.Popen([program, "--child", "printing", *mode], stdout=subprocess.PIPE,
                                  stderr=open(os.path.join(work, "child.err"), "a"), text=True)
        self.lines = queue.Queue()
        self.seen = []
        threading.Thread(target=self._read, daemon=True).start()
    def _read(self):
        for line in self.p.stdout:
            self.lines.put(line.split(None, 2))
        self.lines.put(None)
    def wait_for(self, name, timeout=60):
        end = time.monotonic() + timeout
        while True:
            try:
                l = self.lines.get(timeout=max(0.01, end - time.monotonic()))
            except queue.Empty:
                return None
            if l is None:
                return None
            self.seen.append(l)
            if l[0] == name:
                return l
    def end(self, timeout=30):
        try:
            self.p.wait(timeout)
        except subprocess.TimeoutExpired:
            backtrace(self.p.pid, "end")
            self.p.kill()
            self.p.wait()
        while self.wait_for("") is not None:  # what is left of its lines
            pass

def backtrace(pid, why):
    """Where the window's thread waits, for the report."""
    path = os.path.join(os.getcwd(), f"build/bench-release/printing-{why}-{pid}.bt")
    with open(path, "w") as f:
        subprocess.run(["gdb", "-p", str(pid), "-batch", "-ex", "thread apply all bt"],
                       stdout=f, stderr=subprocess.DEVNULL)
    print(f"(backtrace of the waiting program: {path})")

def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)

def questions(seen):
    """The times each new question number reached the display: the number's box changes once a
    question, as the question begins."""
    started = next(int(l[1]) for l in seen if l[0] == "started")
    return [int(l[1]) for l in seen if l[0] == "changed" and int(l[1]) > started]

def periods_after(seen, mark):
    t = questions(seen)
    return [(b - a) / 1e6 for a, b in zip(t, t[1:]) if b > mark]

def said(seen, text, after):
    for l in seen:
        if l[0] == "said" and text in l[2] and int(l[1]) >= after:
            return (int(l[1]) - after) / 1e6
    return None

def drill(case):
    stopped = case == "stopped"
    if stopped:
        os.kill(server, signal.SIGSTOP)
    c = Child("drill", str(QUESTIONS))
    c.wait_for("started")
    first = c.wait_for("changed")  # the first question on the board
    time.sleep(0.5)
    mark = now()
    note = None
    if case != "answering":
        xdotool("key", "ctrl+p")
    if case == "pressed":
        l = c.wait_for("print_enabled")
        x, y = l[2].split()
        xdotool("mousemove", x, y)
        os.kill(server, signal.SIGSTOP)
        stopped = True
        time.sleep(0.2)
        mark = now()
        xdotool("click", "1")
    stalled = None
    if c.wait_for("drill_end", timeout=QUESTIONS * 4 + 60) is None:
        # A question held far past its period: where the window's thread waits, for the report.
        backtrace(c.p.pid, "drill")
        t = questions(c.seen)
        stalled = (now() - t[-1]) / 1e6 if t else None
        c.p.kill()
    if stopped:
        os.kill(server, signal.SIGCONT)
    c.end()
    if case != "answering":
        note = said(c.seen, "プリンターが応答しません", mark)
    return periods_after(c.seen, mark), note, stalled

def quit(how):
    os.kill(server, signal.SIGSTOP)
    c = Child("idle")
    x, y = c.wait_for("quit_button")[2].split()
    time.sleep(0.3)
    xdotool("key", "ctrl+p")
    if c.wait_for("dialog", timeout=10) is None:
        # The window's thread waits on the server: where, for the report, and no quit to time.
        backtrace(c.p.pid, "dialog")
        c.p.kill()
        c.end()
        os.kill(server, signal.SIGCONT)
        return None, "dialog not shown within 10 s"
    if how == "click":
        xdotool("mousemove", x, y)
    time.sleep(0.5)  # the dialog is asking the stopped server for its printers
    gone = []
    waiter = threading.Thread(target=lambda: (c.p.wait(), gone.append(now())))
    waiter.start()
    xdotool("click", "1") if how == "click" else xdotool("key", "ctrl+q")
    waiter.join(2)
    if not gone:
        backtrace(c.p.pid, "quit")
    c.end()
    waiter.join()
    os.kill(server, signal.SIGCONT)
    l = next((l for l in c.seen if l[0] == "input"), None)
    return (gone[0] - int(l[1])) / 1e6 if l else None, c.p.returncode

def jobs_listed():
    out = subprocess.run(["lpstat", "-W", "all", "-o", "Sheets"], capture_output=True,
                         text=True).stdout
    return sum(1 for l in out.splitlines() if l.strip())

def submit(count):
    c = Child("submit", str(count))
    c.wait_for("ready")
    time.sleep(0.3)
    xdotool("key", "ctrl+p")
    queued, answered, shown = [], [], []
    for _ in range(count):
        before = jobs_listed()
        p = c.wait_for("press")
        d = c.wait_for("print_dialog")
        l = c.wait_for("accept")
        if l is None:
            break
        shown.append((int(d[1]) - int(p[1])) / 1e6)
        at = int(l[1])
        while jobs_listed() <= before:
            pass
        queued.append((now() - at) / 1e6)
        s = c.wait_for("sent")
        if s is None:
            break
        answered.append((int(s[1]) - at) / 1e6)
    c.end()
    return queued, answered, shown

def ms(xs):
    return f"{statistics.median(xs):.1f} ms" if xs else "none"

def mx(xs):
    return f"{max(xs):.1f} ms" if xs else "none"

lpstat_alone = []
for _ in range(10):
    t = now(); jobs_listed(); lpstat_alone.append((now() - t) / 1e6)

rows = []
for run in range(1, runs + 1):
    cases = {case: drill(case) for case in ("answering", "stopped", "pressed")}
    quits = {how: [quit(how) for _ in range(3)] for how in ("click", "ctrl+q")}
    queued, answered, shown = submit(5)
    load = open("/proc/loadavg").read().split()[0]
    base = cases["answering"][0]
    print(f"\nRun {run} (load average {load} after it)\n")
    print("| drill at pace 1.0, answers on | periods | median | max | median − answering | max − answering median | dialog said 「プリンターが応答しません」 after |")
    print("|---|---|---|---|---|---|---|")
    for case, label in (("answering", "server answering"),
                        ("stopped", "server stopped throughout, Ctrl+P during the drill"),
                        ("pressed", "dialog open, server stopped, 印刷… clicked")):
        p, note, stalled = cases[case]
        d = (f"{statistics.median(p) - statistics.median(base):+.1f} ms" if p and base else "")
        dm = (f"{max(p) - statistics.median(base):+.1f} ms" if p and base else "")
        if stalled is not None:
            note = f"drill held: its last question had been on the board {stalled:.0f} ms when it was ended"
        print(f"| {label} | {len(p)} | {ms(p)} | {mx(p)} | {d if case != 'answering' else ''} | {dm if case != 'answering' else ''} | {'' if case == 'answering' else (note if isinstance(note, str) else f'{note:.0f} ms' if note is not None else 'not said')} |")
    print("\n| quit, dialog open, server stopped | input in the program to its exit, 3 launches | exit status |")
    print("|---|---|---|")
    for how, label in (("click", "終了 clicked"), ("ctrl+q", "Ctrl+Q in the dialog")):
        gone = ", ".join(f"{g:.1f} ms" if g is not None else rc if isinstance(rc, str) else "input not seen"
                         for g, rc in quits[how])
        print(f"| {label} | {gone} | {', '.join(str(rc) for _, rc in quits[how])} |")
    print("\n| print | jobs | median | max |\n|---|---|---|---|")
    print(f"| 印刷… clicked to Qt's print dialog shown | {len(shown)} | {ms(shown)} | {mx(shown)} |")
    print(f"| Qt's print dialog accepted (印刷) to the job in `lpstat -W all -o` | {len(queued)} | {ms(queued)} | {mx(queued)} |")
    print(f"| Qt's print dialog accepted to 「…を送りました」 in the dialog | {len(answered)} | {ms(answered)} | {mx(answered)} |")
    print(f"| `lpstat -W all -o` alone, one run (included above) | 10 | {ms(lpstat_alone)} | {mx(lpstat_alone)} |")
PY
echo
echo "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
