// Start-up: from starting the process to MainWindow shown, active and with the caret in
// its address box, and the memory it holds a second later, at rest; beside a plain Qt
// program that shows the same ten controls. Offscreen, as the tests run, and on X11 with
// a window manager, as users run it. The goal is at most 1.25 times the plain program,
// in time and in memory: neither the web engine nor OpenGL may load before the download
// window first opens.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench/child_program.h"
#include "bench/process_memory.h"
#include "bench/virtual_screen.h"

namespace {

using namespace std::chrono_literals;

struct StartUp {
  double seconds = -1;  // -1: it did not report ready
  double idle_mib = 0;  // resident, a second after it was ready
};

StartUp start_up(const std::filesystem::path& program,
                 const std::vector<std::string>& environment) {
  ChildProgram child(program, {}, environment);
  const ChildProgram::Report report = child.next_report();
  if (report.what != "ready") return {};
  std::this_thread::sleep_for(1s);
  return {std::chrono::duration<double>(report.when - child.started()).count(),
          memory_of(child.pid()).resident_mib};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The two programs in turns, so that both see the same machine; the medians and the
// ratios of the medians.
void compare(benchmark::State& state, const std::vector<std::string>& environment, int rounds) {
  const auto velvora = beside_this_program("velvora_startup_probe");
  const auto plain = beside_this_program("bare_qt_window");
  std::vector<double> velvora_ms, plain_ms, velvora_mib, plain_mib;
  for (auto _ : state) {
    for (int round = 0; round < rounds; ++round) {
      const StartUp plain_run = start_up(plain, environment);
      const StartUp velvora_run = start_up(velvora, environment);
      if (plain_run.seconds < 0 || velvora_run.seconds < 0) {
        state.SkipWithError("a program did not start up");
        return;
      }
      plain_ms.push_back(plain_run.seconds * 1e3);
      velvora_ms.push_back(velvora_run.seconds * 1e3);
      plain_mib.push_back(plain_run.idle_mib);
      velvora_mib.push_back(velvora_run.idle_mib);
    }
  }
  state.counters["velvora_ms"] = median(velvora_ms);
  state.counters["plain_ms"] = median(plain_ms);
  state.counters["time_ratio"] = median(velvora_ms) / median(plain_ms);
  state.counters["velvora_idle_MiB"] = median(velvora_mib);
  state.counters["plain_idle_MiB"] = median(plain_mib);
  state.counters["memory_ratio"] = median(velvora_mib) / median(plain_mib);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("StartUp/offscreen", compare,
                               std::vector<std::string>{"QT_QPA_PLATFORM=offscreen"}, 11)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  const VirtualScreen screen;
  if (screen.display().empty())
    std::printf("StartUp/x11: skipped, Xvfb or openbox is missing or did not start\n");
  else
    benchmark::RegisterBenchmark(
        "StartUp/x11", compare,
        std::vector<std::string>{"QT_QPA_PLATFORM=xcb", "DISPLAY=" + screen.display()}, 11)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
