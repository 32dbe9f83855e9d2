#!/usr/bin/python3
"""The cue through a real sound server.

Starts a private PulseAudio with one null sink, records the sink's monitor while the cuedrill
helper plays a marker cue and a drill of 2 questions at pace 0.3 (3 cues each), and checks the
recording against the helper's own log of cue requests (cuedrill --log): every cue arrived,
whole, at its pitch and in its order; then the same with the helper held up (stopped, as a
machine busy with other work holds it) for a while just after each drill cue is asked for, which
must make no cue sound in pieces; then with 音なし ticked, where only the marker sounds. Also
checks that the player's stream carries the program's names in the mixer.

How soon each cue sounds after it is asked for depends on how busy the machine is, so the test
only asks that each cue be nearer its own request than any other; with --onset it prints the
onsets as a table row for the benchmark instead of judging them.

Usage: cues.py [--onset] CUEDRILL
"""

import array
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

RATE = 48000
TONE_MS = 80.0     # the tone's length as the player makes it
TONE_HZ = 880.0
LENGTH_SLACK = 0.10  # a whole cue lasts the tone's length within this share
CUES_PER_QUESTION = 3
QUESTIONS = 2

# A sample counts as sound above this share of full scale (the tone peaks at 0.35, the stream
# is silent otherwise); cue edges are raised cosines, so the length measured at this level
# falls short of the whole tone by well under a millisecond at each end.
THRESHOLD = 0.02 * 32767
# Sound separated by less than this is one cue (a sine passes zero twice a period).
GAP_MS = 5.0
# The benchmark's target for a cue's onset against its request (--onset).
ONSET_TARGET_MS = 15.0
# How long the helper is held up after each drill cue: as long as a tone, so that a cue not yet
# wholly with the server when the helper stops is cut, and well within the pace, so that each
# cue still lies nearest its own request.
HOLD_MS = 80

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def bursts(samples):
    """(first, last) sample index of every run of sound in a recording."""
    gap = int(RATE * GAP_MS / 1000)
    found = []
    start = last = None
    for i, v in enumerate(samples):
        if abs(v) >= THRESHOLD:
            if start is None or i - last > gap:
                if start is not None:
                    found.append((start, last))
                start = i
            last = i
    if start is not None:
        found.append((start, last))
    return found


def pitch(samples, first, last):
    """The frequency of a burst from its rising zero crossings."""
    ups = [i for i in range(first + 1, last + 1) if samples[i - 1] < 0 <= samples[i]]
    if len(ups) < 2:
        return 0.0
    return (len(ups) - 1) * RATE / (ups[-1] - ups[0])


class Recording(threading.Thread):
    """Reads the recorder's output into a file as it comes, and keeps the earliest time on
    CLOCK_MONOTONIC at which the recording's first sample can have been rendered: a sample
    that reached this script at time t, n samples into the recording, means sample 0 was
    rendered at or before t - n / RATE, and the reads that came soonest bound it closest."""

    def __init__(self, pipe, path):
        super().__init__(daemon=True)
        self.pipe = pipe
        self.file = open(path, "wb")
        self.frames = 0
        self.start_us = None
        self.start()

    def run(self):
        size = 0
        while True:
            chunk = os.read(self.pipe.fileno(), 4096)
            now_us = time.monotonic_ns() // 1000
            if not chunk:
                break
            self.file.write(chunk)
            size += len(chunk)
            self.frames = size // 2
            bound = now_us - self.frames * 1e6 / RATE
            if self.start_us is None or bound < self.start_us:
                self.start_us = bound
        self.file.close()


def wait_for(predicate, seconds, step=0.05):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(step)
    return predicate()


class Server:
    """A private PulseAudio: its own runtime dir, home and socket, one null sink."""

    def __init__(self, root):
        self.root = root
        self.runtime = os.path.join(root, "runtime")
        self.home = os.path.join(root, "home")
        os.makedirs(self.runtime, mode=0o700)
        os.makedirs(self.home)
        self.socket = os.path.join(self.runtime, "native")
        config = os.path.join(root, "server.pa")
        with open(config, "w") as f:
            f.write("load-module module-null-sink sink_name=cues rate=%d channels=1\n" % RATE)
            f.write("load-module module-native-protocol-unix auth-anonymous=1 socket=%s\n"
                    % self.socket)
            f.write("set-default-sink cues\n")
        self.env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, HOME=self.home,
                        PULSE_SERVER="unix:" + self.socket,
                        PULSE_CLIENTCONFIG=os.devnull)
        self.env.pop("PULSE_PROP", None)
        self.log = open(os.path.join(root, "server.log"), "w")
        # -n: no default script, only ours. As root PulseAudio warns that it is meant for a
        # user session and runs on; --system=false keeps it out of system mode, and the private
        # runtime dir keeps it off any session's server.
        self.process = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--system=false", "--exit-idle-time=-1",
             "--use-pid-file=no", "--log-target=stderr",
             "-F", config],
            env=self.env, stdout=self.log, stderr=subprocess.STDOUT)
        if not wait_for(lambda: self.pactl("info").returncode == 0, 10):
            self.stop()
            raise RuntimeError("the sound server did not start; see " + self.log.name)

    def pactl(self, *args):
        return subprocess.run(["pactl", *args], env=self.env, capture_output=True, text=True)

    def sink_latency_us(self):
        for line in self.pactl("list", "sinks").stdout.splitlines():
            line = line.strip()
            if line.startswith("Latency:"):
                return int(line.split()[1])
        return None

    def stop(self):
        stop_by_pid(self.process)
        self.log.close()


def stop_by_pid(process):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class Holder(threading.Thread):
    """Stops the helper for HOLD_MS each time its log shows a drill cue asked for (the marker,
    the log's first line, is left alone), then lets it go on."""

    def __init__(self, process, log_path):
        super().__init__(daemon=True)
        self.process = process
        self.log_path = log_path
        self.held = 0
        self.start()

    def run(self):
        seen = 0
        while self.process.poll() is None:
            try:
                with open(self.log_path) as f:
                    lines = f.read().count("\n")
            except FileNotFoundError:
                lines = 0
            if lines > seen:
                if lines > 1:
                    self.process.send_signal(signal.SIGSTOP)
                    time.sleep(HOLD_MS / 1000.0)
                    self.process.send_signal(signal.SIGCONT)
                    self.held += 1
                seen = lines
            time.sleep(0.001)


def play_drill(server, cuedrill, root, mute, hold=False):
    """Runs the helper with the sink's monitor recorded, held up after each drill cue if hold;
    returns (log, samples, inputs, start_us)."""
    name = "mute" if mute else "held" if hold else "on"
    log_path = os.path.join(root, "cues-%s.log" % name)
    raw_path = os.path.join(root, "monitor-%s.raw" % name)
    recorder = subprocess.Popen(
        ["parec", "--raw", "--format=s16le", "--rate=%d" % RATE, "--channels=1",
         "--latency-msec=5", "-d", "cues.monitor"],
        env=server.env, stdout=subprocess.PIPE)
    reader = Recording(recorder.stdout, raw_path)
    try:
        # The monitor gives nothing until the recording stream is up.
        if not wait_for(lambda: reader.frames > 0, 10):
            raise RuntimeError("the monitor gave no data")
        env = dict(server.env)
        env.setdefault("QT_QPA_PLATFORM", "offscreen")
        helper = subprocess.Popen([cuedrill, "--log", log_path] + (["--mute"] if mute else []),
                                  env=env)
        holder = Holder(helper, log_path) if hold else None
        # The player's stream, as the mixer shows it, while the drill plays.
        inputs = ""
        if wait_for(lambda: "合図" in server.pactl("list", "sink-inputs").stdout, 10):
            inputs = server.pactl("list", "sink-inputs").stdout
        code = helper.wait(60)
        check(code == 0, "the drill helper ran to its end (exit %d)" % code)
        if holder:
            holder.join()
            check(holder.held == QUESTIONS * CUES_PER_QUESTION,
                  "the helper was held up after each drill cue: %d times" % holder.held)
        time.sleep(0.3)  # what the sink rendered last reaches the monitor
    finally:
        stop_by_pid(recorder)
        reader.join()
    log = []
    if os.path.exists(log_path):
        with open(log_path) as f:
            log = [int(line) for line in f if line.strip()]
    samples = array.array("h")
    with open(raw_path, "rb") as f:
        samples.frombytes(f.read())
    if sys.byteorder != "little":
        samples.byteswap()
    return log, samples, inputs, reader.start_us


def measure(name, log, samples, expected, start_us):
    """Checks the cues of one recording against the program's log of its requests; returns
    the marker's lateness and each drill cue's onset against the marker, in ms."""
    found = bursts(samples)
    check(len(log) == expected, "%s: %d cues asked for, %d expected" % (name, len(log), expected))
    check(len(found) == len(log),
          "%s: %d cues recorded for %d asked for" % (name, len(found), len(log)))
    if not found or len(found) != len(log):
        for first, last in found:
            print("     %s: sound at %.1f ms for %.1f ms" %
                  (name, first * 1000.0 / RATE, (last - first + 1) * 1000.0 / RATE))
        return None, []
    # The recording's clock is lined up with the program's by the first cue, the marker, which
    # the helper plays alone before the drill: the recording's sample index of its onset and
    # its requested time in the log name the same moment. The monitor renders the sink in real
    # time once its latency has settled, so from there a sample index is a time on the
    # program's clock. What every cue shares (the player's own buffer and the sink's latency,
    # some 15 ms by the player's design) cancels out; the onset is how late each drill cue
    # starts against when the program asked for it, compared with the marker.
    marker_sample, marker_us = found[0][0], log[0]
    # The marker's own lateness, from when the recording's samples reached this script: only
    # an upper bound (see Recording); it would show a player that holds its cues behind a long
    # buffer, which lining up on the marker cannot.
    marker_late_ms = (start_us + marker_sample * 1e6 / RATE - marker_us) / 1000.0
    print("     %s marker: at most %.1f ms after it was asked for" % (name, marker_late_ms))
    onsets = []
    for n, ((first, last), asked_us) in enumerate(zip(found, log)):
        length_ms = (last - first + 1) * 1000.0 / RATE
        hz = pitch(samples, first, last)
        at_us = marker_us + (first - marker_sample) * 1e6 / RATE
        late_ms = (at_us - asked_us) / 1000.0
        label = "marker" if n == 0 else "cue %d" % n
        print("     %s %s: at %.1f ms, length %.1f ms, %.0f Hz, onset %+.1f ms" %
              (name, label, first * 1000.0 / RATE, length_ms, hz, late_ms))
        check(abs(length_ms - TONE_MS) <= TONE_MS * LENGTH_SLACK,
              "%s %s is whole: %.1f ms" % (name, label, length_ms))
        check(abs(hz - TONE_HZ) <= TONE_HZ * 0.02, "%s %s is the tone: %.0f Hz" % (name, label, hz))
        # In its order: the request it lies nearest to is its own, however late it came.
        nearest = min(range(len(log)), key=lambda i: abs(at_us - log[i]))
        check(nearest == n, "%s %s sounds for its own request, not request %d" %
              (name, label, nearest))
        if n > 0:
            onsets.append(late_ms)
    return marker_late_ms, onsets


def onset_row(marker_late_ms, onsets):
    """The benchmark's row: the marker's bound and the drill cues' onsets against the marker."""
    ordered = sorted(onsets)
    median = ordered[len(ordered) // 2] if ordered else float("nan")
    worst = max(ordered, key=abs) if ordered else float("nan")
    met = "met" if abs(worst) <= ONSET_TARGET_MS else "over"
    return ("| cue onset against its request, %d cues (the marker at most %.1f ms late) | "
            "median %+.1f ms, worst %+.1f ms | ≤ %.0f ms | %s |"
            % (len(onsets), marker_late_ms, median, worst, ONSET_TARGET_MS, met))


def main():
    args = sys.argv[1:]
    onset = "--onset" in args
    args = [a for a in args if a != "--onset"]
    cuedrill = os.path.abspath(args[0])
    root = tempfile.mkdtemp(prefix="luminado-sound-")
    server = Server(root)
    quiet = None
    try:
        # An idle null sink renders up to seconds ahead of the clock, so the monitor would
        # give a cue long before its time. A silent stream asking for a small latency keeps the
        # sink rendering in small steps; the recording starts once the sink says so.
        quiet = subprocess.Popen(
            ["pacat", "--raw", "--format=s16le", "--rate=%d" % RATE, "--channels=1",
             "--latency-msec=10", "--playback", "/dev/zero"], env=server.env)
        settled = wait_for(lambda: (server.sink_latency_us() or 10**9) < 20000, 10)
        check(settled, "the sink's latency settled: %s us" % server.sink_latency_us())

        log, samples, inputs, start_us = play_drill(server, cuedrill, root, mute=False)
        check('application.name = "比例と反比例"' in inputs, "the mixer names the program")
        check('media.name = "合図"' in inputs, "the mixer names the stream")
        check('application.id = "luminado"' in inputs, "the stream carries the program's id")
        check('media.role = "event"' in inputs, "the stream is an event sound")
        marker_late_ms, onsets = measure("sound on", log, samples,
                                         1 + QUESTIONS * CUES_PER_QUESTION, start_us)
        if onset:
            if marker_late_ms is not None:
                print(onset_row(marker_late_ms, onsets))
        else:
            log, samples, _, start_us = play_drill(server, cuedrill, root, mute=False, hold=True)
            measure("held up", log, samples, 1 + QUESTIONS * CUES_PER_QUESTION, start_us)
            log, samples, _, start_us = play_drill(server, cuedrill, root, mute=True)
            measure("音なし", log, samples, 1, start_us)
    finally:
        if quiet:
            stop_by_pid(quiet)
        server.stop()
    if failures:
        print("%d checks failed; the recordings are in %s" % (len(failures), root))
        return 1
    shutil.rmtree(root)
    return 0


if __name__ == "__main__":
    sys.exit(main())
