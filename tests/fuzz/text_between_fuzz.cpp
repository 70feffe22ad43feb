// Holds text_between and the text operations against the plain model walk, aborting on
// the first input where they differ.

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lookup/text_between.h"
#include "platform/text/text_ops.h"
#include "tests/lookup/text_model.h"

namespace {

// Input bytes stand for these pieces, so the fuzzer meets quotes, the placeholder and
// its parts, high bytes and letters at the edges of the folded range far more often
// than raw bytes would give them.
constexpr std::string_view pieces[] = {
    "\"",   "#",    "\xD2", "\xFD", "\xBA", "\xC5", "\x23\xD2\xFD\xBA\xC5",
    "\x80", "\xFF", "\xB0", "\xC1", "\xE1", "A",    "a",
    "Z",    "z",    "@",    "[",    "`",    "{",    ",",
    ":",    "k",    "\x7F", "\x01",
};
constexpr std::uint8_t part_break = 0;

int start_from(std::uint8_t byte) {
  const auto value = static_cast<std::int8_t>(byte);
  if (value == INT8_MIN) return INT_MIN;
  if (value == INT8_MAX) return INT_MAX;
  return value;
}

void expect_same(bool same, const char* what) {
  if (same) return;
  std::fprintf(stderr, "%s differs from the model\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const bool ignore_case = (data[0] & 1) != 0;
  const int start = start_from(data[1]);

  std::string parts[3];  // source, before marker, after marker
  std::size_t part = 0;
  for (std::size_t i = 2; i < size; ++i) {
    if (data[i] == part_break) {
      if (++part == 3) break;
    } else {
      parts[part] += pieces[data[i] % std::size(pieces)];
    }
  }
  const std::string& source = parts[0];
  const std::string& before = parts[1];
  const std::string& after = parts[2];

  expect_same(lookup::text_between(source, before, after, start, ignore_case) ==
                  text_model::text_between(source, before, after, start, ignore_case),
              "text_between");
  expect_same(platform::find_text(source, before, start, ignore_case) ==
                  text_model::find_text(source, before, start, ignore_case),
              "find_text");
  expect_same(platform::replace_all(source, before, after) ==
                  text_model::replace_all(source, before, after),
              "replace_all");
  return 0;
}
