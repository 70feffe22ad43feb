#pragma once

#include <sys/types.h>

// The memory a process holds, in MiB: resident (RSS, every page it maps counted in full)
// and proportional (PSS, each shared page divided among the processes that share it).
// With `descendants`, summed over the process and every process below it.
struct ProcessMemory {
  double resident_mib = 0;
  double proportional_mib = 0;
  int processes = 0;
};

ProcessMemory memory_of(pid_t pid, bool descendants = false);
