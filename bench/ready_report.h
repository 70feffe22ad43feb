#pragma once

#include <chrono>
#include <cstdio>

// Tells the benchmark that started this program that it got somewhere, on a line of its
// standard output: what happened, and when, on the steady clock that the benchmark reads
// too.
inline void report(const char* what) {
  std::printf("%s %lld\n", what,
              static_cast<long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::fflush(stdout);
}
