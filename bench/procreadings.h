// What the benchmark reads of a process from the kernel: its CPU time, its memory, the load.
#pragma once

#include <sys/types.h>

// Two readings of this process's CPU time, all threads, in seconds. The /proc one is the
// table's figure but moves in whole clock ticks (10 ms); the clock's is to the nanosecond.
double procStatCpuSeconds(); // utime + stime from /proc/self/stat
double cpuClockSeconds();    // CLOCK_PROCESS_CPUTIME_ID

// This process's resident bytes (/proc/self/statm), and those of them not backed by a file or
// shared memory.
long long residentBytes();
long long anonymousBytes();
// Bytes handed out by malloc and not yet freed: growth here, unlike in RSS, is not page noise.
long long heapInUse();

// The peak resident set (VmHWM) of another process, in KiB; -1 when it cannot be read.
long long peakResidentKiB(pid_t pid);

// The machine's load average over the last minute; -1 when it cannot be read.
double loadAverage();
