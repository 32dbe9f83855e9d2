#!/usr/bin/env bash
# The print queue against the tests' private print server (tests/print/cupsd.sh): the time from
# submit to the queue's answer and to the job as lpstat lists it, and the time to quit while a
# worker waits on a server that was stopped (SIGSTOP), and how soon such a server is reported as
# not answering. Usage: bench/printqueue.sh
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release -B build/bench-release -DLUMINADO_BENCH=ON >/dev/null
cmake --build build/bench-release --target luminado_bench_printqueue >/dev/null
program=build/bench-release/bench/luminado_bench_printqueue
work=$(mktemp -d)
server=
trap '[ -z "$server" ] || { kill -CONT "$server"; kill "$server"; wait "$server"; }; rm -rf "$work"' EXIT
. bench/printserver.sh
start_print_server "$work"
export QT_QPA_PLATFORM=offscreen
/usr/bin/python3 - "$program" "$server" <<'PY'
import os, signal, statistics, subprocess, sys, time

program, server = sys.argv[1], int(sys.argv[2])
lines = subprocess.run([program, "submit", "Sheets", "21"], check=True, capture_output=True,
                       text=True).stdout.split("\n")
runs = [tuple(map(float, l.split())) for l in lines if l.strip()][1:]  # the first warms up
answered = statistics.median(r[0] for r in runs)
listed = statistics.median(r[1] for r in runs)
print("| measure | median | max | |\n|---|---|---|---|")
print(f"| submit to the queue's answer (Sent) | {answered:.1f} ms | {max(r[0] for r in runs):.1f} ms | {len(runs)} jobs |")
print(f"| submit to the job in lpstat | {listed:.1f} ms | {max(r[1] for r in runs):.1f} ms | |")
os.kill(server, signal.SIGSTOP)
silent = [tuple(map(float, subprocess.run([program, "silent", "Sheets"], check=True,
                                          capture_output=True, text=True).stdout.split()))
          for _ in range(3)]
print(f"| stopped server: findPrinters to NoAnswer | {statistics.median(s[0] for s in silent):.1f} ms | {max(s[0] for s in silent):.1f} ms | about 2000 ms |")
print(f"| stopped server: submit to NoAnswer | {statistics.median(s[1] for s in silent):.1f} ms | {max(s[1] for s in silent):.1f} ms | about 2000 ms |")
quits = []
for _ in range(5):
    p = subprocess.Popen([program, "quit", "Sheets"], stdout=subprocess.PIPE, text=True)
    asked = int(p.stdout.readline().split()[1])
    if p.wait() != 0:
        sys.exit(f"the quit run ended with {p.returncode}")
    quits.append(time.time() * 1000 - asked)
os.kill(server, signal.SIGCONT)
print(f"| quit with workers held by a stopped server | {statistics.median(quits):.1f} ms | {max(quits):.1f} ms | target 200 ms |")
PY
