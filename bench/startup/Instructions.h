#pragma once

// Instruction counts of a whole run under callgrind: the figure that the machine's load does
// not change, where times on a busy machine wander from run to run.

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// Whether valgrind can be run at all.
bool CallgrindInstalled();

// Starts Command through Start with callgrind in front of it, waits until its window has
// settled (Settled returns then) and it has run for Seconds in all, idle at the end, stops it
// with SIGINT and returns the instructions it executed, all threads together; none when
// callgrind wrote no count. The profile stays in OutFile for callgrind_annotate.
std::optional<long long> CountInstructions(const std::vector<std::string>& Command,
                                           const std::function<pid_t(const std::vector<std::string>&)>& Start,
                                           const std::function<void()>& Settled, const std::string& OutFile,
                                           int Seconds = 20);
