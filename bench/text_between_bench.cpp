// text_between on large product pages, next to glibc memmem over the same bytes (the
// goal: at most 1.5 times its time) and next to the plain model walk (the goal: at
// least 50 times faster). The ratios are printed after the runs.

#include <benchmark/benchmark.h>
#include <string.h>  // memmem
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "lookup/text_between.h"
#include "tests/lookup/text_model.h"

namespace {

constexpr std::string_view before_marker = R"(imgVedioID":")";
constexpr std::string_view after_marker = R"(",")";
constexpr std::string_view expected_id = "283746512876";

// What a product page is made of: markup, script data with quoted members (some of
// them near misses of the marker) and Chinese text in code page 936.
constexpr std::string_view markup[] = {
    R"(<div class="tb-detail-hd"><h1 data-spm="1000983">)",
    R"(</h1></div><ul class="tb-thumb" id="J_UlThumb"><li class="tb-selected">)",
    R"(<a href="//item.taobao.com/item.htm?id=634219087722&amp;ns=1"><img src="//img.alicdn.com/imgextra/i4/2201234567/O1CN01x.jpg_60x60q90.jpg" /></a>)",
    R"({"skuId":"4412039871234","price":"59.00","stock":"213","imgUrl":"//img.alicdn.com/bao/uploaded/i1/O1CN01a.jpg"},)",
    R"("imgVedioUrl":"","imgVedioPic":"//img.alicdn.com/i2/O1CN01b.jpg","sellerNick":")",
    R"(<span class="tb-rmb">&yen;</span><em class="tb-rmb-num">128.00</em></li>)",
    "\n<script>var g_config = {\"itemId\":\"634219087722\",\"shopId\":\"57301234\"};</script>\n",
};

class Random {
 public:
  std::uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  std::uint32_t below(std::uint32_t bound) { return next() % bound; }

 private:
  std::uint32_t state_ = 2463534242u;
};

void append_chinese(std::string& page, Random& random) {
  for (std::uint32_t count = 2 + random.below(30); count > 0; --count) {
    page += static_cast<char>(0xB0 + random.below(0xF7 - 0xB0 + 1));
    page += static_cast<char>(0xA1 + random.below(0xFE - 0xA1 + 1));
  }
}

// About `size` bytes of page with the two fields in its last kilobytes.
std::string make_page(std::size_t size) {
  std::string page;
  page.reserve(size + 1024);
  Random random;
  const std::string tail = "{\"imgVedioID\":\"" + std::string(expected_id) +
                           "\",\"userId\":\"2201234567\",\"sellerId\":\"2201234567\"}";
  while (page.size() + tail.size() + 2048 < size) {
    if (random.below(3) == 0) {
      append_chinese(page, random);
    } else {
      page += markup[random.below(std::size(markup))];
    }
  }
  page += tail;
  while (page.size() < size) page += markup[random.below(std::size(markup))];
  return page;
}

const std::string& page_of(std::size_t size) {
  static std::map<std::size_t, std::string> pages;
  auto [it, made] = pages.try_emplace(size);
  if (made) it->second = make_page(size);
  return it->second;
}

void run_text_between(benchmark::State& state, std::size_t size) {
  const std::string& page = page_of(size);
  for (auto _ : state) {
    auto id = lookup::text_between(page, before_marker, after_marker);
    if (id != expected_id) state.SkipWithError("wrong id");
    benchmark::DoNotOptimize(id);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}

void run_memmem(benchmark::State& state, std::size_t size) {
  const std::string& page = page_of(size);
  for (auto _ : state) {
    const void* hit = memmem(page.data(), page.size(), before_marker.data(), before_marker.size());
    if (hit == nullptr) state.SkipWithError("marker missing");
    benchmark::DoNotOptimize(hit);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}

void run_model(benchmark::State& state, std::size_t size) {
  const std::string& page = page_of(size);
  for (auto _ : state) {
    auto id = text_model::text_between(page, before_marker, after_marker);
    if (id != expected_id) state.SkipWithError("wrong id");
    benchmark::DoNotOptimize(id);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}

// Keeps each run's time so the ratios can be printed once all have run.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, so a log of the run stays plain text.
  SummaryReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
  }

  void print_ratio(const std::string& slower, const std::string& faster, const char* goal) const {
    const auto a = times_.find(slower), b = times_.find(faster);
    if (a == times_.end() || b == times_.end()) return;
    std::printf("%-22s / %-22s %8.2fx  (goal: %s)\n", slower.c_str(), faster.c_str(),
                a->second / b->second, goal);
  }

 private:
  std::map<std::string, double> times_;
};

constexpr std::size_t one_mb = std::size_t{1} << 20;
constexpr std::size_t hundred_mb = 100 * one_mb;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  for (const auto& [name, size] : {std::pair{"1MB", one_mb}, std::pair{"100MB", hundred_mb}}) {
    benchmark::RegisterBenchmark((std::string("text_between/") + name).c_str(), run_text_between,
                                 size)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string("memmem/") + name).c_str(), run_memmem, size)
        ->Unit(benchmark::kMicrosecond);
  }
  // The model walk is far too slow for the large page; it is compared on the small one.
  benchmark::RegisterBenchmark("model_walk/1MB", run_model, one_mb)->Unit(benchmark::kMicrosecond);

  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  reporter.print_ratio("text_between/1MB", "memmem/1MB", "at most 1.5x");
  reporter.print_ratio("text_between/100MB", "memmem/100MB", "at most 1.5x");
  reporter.print_ratio("model_walk/1MB", "text_between/1MB", "at least 50x");
  benchmark::Shutdown();
  return 0;
}
