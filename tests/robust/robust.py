#!/usr/bin/python3
"""The real program on a hostile desktop: a sound server that stalls, dies and comes back, a
window destroyed by another client, signals, and texts in the pace and count boxes; sessions with
no runtime directory or bus, a read-only HOME and an 8-bit display, where it must leave nothing
behind, start nothing, and say one line at most.

Each case starts the program under an X server of its own with a private PulseAudio (both
stopped by PID), drives it with xdotool and waits for what must happen: the exit, or the cue's
stream on the server. No case asserts a duration; each waits for its event within a bound
generous enough for a loaded machine.

Usage: robust.py LUMINADO
"""

import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sound"))
from cues import Server, stop_by_pid, wait_for  # noqa: E402

from Xlib import X, display as xdisplay, protocol  # noqa: E402

TITLE = "比例と反比例　by Mirabo"
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)


class Screen:
    """Xvfb on a display it picks itself (-noreset as in tests/xvfb.sh)."""

    def __init__(self, root, size="1280x1024x24"):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", size, "-nolisten",
             "tcp", "-noreset"], pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
        os.close(read)
        self.name = ":" + number.decode().strip()

    def stop(self):
        stop_by_pid(self.process)


class Program:
    """The program as a user starts it, with its own empty HOME."""

    def __init__(self, luminado, screen, server, root, name, wrap=(), bus=True, changes=None,
                 home=None):
        self.home = home or os.path.join(root, "home-" + name)
        os.makedirs(self.home, exist_ok=True)
        self.env = dict(os.environ, DISPLAY=screen.name, HOME=self.home,
                        QT_QPA_PLATFORM="xcb")
        for var in ("WAYLAND_DISPLAY", "PULSE_PROP", "PULSE_COOKIE"):
            self.env.pop(var, None)
        if not bus:
            # No session bus at all, as outside a desktop session.
            self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        if server:
            self.env.update(XDG_RUNTIME_DIR=server.runtime, PULSE_SERVER=server.env["PULSE_SERVER"])
        else:
            self.env["PULSE_SERVER"] = "unix:" + os.path.join(root, "no-server")
        for var, value in (changes or {}).items():
            if value is None:
                self.env.pop(var, None)
            else:
                self.env[var] = value
        self.log = open(os.path.join(root, name + ".log"), "w")
        self.process = subprocess.Popen([*wrap, luminado], env=self.env, stdout=self.log,
                                        stderr=subprocess.STDOUT)
        self.window = None
        found = wait_for(self.find_window, 20, 0.1)
        if not found:
            raise RuntimeError("no window; see " + self.log.name)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True)

    def find_window(self):
        out = self.xdotool("search", "--onlyvisible", "--name", "^%s$" % TITLE).stdout.split()
        if out:
            self.window = out[0]
        return bool(out)

    def click(self, x, y):
        self.xdotool("mousemove", "--window", self.window, str(x), str(y), "click", "1")

    def start(self):
        self.click(808, 536)  # スタート

    def quit(self):
        self.click(1044, 40)  # 終了

    def set_box(self, x, y, text):
        self.click(x, y)
        self.xdotool("key", "--window", self.window, "ctrl+a", "BackSpace")
        if text:
            self.xdotool("type", "--window", self.window, text)

    def ended(self, seconds=15):
        """Waits for the exit; how long it took is printed, for a person to read."""
        began = time.monotonic()
        gone = wait_for(lambda: self.process.poll() is not None, seconds, 0.005)
        if gone:
            print("     ended %.0f ms after it was asked to" % ((time.monotonic() - began) * 1000))
        return gone

    def stop(self):
        stop_by_pid(self.process)
        self.log.close()

    def said(self):
        """The lines that the program printed, once it has ended."""
        with open(self.log.name) as f:
            return f.read().splitlines()


def close_request(program):
    """The frame's close button: WM_DELETE_WINDOW, as a window manager sends it."""
    d = xdisplay.Display(program.env["DISPLAY"])
    window = d.create_resource_object("window", int(program.window))
    protocols = d.intern_atom("WM_PROTOCOLS")
    delete = d.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                         data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event, event_mask=0)
    # A round trip before closing: the server may drop the requests of a client that has hung
    # up before it read them, and the close request would be lost.
    d.sync()
    d.close()


def our_stream(server):
    return 'application.id = "luminado"' in server.pactl("list", "sink-inputs").stdout


def files_in(home):
    return [os.path.join(d, f) for d, _, fs in os.walk(home) for f in fs]


def case_cookie_and_stream(luminado, screen, root):
    server = Server(os.path.join(root, "s-cookie"))
    try:
        p = Program(luminado, screen, server, root, "cookie")
        try:
            check(wait_for(lambda: our_stream(server), 15), "the cue's stream is on the server")
            p.start()
            p.quit()
            check(p.ended(), "終了 ends the program")
            check(p.process.returncode == 0, "with status 0 (%s)" % p.process.returncode)
            check(files_in(p.home) == [], "nothing written in HOME: %s" % files_in(p.home))
        finally:
            p.stop()
        check(p.said() == [], "a plain run says nothing: %s" % p.said()[:3])
    finally:
        server.stop()


def case_stalled_server(luminado, screen, root, how, before_start=False):
    """The server frozen mid-drill, or before the program starts (it then never connects)."""
    tag = how + ("-before" if before_start else "")
    server = Server(os.path.join(root, "s-stall-" + tag))
    if before_start:
        os.kill(server.process.pid, signal.SIGSTOP)
    try:
        p = Program(luminado, screen, server, root, "stall-" + tag)
        try:
            if not before_start:
                check(wait_for(lambda: our_stream(server), 15), tag + ": the stream is up")
            p.set_box(1040, 525, "0.2")
            p.start()
            os.kill(server.process.pid, signal.SIGSTOP)
            try:
                # Cues asked for against a frozen server.
                wait_for(lambda: False, 1)
                if how == "quit":
                    p.quit()
                else:
                    close_request(p)
                check(p.ended(), tag + " ends the program while the sound server is frozen")
                check(p.process.returncode == 0,
                      tag + ": with status 0 (%s)" % p.process.returncode)
            finally:
                os.kill(server.process.pid, signal.SIGCONT)
        finally:
            p.stop()
    finally:
        server.stop()


def case_silent_screen_saver(luminado, screen, root):
    """A screen saver service that takes the hold and never answers: 終了 does not wait on it.
    The bound is far below the two seconds that the bus would wait for the answer."""
    here = os.path.dirname(os.path.abspath(__file__))
    service = subprocess.Popen(["/usr/bin/python3", os.path.join(here, "silentscreensaver.py")],
                               stdout=subprocess.PIPE, text=True)
    try:
        check(service.stdout.readline().strip() == "ready", "the silent service is up")
        p = Program(luminado, screen, None, root, "silent-saver")
        try:
            p.set_box(1040, 525, "0.2")
            p.start()
            check(service.stdout.readline().strip() == "Inhibit", "the hold was asked for")
            p.quit()
            check(p.ended(1.0), "終了 ends the program while the screen saver never answers")
            check(p.process.returncode == 0, "with status 0 (%s)" % p.process.returncode)
        finally:
            p.stop()
    finally:
        stop_by_pid(service)


def case_bus_in_runtime_directory(luminado, screen, root):
    """A session bus that only the runtime directory names, as a user's session bus is found
    without DBUS_SESSION_BUS_ADDRESS: the program uses it, and asks it for the screen saver's
    hold."""
    runtime = os.path.join(root, "runtime-bus")
    os.makedirs(runtime, mode=0o700)
    address = "unix:path=" + os.path.join(runtime, "bus")
    daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--address=" + address],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    service = None
    try:
        check(wait_for(lambda: os.path.exists(os.path.join(runtime, "bus")), 10),
              "the runtime directory's bus is up")
        here = os.path.dirname(os.path.abspath(__file__))
        service = subprocess.Popen(["/usr/bin/python3", os.path.join(here, "silentscreensaver.py")],
                                   stdout=subprocess.PIPE, text=True,
                                   env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=address))
        check(service.stdout.readline().strip() == "ready", "the service is on that bus")
        p = Program(luminado, screen, None, root, "runtime-bus", bus=False,
                    changes={"XDG_RUNTIME_DIR": runtime})
        try:
            p.set_box(1040, 525, "0.2")
            p.start()
            asked = select.select([service.stdout], [], [], 15)[0]
            check(bool(asked) and service.stdout.readline().strip() == "Inhibit",
                  "the hold was asked for on the runtime directory's bus")
            p.quit()
            check(p.ended(), "runtime directory's bus: 終了 ends the program")
        finally:
            p.stop()
    finally:
        if service:
            stop_by_pid(service)
        stop_by_pid(daemon)


def board_ink(program):
    """Pixels of the board's yellow and of the question number's blue in the window."""
    d = xdisplay.Display(program.env["DISPLAY"])
    try:
        window = d.create_resource_object("window", int(program.window))
        g = window.get_geometry()
        image = window.get_image(0, 0, g.width, g.height, X.ZPixmap, 0xFFFFFFFF)
    finally:
        d.close()
    pixels = image.data
    yellow = blue = 0
    for i in range(0, len(pixels) - 3, 4):
        b, gr, r = pixels[i], pixels[i + 1], pixels[i + 2]
        yellow += (r, gr, b) == (255, 255, 128)
        blue += (r, gr, b) == (0, 0, 255)
    return yellow, blue


def case_no_session_bus(luminado, screen, root):
    """Start-up with no session bus at all: the window shows its board, and 終了 exits 0."""
    p = Program(luminado, screen, None, root, "no-bus", bus=False)
    try:
        yellow, blue = 0, 0

        def drawn():
            nonlocal yellow, blue
            yellow, blue = board_ink(p)
            return yellow > 300000 and blue > 1000

        check(wait_for(drawn, 10, 0.2),
              "without a session bus the board is drawn (yellow %d, blue %d)" % (yellow, blue))
        p.start()
        wait_for(lambda: False, 0.5)
        p.quit()
        check(p.ended(), "without a session bus 終了 ends the program")
        check(p.process.returncode == 0, "with status 0 (%s)" % p.process.returncode)
    finally:
        p.stop()


# The one line of an undrawable display, in either of the program's languages.
UNDRAWABLE = (
    "luminado: the window cannot be drawn at this display's colour depth and stays blank",
    "luminado: この画面の色数では描けないため、ウィンドウは空白のままです")


def case_eight_bit_display(luminado, root):
    """A display of 256 colours, which Qt's raster engine cannot draw into: no crash, 終了 exits,
    and one line says why."""
    screen = Screen(root, "1280x1024x8")
    try:
        p = Program(luminado, screen, None, root, "depth8")
        try:
            p.set_box(1040, 525, "0.2")
            p.start()
            wait_for(lambda: False, 1.5)
            check(p.process.poll() is None, "on an 8-bit display the drill runs (%s)"
                  % p.process.returncode)
            # A window of its own, the worksheet dialog, typed into: its boxes' cursors too.
            p.xdotool("windowfocus", "--sync", p.window)
            p.xdotool("key", "ctrl+p")
            check(wait_for(lambda: p.xdotool("search", "--onlyvisible", "--name",
                                             "^プリントを作る$").stdout.strip() != "", 10),
                  "on an 8-bit display the worksheet dialog opens")
            p.xdotool("key", "Tab", "Tab", "3", "BackSpace")
            wait_for(lambda: False, 1)
            check(p.process.poll() is None, "on an 8-bit display the dialog takes keys (%s)"
                  % p.process.returncode)
            p.xdotool("key", "Escape")
            p.quit()
            check(p.ended(), "on an 8-bit display 終了 ends the program")
            check(p.process.returncode == 0, "with status 0 (%s)" % p.process.returncode)
        finally:
            p.stop()
        check(len(p.said()) == 1 and p.said()[0] in UNDRAWABLE,
              "on an 8-bit display one line says why the window is blank: %s" % p.said()[:3])
    finally:
        screen.stop()


def case_window_destroyed(luminado, screen, root):
    p = Program(luminado, screen, None, root, "destroyed")
    try:
        p.set_box(1040, 525, "0.5")
        p.start()
        wait_for(lambda: False, 0.5)
        p.xdotool("windowclose", p.window)
        check(p.ended(), "a window destroyed by another client ends the program")
        check(p.process.returncode == 0, "with status 0 (%s)" % p.process.returncode)
    finally:
        p.stop()


def case_server_restarted(luminado, screen, root):
    server = Server(os.path.join(root, "s-restart"))
    p = None
    try:
        p = Program(luminado, screen, server, root, "restart")
        check(wait_for(lambda: our_stream(server), 15), "restart: the stream is up")
        p.set_box(1040, 525, "0.2")
        p.set_box(1040, 565, "100000")
        p.start()
        server.process.kill()
        server.process.wait()
        wait_for(lambda: False, 1)
        check(p.process.poll() is None, "the program runs on without its sound server")
        # A new server on the same socket, as a restarted one is.
        shutil.rmtree(server.root)
        server = Server(server.root)
        began = time.monotonic()
        check(wait_for(lambda: our_stream(server), 20),
              "the cue's stream is on the new server")
        print("     %.0f ms after the new server answered" % ((time.monotonic() - began) * 1000))
        p.quit()
        check(p.ended(), "restart: 終了 ends the program")
    finally:
        if p:
            p.stop()
        server.stop()


# What a run may make outside itself, and why: fontconfig's cache for a face it has not seen, and
# the pseudo-files of /dev and /proc.
PLATFORMS_OWN = ("/dev/", "/proc/", "/sys/")
MAKES = ("mkdir", "mkdirat", "creat", "rename", "renameat", "renameat2", "link", "linkat",
         "symlink", "symlinkat", "chmod", "fchmodat", "chown", "fchownat", "lchown", "truncate",
         "utimensat")


def calls(trace):
    """strace's log as whole calls: a call that another thread cut in two is joined again."""
    pending = {}
    for line in open(trace, errors="replace"):
        pid, _, rest = line.rstrip("\n").partition(" ")
        rest = rest.strip()
        if rest.endswith("<unfinished ...>"):
            pending[pid] = rest[:-len("<unfinished ...>")]
        elif rest.startswith("<... ") and "resumed>" in rest:
            yield pending.pop(pid, "") + rest.split("resumed>", 1)[1]
        else:
            yield rest


def made(trace):
    """The paths that a traced run created, renamed, linked or changed, from strace's log. A path
    is where the call left it: a file made and then renamed onto another name counts as that
    name only, and a name relative to a directory's descriptor is joined to the directory that
    strace's -y shows."""
    paths = []
    for line in calls(trace):
        if " = -1 " in line or "(" not in line:
            continue
        call, _, args = line.partition("(")
        call = call.split()[-1]
        if not (call in MAKES or (call in ("open", "openat") and "O_CREAT" in line)):
            continue
        # Each path argument as it was named, joined to its directory where it is relative.
        named = []
        for m in re.finditer(r'(?:(?:\d+<([^>]*)>|AT_FDCWD), )?"([^"]*)"', args):
            directory, path = m.group(1), m.group(2)
            named.append(os.path.join(directory, path) if directory and not path.startswith("/")
                         else path)
        if not named:
            continue
        if call.startswith("rename") and len(named) > 1:
            # Moved: the old name no longer stands for anything made.
            paths = [p for p in paths if p != named[0]]
            paths.append(named[1])
        elif call.startswith(("link", "symlink")) and len(named) > 1:
            paths.append(named[1])
        else:
            paths.append(named[0])
    return [p for p in paths if not p.startswith(PLATFORMS_OWN) and "fontconfig" not in p]


def started(trace):
    """The programs that a traced run started, by name."""
    return [line.split('"')[1].rsplit("/", 1)[-1] for line in calls(trace)
            if line.startswith("execve(") and " = -1 " not in line]


def left_behind(trace, private):
    """What a run made that is still there, or that it made anywhere but its private runtime
    directory in the temporary folder, private (a prefix), if it had to make one."""
    return [p for p in made(trace) if os.path.lexists(p) or not (private and p.startswith(private))]


def case_nothing_made(luminado, screen, root, cookie):
    """A drill with the cue on a real server, traced: the program and the sound library it loads
    make no file or directory anywhere, with or without a cookie of the user's."""
    tag = "with a cookie" if cookie else "without a cookie"
    server = Server(os.path.join(root, "s-made-%d" % cookie))
    trace = os.path.join(root, "made-%d.strace" % cookie)
    home = os.path.join(root, "home-made-%d" % cookie)
    kept = None
    if cookie:
        os.makedirs(os.path.join(home, ".config", "pulse"))
        kept = os.path.join(home, ".config", "pulse", "cookie")
        with open(kept, "wb") as f:
            f.write(os.urandom(256))
        before = (open(kept, "rb").read(), os.stat(kept).st_mtime_ns)
    try:
        p = Program(luminado, screen, server, root, "made-%d" % cookie,
                    wrap=("strace", "-f", "-qq", "-y", "-o", trace, "-e", "trace=%file"))
        try:
            check(wait_for(lambda: our_stream(server), 15), tag + ": the stream is up")
            p.set_box(1040, 525, "0.2")
            p.set_box(1040, 565, "2")
            p.start()
            wait_for(lambda: False, 2)
            p.quit()
            check(p.ended(), tag + ": 終了 ends the program")
        finally:
            p.stop()
        check(made(trace) == [], tag + ": nothing made by the run: %s" % made(trace)[:5])
        check(started(trace) == ["luminado"], tag + ": nothing started: %s" % started(trace))
        if cookie:
            check(files_in(home) == [kept], tag + ": HOME holds only the cookie")
            check((open(kept, "rb").read(), os.stat(kept).st_mtime_ns) == before,
                  tag + ": the user's cookie is untouched")
        else:
            check(files_in(home) == [], tag + ": nothing in HOME: %s" % files_in(home))
    finally:
        server.stop()


def untraceable_leaks():
    """The sanitisers' options for a run under strace, where the leak checker cannot run."""
    return {"ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0"}


def private_temp(root, name, mode=0o700):
    """A temporary folder of the case's own, to see what a run leaves in it."""
    temp = os.path.join(root, "tmp-" + name)
    os.makedirs(temp)
    os.chmod(temp, mode)
    return temp


# Sessions that give the program less than a desktop does: (name, what the environment lacks or
# names). None of them may have the program or its libraries make a place of their own that
# outlives it, start a bus, or say anything.
LACKING = [
    ("no runtime directory and no session bus", {"XDG_RUNTIME_DIR": None}),
    ("a runtime directory that does not exist", {"XDG_RUNTIME_DIR": "GONE"}),
]


def case_lacking_session(luminado, screen, root, name, changes):
    tag = name
    key = "lack-%d" % [n for n, _ in LACKING].index(name)
    server = Server(os.path.join(root, "s-" + key))
    trace = os.path.join(root, key + ".strace")
    temp = private_temp(root, key)
    gone = os.path.join(root, "gone-" + key, "runtime")
    os.makedirs(os.path.dirname(gone))
    changes = {var: gone if value == "GONE" else value for var, value in changes.items()}
    try:
        p = Program(luminado, screen, server, root, key, bus=False,
                    changes={**changes, "TMPDIR": temp, **untraceable_leaks()},
                    wrap=("strace", "-f", "-qq", "-y", "-o", trace, "-e", "trace=%file,%process"))
        try:
            check(wait_for(lambda: our_stream(server), 15), tag + ": the cue's stream is up")
            p.set_box(1040, 525, "0.2")
            p.set_box(1040, 565, "2")
            p.start()
            wait_for(lambda: False, 2)
            p.quit()
            check(p.ended(), tag + ": 終了 ends the program")
            check(p.process.returncode == 0, tag + ": with status 0 (%s)" % p.process.returncode)
        finally:
            p.stop()
        left = left_behind(trace, os.path.join(temp, "luminado-"))
        check(left == [], tag + ": nothing made that outlives the run: %s" % left[:5])
        check(started(trace) == ["luminado"], tag + ": no bus started: %s" % started(trace))
        check(files_in(p.home) == [] and os.listdir(temp) == [],
              tag + ": HOME and the temporary folder are empty: %s %s"
              % (files_in(p.home), os.listdir(temp)))
        check(not os.path.lexists(gone), tag + ": no runtime directory made where it was named")
        check(p.said() == [], tag + ": nothing said: %s" % p.said()[:3])
    finally:
        server.stop()


def case_worksheet_lacking_session(luminado, root):
    """The worksheet command in the same sessions: its sheet, and nothing else."""
    for i, (name, changes) in enumerate(LACKING):
        tag = "--worksheet, " + name
        key = "sheet-lack-%d" % i
        trace = os.path.join(root, key + ".strace")
        temp = private_temp(root, key)
        home = os.path.join(root, "home-" + key)
        os.makedirs(home)
        gone = os.path.join(root, "gone-" + key, "runtime")
        os.makedirs(os.path.dirname(gone))
        sheet = os.path.join(root, key + ".pdf")
        env = dict(os.environ, HOME=home, TMPDIR=temp, **untraceable_leaks())
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        for var, value in changes.items():
            if value is None:
                env.pop(var, None)
            else:
                env[var] = gone if value == "GONE" else value
        r = subprocess.run(["strace", "-f", "-qq", "-y", "-o", trace, "-e",
                            "trace=%file,%process", luminado, "--worksheet", "formula-direct", "--count", "3", "-o",
                            sheet], env=env, capture_output=True, text=True, timeout=60)
        check(r.returncode == 0 and open(sheet, "rb").read(5) == b"%PDF-",
              tag + ": the sheet is written (status %d)" % r.returncode)
        check(r.stderr == "", tag + ": nothing said: %r" % r.stderr[:200])
        left = [p for p in left_behind(trace, os.path.join(temp, "luminado-")) if p != sheet]
        check(left == [], tag + ": nothing made but the sheet: %s" % left[:5])
        check(started(trace) == ["luminado"], tag + ": nothing started: %s" % started(trace))
        check(files_in(home) == [] and os.listdir(temp) == [] and not os.path.lexists(gone),
              tag + ": HOME, the temporary folder and the named runtime directory are empty")


def case_read_only_home(luminado, screen, root):
    """A HOME that the user cannot write, no runtime directory, and the sound server looked for
    where the user's own would be: the program runs, its cues go to the fallback, and it says one
    line at most. Run as an ordinary user (nobody), as root
    writes through any mode."""
    # The ordinary user passes through the case's folders to its own.
    os.chmod(root, 0o711)
    place = os.path.join(root, "read-only")
    os.makedirs(place)
    os.chmod(place, 0o755)
    home = os.path.join(place, "home")
    os.makedirs(home)
    os.chown(home, 65534, 65534)
    os.chmod(home, 0o555)
    temp = private_temp(place, "nobody", 0o1777)
    p = Program(luminado, screen, None, root, "read-only-home", bus=False, home=home,
                changes={"XDG_RUNTIME_DIR": None, "TMPDIR": temp, "PULSE_SERVER": None},
                wrap=("setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"))
    try:
        p.set_box(1040, 525, "0.2")
        p.set_box(1040, 565, "3")
        p.start()
        # Cues asked for, and the sound server looked for again, for some seconds.
        wait_for(lambda: False, 5)
        p.quit()
        check(p.ended(), "read-only HOME: 終了 ends the program")
        check(p.process.returncode == 0, "read-only HOME: with status 0 (%s)"
              % p.process.returncode)
    finally:
        p.stop()
    check(len(p.said()) <= 1, "read-only HOME: one line at most: %d, %s"
          % (len(p.said()), p.said()[:2]))
    check(os.listdir(temp) == [], "read-only HOME: the temporary folder is empty: %s"
          % os.listdir(temp))


SIGNALS = [("SIGTERM", signal.SIGTERM), ("SIGINT", signal.SIGINT), ("SIGHUP", signal.SIGHUP)]

# Texts of the pace and count boxes, typed as a person or a paste would: none may end or hang
# the program.
TEXTS = ["", "nan", "inf", "-inf", "1e309", "9" * 400, "-5", "１０", "0x10", "1,5", " 2 "]


def case_signals(luminado, screen, root):
    """Each signal ends the program; with no runtime directory of the session's, the program's
    own is gone after it, even after a SIGKILL."""
    for name, number in SIGNALS + [("SIGKILL", signal.SIGKILL)]:
        temp = private_temp(root, "signal-" + name)
        p = Program(luminado, screen, None, root, "signal-" + name,
                    changes={"XDG_RUNTIME_DIR": None, "TMPDIR": temp})
        try:
            p.start()
            os.kill(p.process.pid, number)
            check(p.ended(), name + " ends the program")
        finally:
            p.stop()
        check(wait_for(lambda: os.listdir(temp) == [], 5),
              name + ": the temporary folder is empty after: %s" % os.listdir(temp))


def case_texts(luminado, screen, root):
    p = Program(luminado, screen, None, root, "texts")
    try:
        for text in TEXTS:
            p.set_box(1040, 525, text)  # 問題が出る速さ
            p.set_box(1040, 565, text if text else "3")  # 出題数
            p.start()
            wait_for(lambda: False, 0.3)
            check(p.process.poll() is None, "the program runs on with %r typed" % text[:20])
            p.click(680, 568)  # 停止／再開
            p.click(680, 568)
        p.quit()
        check(p.ended(), "texts: 終了 ends the program")
        check(p.process.returncode == 0, "texts: with status 0 (%s)" % p.process.returncode)
    finally:
        p.stop()


def main():
    luminado = sys.argv[1]
    root = tempfile.mkdtemp(prefix="luminado-robust-")
    screen = Screen(root)
    try:
        case_cookie_and_stream(luminado, screen, root)
        case_nothing_made(luminado, screen, root, cookie=False)
        case_nothing_made(luminado, screen, root, cookie=True)
        for name, changes in LACKING:
            case_lacking_session(luminado, screen, root, name, changes)
        case_worksheet_lacking_session(luminado, root)
        case_read_only_home(luminado, screen, root)
        case_stalled_server(luminado, screen, root, "quit")
        case_stalled_server(luminado, screen, root, "close")
        case_stalled_server(luminado, screen, root, "quit", before_start=True)
        case_silent_screen_saver(luminado, screen, root)
        case_no_session_bus(luminado, screen, root)
        case_bus_in_runtime_directory(luminado, screen, root)
        case_eight_bit_display(luminado, root)
        case_window_destroyed(luminado, screen, root)
        case_server_restarted(luminado, screen, root)
        case_signals(luminado, screen, root)
        case_texts(luminado, screen, root)
    finally:
        screen.stop()
        if failures:
            print("logs kept in " + root)
        else:
            shutil.rmtree(root, ignore_errors=True)
    print("%d failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
