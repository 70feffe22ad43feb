#pragma once

#include <QCoreApplication>
#include <chrono>
#include <cstdio>

// Tells the start-up benchmark the moment the window was ready for input, on the steady
// clock that the benchmark reads too, and ends the program.
inline void report_ready_and_quit() {
  std::printf("%lld\n",
              static_cast<long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::fflush(stdout);
  QCoreApplication::quit();
}
