#!/usr/bin/env bash
# How long a worksheet takes: luminado --worksheet from the command's start to its exit, which
# follows the PDF's close, for 20 and 100 questions with answers, beside the bare process start
# of `luminado --version`. The window's start-up is the start-up row of the benchmark's table.
# Usage: bench/worksheet.sh [LUMINADO] (default: the release build of bench/run, built here).
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-}
if [ -z "$program" ]; then
    cmake --preset release -B build/bench-release -DLUMINADO_BENCH=ON >/dev/null
    cmake --build build/bench-release --target luminado >/dev/null
    program=build/bench-release/src/luminado
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 - "$program" "$work" <<'PY'
import os, statistics, subprocess, sys, time

program, work = sys.argv[1], sys.argv[2]
env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
runs = 21

def timed(args):
    times = []
    for i in range(runs + 2):
        start = time.perf_counter()
        subprocess.run([program] + args, env=env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if i >= 2:  # the first two warm the file cache
            times.append((time.perf_counter() - start) * 1000)
    times.sort()
    return statistics.median(times), times[len(times) // 10], times[-1 - len(times) // 10]

def sheet(count):
    return ["--worksheet", "yvalue-r-mixed", "--count", str(count), "--seed", "1",
            "-o", os.path.join(work, f"sheet-{count}.pdf")]

print()
print("| measure | median | 10-90 % | target |")
print("|---|---|---|---|")
floor = timed(["--version"])
print("| process start, `luminado --version` (no application, not the window's start-up) "
      "| %.1f ms | %.1f-%.1f ms | |" % floor)
for count, target in ((20, ""), (100, "well under 1 s")):
    m = timed(sheet(count))
    pages = subprocess.run(["pdfinfo", os.path.join(work, f"sheet-{count}.pdf")],
                           capture_output=True, text=True).stdout
    pages = next((l.split()[-1] for l in pages.splitlines() if l.startswith("Pages:")), "?")
    print(f"| worksheet, {count} questions with answers ({pages} pages A4), command to exit "
          f"| {m[0]:.1f} ms | {m[1]:.1f}-{m[2]:.1f} ms | {target} |")
print(f"\n{runs} runs each, no display (offscreen platform); the window's start-up is in the "
      "table above.")
PY
