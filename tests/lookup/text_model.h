#pragma once

// The text operations and text_between written as plainly as their rules read: a byte
// at a time, every character tried in turn. Slow on purpose; the fast code in
// platform/ and lookup/ is held against it by the tests, the fuzzer and the benchmark.

#include <string>
#include <string_view>
#include <vector>

namespace text_model {

inline constexpr std::string_view quote_placeholder = "\x23\xD2\xFD\xBA\xC5";

inline bool is_high(char byte) { return static_cast<unsigned char>(byte) >= 0x80; }

inline char fold(char byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + 0x20) : byte;
}

inline bool same(char a, char b, bool ignore_case) {
  return ignore_case ? fold(a) == fold(b) : a == b;
}

// Bytes of the character at the 0-based `at`; a high last byte stands alone.
inline long long character_width(std::string_view text, long long at) {
  return is_high(text[static_cast<std::size_t>(at)]) && at + 1 < static_cast<long long>(text.size())
             ? 2
             : 1;
}

inline int find_text(std::string_view text, std::string_view sought, int start, bool ignore_case) {
  const long long n = static_cast<long long>(text.size());
  const long long m = static_cast<long long>(sought.size());
  const long long s = start < 1 ? 1 : start;
  if (m == 0) return s <= n ? 1 : -1;
  for (long long i = s; n - i + 1 >= m; i += character_width(text, i - 1)) {
    bool equal = true;
    for (long long k = 0; k < m && equal; ++k) {
      equal = same(text[static_cast<std::size_t>(i - 1 + k)], sought[static_cast<std::size_t>(k)],
                   ignore_case);
    }
    if (equal) return static_cast<int>(i);
  }
  return -1;
}

inline int text_length(std::string_view text) { return static_cast<int>(text.size()); }

inline std::string middle_text(std::string_view text, int start, int count) {
  const long long n = static_cast<long long>(text.size());
  std::string middle;
  if (start < 1 || start > n || count < 1) return middle;
  for (long long i = start; i < static_cast<long long>(start) + count && i <= n; ++i) {
    middle += text[static_cast<std::size_t>(i - 1)];
  }
  return middle;
}

inline std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string replaced;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!from.empty() && text.substr(i, from.size()) == from) {
      replaced += to;
      i += from.size();
      continue;
    }
    const auto width = static_cast<std::size_t>(character_width(text, static_cast<long long>(i)));
    replaced += text.substr(i, width);
    i += width;
  }
  return replaced;
}

inline std::string text_between(std::string_view source, std::string_view before_marker,
                                std::string_view after_marker, int start = 0,
                                bool ignore_case = false) {
  const std::string before = replace_all(before_marker, quote_placeholder, "\"");
  const std::string after = replace_all(after_marker, quote_placeholder, "\"");
  int p = find_text(source, before, start, ignore_case);
  if (p == -1) return "";
  p += text_length(before);
  const int q = find_text(source, after, p, ignore_case);
  if (q == -1) return "";
  return middle_text(source, p, q - p);
}

// Every text of up to `max_length` bytes over `alphabet`, shortest first: inputs for
// comparing the code with the model exhaustively.
inline std::vector<std::string> all_texts(std::string_view alphabet, std::size_t max_length) {
  std::vector<std::string> texts{""};
  for (std::size_t begin = 0; begin < texts.size(); ++begin) {
    if (texts[begin].size() == max_length) continue;
    for (const char byte : alphabet) texts.push_back(texts[begin] + byte);
  }
  return texts;
}

}  // namespace text_model
