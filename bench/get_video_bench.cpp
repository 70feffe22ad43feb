// One get-video (fetch, two cuts, the address) of a 1 MB product page from a loopback
// server, next to the curl command-line tool fetching the same page from the same
// server in the same run (the goal: at most 1.1 times its time). The tool pays for
// starting a process, so its start alone is measured too, and so is the same fetch on a
// bare libcurl handle in this process; the ratios are printed after the runs.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "lookup/video_lookup.h"
#include "tests/support/loopback_server.h"

extern char** environ;

namespace {

constexpr std::size_t page_size = 1 << 20;
constexpr const char* page_path = "/item.htm?id=634219087722";

// 1 MB of markup with the two fields near its end, so both cuts scan the whole page.
const std::string& page_response() {
  static const std::string response = [] {
    const std::string fields =
        R"({"imgVedioID":"283746512876","userId":"2201234567","sellerId":"57301234"})";
    std::string page;
    while (page.size() + fields.size() < page_size)
      page += R"(<li class="tb-selected"><a href="//item.taobao.com/item.htm?id=634219087722">)";
    page.resize(page_size - fields.size());
    page += fields;
    return test_support::http_response(200, page);
  }();
  return response;
}

test_support::LoopbackServer& server() {
  static test_support::LoopbackServer instance(
      [](const test_support::Request&) { return test_support::Reply{page_response()}; });
  return instance;
}

// Runs a command with its output thrown away; its exit code, or -1 when it cannot run.
int run_quietly(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

void BM_look_up_video(benchmark::State& state) {
  const std::string url = server().url(page_path);
  for (auto _ : state) {
    lookup::VideoLookup found = lookup::look_up_video(url);
    if (found.video_id != "283746512876") state.SkipWithError("the page was not read whole");
    benchmark::DoNotOptimize(found);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page_size));
}
BENCHMARK(BM_look_up_video)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_curl_command_line(benchmark::State& state) {
  const std::vector<std::string> command{"curl", "-s",        "-0",
                                         "-o",   "/dev/null", server().url(page_path)};
  for (auto _ : state)
    if (run_quietly(command) != 0) state.SkipWithError("the curl tool did not fetch the page");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page_size));
}
BENCHMARK(BM_curl_command_line)->UseRealTime()->Unit(benchmark::kMillisecond);

// What the tool spends before any request: its process start.
void BM_curl_command_line_start(benchmark::State& state) {
  const std::vector<std::string> command{"curl", "--version"};
  for (auto _ : state)
    if (run_quietly(command) != 0) state.SkipWithError("the curl tool did not start");
}
BENCHMARK(BM_curl_command_line_start)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same fetch on a bare libcurl handle in this process, into room reserved for the
// whole page: what any libcurl-based fetch costs, without the page request's options
// and the cuts.
void BM_bare_libcurl_fetch(benchmark::State& state) {
  const std::string url = server().url(page_path);
  for (auto _ : state) {
    std::string body;
    body.reserve(page_size);
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION,
        +[](char* data, std::size_t size, std::size_t count, void* user) {
          static_cast<std::string*>(user)->append(data, size * count);
          return size * count;
        });
    const CURLcode result = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    if (result != CURLE_OK || body.size() != page_size)
      state.SkipWithError("libcurl did not fetch the page");
    benchmark::DoNotOptimize(body);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page_size));
}
BENCHMARK(BM_bare_libcurl_fetch)->UseRealTime()->Unit(benchmark::kMillisecond);

// Prints the runs as usual and keeps each benchmark's real time for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && !run.error_occurred)
        times_[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }

  void print_ratios() const {
    const auto get_video = times_.find("BM_look_up_video");
    const auto tool = times_.find("BM_curl_command_line");
    const auto start = times_.find("BM_curl_command_line_start");
    const auto bare = times_.find("BM_bare_libcurl_fetch");
    if (get_video == times_.end() || tool == times_.end()) return;
    std::printf("get-video / curl tool: %.2fx (goal: at most 1.10x)\n",
                get_video->second / tool->second);
    if (start != times_.end() && tool->second > start->second)
      std::printf("get-video / curl tool less its process start: %.2fx\n",
                  get_video->second / (tool->second - start->second));
    if (bare != times_.end())
      std::printf("get-video / bare libcurl fetch in process: %.2fx\n",
                  get_video->second / bare->second);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratios();
  benchmark::Shutdown();
  return 0;
}
