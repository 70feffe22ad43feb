// Peak memory of fetching a 256 MB page, sent with a Content-Length and sent as an
// HTTP/1.0 server sends a dynamic page, ended by closing the connection: the goal is at
// most 1.25 times the body above the process's baseline for both. Each fetch runs in a
// child process whose peak resident size is read before and after; the server stays in
// this process, so its buffers do not count.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

#include "lookup/video_lookup.h"
#include "platform/http/http_client.h"
#include "tests/support/loopback_server.h"

namespace {

constexpr std::size_t body_size = std::size_t{256} << 20;

std::string big_body() {
  std::string body(body_size, 'x');
  const std::string fields = R"({"imgVedioID":"283746512876","userId":"2201234567","a":""})";
  body.replace(body.size() - fields.size(), fields.size(), fields);
  return body;
}

// How the server says where the body ends.
enum class BodyEnd { length, close };

const std::string& big_response(BodyEnd end) {
  static const std::string with_length = test_support::http_response(200, big_body());
  static const std::string until_close = "HTTP/1.0 200 OK\r\n\r\n" + big_body();
  return end == BodyEnd::length ? with_length : until_close;
}

test_support::LoopbackServer& server() {
  static test_support::LoopbackServer instance([](const test_support::Request& request) {
    const bool until_close = request.request_line.starts_with("GET /until-close ");
    return test_support::Reply{big_response(until_close ? BodyEnd::close : BodyEnd::length)};
  });
  return instance;
}

// The page is made here, before any child forks, so that no child waits for it.
std::string page_url(BodyEnd end) {
  big_response(end);
  return server().url(end == BodyEnd::length ? "/with-length" : "/until-close");
}

// The peak resident size in bytes; with `reset`, the peak is first brought down to the
// present size.
long peak_resident_bytes(bool reset) {
  if (reset) std::ofstream("/proc/self/clear_refs") << "5";
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6)) * 1024;
  return -1;
}

// Runs `fetch` in a child; the growth of its peak resident size in bytes, or -1 when
// the fetch did not get the whole page or the peak cannot be read.
long peak_growth_in_child(const std::function<bool()>& fetch) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_ends[0]);
    const long baseline = peak_resident_bytes(true);
    const bool whole = fetch();
    const long growth = baseline < 0 || !whole ? -1 : peak_resident_bytes(false) - baseline;
    const bool written = ::write(pipe_ends[1], &growth, sizeof growth) == sizeof growth;
    ::_exit(written ? 0 : 1);
  }
  ::close(pipe_ends[1]);
  long growth = -1;
  if (child < 0 || ::read(pipe_ends[0], &growth, sizeof growth) != sizeof growth) growth = -1;
  ::close(pipe_ends[0]);
  int status = 0;
  if (child > 0) ::waitpid(child, &status, 0);
  return growth;
}

void measure(benchmark::State& state, const std::function<bool()>& fetch) {
  long growth = -1;
  for (auto _ : state) growth = peak_growth_in_child(fetch);
  if (growth < 0) {
    state.SkipWithError("the child did not get the whole page or could not read its peak");
    return;
  }
  state.counters["body_MiB"] = static_cast<double>(body_size) / (1 << 20);
  state.counters["peak_above_baseline_MiB"] = static_cast<double>(growth) / (1 << 20);
  state.counters["peak_per_body"] = static_cast<double>(growth) / static_cast<double>(body_size);
}

void BM_peak_memory_http_read(benchmark::State& state, BodyEnd end) {
  const std::string url = page_url(end);
  measure(state, [&] {
    platform::ByteSet body = platform::http_read(url);
    benchmark::DoNotOptimize(body);
    return body.size() == body_size;
  });
}

void BM_peak_memory_look_up_video(benchmark::State& state, BodyEnd end) {
  const std::string url = page_url(end);
  measure(state, [&] {
    lookup::VideoLookup found = lookup::look_up_video(url);
    benchmark::DoNotOptimize(found);
    return found.video_id == "283746512876";
  });
}

void one_run_each(benchmark::internal::Benchmark* benchmark) {
  benchmark->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(BM_peak_memory_http_read, with_length, BodyEnd::length)->Apply(one_run_each);
BENCHMARK_CAPTURE(BM_peak_memory_http_read, until_close, BodyEnd::close)->Apply(one_run_each);
BENCHMARK_CAPTURE(BM_peak_memory_look_up_video, with_length, BodyEnd::length)->Apply(one_run_each);
BENCHMARK_CAPTURE(BM_peak_memory_look_up_video, until_close, BodyEnd::close)->Apply(one_run_each);

}  // namespace

BENCHMARK_MAIN();
