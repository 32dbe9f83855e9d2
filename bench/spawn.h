// Starting and ending the processes the benchmark runs: the programs it times, its servers and
// its own children.
#pragma once

#include "environment.h"

#include <string>
#include <sys/types.h>
#include <vector>

// Starts a program with stdout and stderr sent where asked (-1 keeps ours); -1 if it cannot.
pid_t spawn(const std::vector<std::string> &args, const Environment &env, int out, int err);

// A server started with a pipe on which it names its address once it is ready: fdArgument in
// args stands for the pipe's descriptor, and reported is what the server wrote (empty after
// 15 s without a line).
pid_t spawnReporting(std::vector<std::string> args, const std::string &fdArgument,
                     const Environment &env, int devNull, std::string &reported);

// Ends a process that we started and reaps it; nothing for a pid of 0 or less.
void stop(pid_t pid);

void sleepMs(int ms);
