#include "platform/text/text_ops.h"

#include <algorithm>
#include <climits>
#include <cstddef>

#include "platform/text/byte_search.h"

namespace platform {
namespace {

constexpr std::size_t not_found = ByteSearch::no_match;

bool is_high(char byte) { return static_cast<unsigned char>(byte) >= 0x80; }

// Tells which byte offsets start a character in the walk that begins at `walk_start`.
//
// Every byte behind a byte below 0x80 starts a character, whether that low byte stood
// alone or closed a double-byte character. So an offset starts a character exactly when
// the run of high bytes in front of it, back to a low byte or to an offset already
// known to start one, has even length. The offsets asked about never go down and
// `known_start_` moves up to each of them, so every byte is looked back over at most
// once and a search stays linear however long the runs of high bytes are.
class CharacterStarts {
 public:
  CharacterStarts(std::string_view text, std::size_t walk_start)
      : text_(text), known_start_(walk_start) {}

  // `at` must not lie below an offset asked about before, and a byte must follow it.
  bool is_start(std::size_t at) {
    std::size_t run_begin = at;
    while (run_begin > known_start_ && is_high(text_[run_begin - 1])) --run_begin;
    const bool starts = (at - run_begin) % 2 == 0;
    // A second byte is followed by a character start; `at` has a byte after it.
    known_start_ = starts ? at : at + 1;
    return starts;
  }

 private:
  std::string_view text_;
  std::size_t known_start_;
};

// Offset of the first occurrence of a non-empty `sought` that starts a character of the
// walk beginning at `from` (at most the text's size); `not_found` when there is none.
std::size_t find_at_character(std::string_view text, std::string_view sought, std::size_t from,
                              bool ignore_case) {
  ByteSearch search(sought, ignore_case);
  CharacterStarts starts(text, from);
  for (std::size_t at = from;; ++at) {
    at = search.next(text, at);
    if (at == not_found || starts.is_start(at)) return at;
  }
}

}  // namespace

int find_text(std::string_view text, std::string_view sought, int start, bool ignore_case) {
  const std::size_t from = static_cast<std::size_t>(std::max(start, 1)) - 1;
  if (from >= text.size()) return -1;
  if (sought.empty()) return 1;
  const std::size_t at = find_at_character(text, sought, from, ignore_case);
  // Positions are ints: an occurrence beyond INT_MAX cannot be told, so it is not found.
  if (at == not_found || at >= static_cast<std::size_t>(INT_MAX)) return -1;
  return static_cast<int>(at) + 1;
}

int text_length(std::string_view text) {
  return static_cast<int>(std::min(text.size(), static_cast<std::size_t>(INT_MAX)));
}

Text middle_text(std::string_view text, int start, int count) {
  if (start < 1 || count < 1 || static_cast<std::size_t>(start) > text.size()) return {};
  return Text(text.substr(static_cast<std::size_t>(start) - 1, static_cast<std::size_t>(count)));
}

Text replace_all(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return Text(text);
  Text result;
  std::size_t done = 0;
  for (std::size_t at; (at = find_at_character(text, from, done, false)) != not_found;
       done = at + from.size()) {
    result.append(text.substr(done, at - done)).append(to);
  }
  result.append(text.substr(done));
  return result;
}

std::string_view bytes_to_text(const ByteSet& bytes) {
  const std::string_view all = bytes.view();
  return all.substr(0, std::min(all.find('\0'), all.size()));
}

}  // namespace platform
