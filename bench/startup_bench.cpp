// Start-up time: from starting the process to MainWindow shown and focused, beside a bare
// Qt program that opens one empty window, both on the offscreen platform. The goal is at
// most 1.2 times the bare program's time: the web engine must not load before the
// download window first opens.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::filesystem::path beside_this_program(const char* name) {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

// Seconds from spawning the program until it reports, on its standard output, the moment
// (on the steady clock) its window was ready; -1 on failure. The time the program then
// takes to end does not count.
double run_once(const std::filesystem::path& program, const char* argument = nullptr) {
  const std::string path = program.string();
  char* const arguments[] = {const_cast<char*>(path.c_str()), const_cast<char*>(argument), nullptr};
  int report[2];
  if (pipe(report) != 0) return -1;
  // The programs' chatter would drown the results.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, report[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, report[0]);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, path.c_str(), &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(report[1]);
  std::string said;
  char buffer[64];
  for (ssize_t got; (got = read(report[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, static_cast<std::size_t>(got));
  close(report[0]);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || said.empty()) return -1;
  const std::chrono::steady_clock::time_point ready{
      std::chrono::steady_clock::duration{std::stoll(said)}};
  return std::chrono::duration<double>(ready - start).count();
}

void time_start_up(benchmark::State& state, const char* program, const char* argument) {
  const auto path = beside_this_program(program);
  for (auto _ : state) {
    const double seconds = run_once(path, argument);
    if (seconds < 0) {
      state.SkipWithError("the program did not start up");
      return;
    }
    state.SetIterationTime(seconds);
  }
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The programs in turns, so that all see the same machine; the ratio of the medians.
void BM_StartUpRatio(benchmark::State& state) {
  const auto probe = beside_this_program("velvora_startup_probe");
  const auto bare = beside_this_program("bare_qt_window");
  std::vector<double> velvora_times, bare_times, caption_times;
  for (auto _ : state) {
    for (int round = 0; round < 15; ++round) {
      bare_times.push_back(run_once(bare));
      caption_times.push_back(run_once(bare, "caption"));
      velvora_times.push_back(run_once(probe));
      if (bare_times.back() < 0 || caption_times.back() < 0 || velvora_times.back() < 0) {
        state.SkipWithError("a program did not start up");
        return;
      }
    }
  }
  state.counters["velvora_ms"] = median(velvora_times) * 1e3;
  state.counters["bare_qt_ms"] = median(bare_times) * 1e3;
  state.counters["bare_caption_ms"] = median(caption_times) * 1e3;
  state.counters["ratio"] = median(velvora_times) / median(bare_times);
}

}  // namespace

BENCHMARK_CAPTURE(time_start_up, velvora, "velvora_startup_probe", nullptr)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(time_start_up, bare_qt_window, "bare_qt_window", nullptr)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(time_start_up, bare_qt_window_with_caption, "bare_qt_window", "caption")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StartUpRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
