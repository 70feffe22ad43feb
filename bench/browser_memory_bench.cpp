// The memory of all the program's processes (the program and the web engine's helper
// processes) with DownloadWindow open on a small page, and after it is closed; on X11
// with a window manager, as users run it. RSS counts every shared page again in each
// process that maps it; PSS divides it among them.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/child_program.h"
#include "bench/process_memory.h"
#include "bench/virtual_screen.h"
#include "tests/support/loopback_server.h"

namespace {

using test_support::LoopbackServer;
using test_support::Reply;
using test_support::Request;

constexpr const char* page = "<!DOCTYPE html><html><body><p>视频</p></body></html>";

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void download_window_memory(benchmark::State& state, const std::string& display) {
  LoopbackServer server(
      [](const Request&) { return Reply{test_support::http_response(200, page)}; });
  std::vector<std::string> environment{"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display};
  // The engine's sandbox cannot run as root; everywhere else it stays on.
  if (geteuid() == 0) environment.emplace_back("QTWEBENGINE_DISABLE_SANDBOX=1");
  std::map<std::string, std::vector<double>> samples;
  for (auto _ : state) {
    for (int round = 0; round < 3; ++round) {
      ChildProgram probe(beside_this_program("download_window_probe"), {server.url("/page.htm")},
                         environment);
      if (probe.next_report().what != "open") {
        state.SkipWithError("the download window did not open");
        return;
      }
      const ProcessMemory open = memory_of(probe.pid(), true);
      probe.say("close");
      if (probe.next_report().what != "closed") {
        state.SkipWithError("the download window did not close");
        return;
      }
      const ProcessMemory closed = memory_of(probe.pid(), true);
      samples["open_RSS_MiB"].push_back(open.resident_mib);
      samples["open_PSS_MiB"].push_back(open.proportional_mib);
      samples["open_processes"].push_back(open.processes);
      samples["closed_RSS_MiB"].push_back(closed.resident_mib);
      samples["closed_PSS_MiB"].push_back(closed.proportional_mib);
      samples["closed_processes"].push_back(closed.processes);
    }
  }
  for (const auto& [name, values] : samples) state.counters[name] = median(values);
}

}  // namespace

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);  // a probe that has gone shows in its next report
  benchmark::Initialize(&argc, argv);
  const VirtualScreen screen;
  if (screen.display().empty()) {
    std::printf("DownloadWindowMemory/x11: skipped, Xvfb or openbox is missing or did not start\n");
    return 0;
  }
  benchmark::RegisterBenchmark("DownloadWindowMemory/x11", download_window_memory, screen.display())
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
