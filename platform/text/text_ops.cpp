#include "platform/text/text_ops.h"

#include <string.h>  // memmem

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>

namespace platform {
namespace {

constexpr std::size_t not_found = std::string_view::npos;

bool is_high(char byte) { return static_cast<unsigned char>(byte) >= 0x80; }

char fold(char byte) { return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + 0x20) : byte; }

bool equal_folded(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return fold(x) == fold(y); });
}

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

std::size_t next_exact(std::string_view text, std::string_view sought, std::size_t from) {
  const void* hit = memmem(text.data() + from, text.size() - from, sought.data(), sought.size());
  return hit == nullptr ? not_found
                        : static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
}

std::size_t next_byte(std::string_view text, char byte, std::size_t from) {
  const void* hit = std::memchr(text.data() + from, byte, text.size() - from);
  return hit == nullptr ? not_found
                        : static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
}

// Candidates are the places of the first sought byte in either case; each of the two
// byte searches is only repeated once the scan has passed its last hit.
std::size_t next_folded(std::string_view text, std::string_view sought, std::size_t from) {
  const std::size_t last = text.size() - sought.size();
  const char small = fold(sought.front());
  const char capital = small >= 'a' && small <= 'z' ? static_cast<char>(small - 0x20) : small;
  std::size_t next_small = next_byte(text, small, from);
  std::size_t next_capital = capital == small ? not_found : next_byte(text, capital, from);
  for (;;) {
    const std::size_t at = std::min(next_small, next_capital);
    if (at == not_found || at > last) return not_found;
    if (equal_folded(text.substr(at, sought.size()), sought)) return at;
    if (next_small == at) next_small = next_byte(text, small, at + 1);
    if (next_capital == at) next_capital = next_byte(text, capital, at + 1);
  }
}

// Offset of the first occurrence of a non-empty `sought` that starts a character of the
// walk beginning at `from` (at most the text's size); `not_found` when there is none.
std::size_t find_at_character(std::string_view text, std::string_view sought, std::size_t from,
                              bool ignore_case) {
  if (text.size() - from < sought.size()) return not_found;
  CharacterStarts starts(text, from);
  for (std::size_t at = from;; ++at) {
    at = ignore_case ? next_folded(text, sought, at) : next_exact(text, sought, at);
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

Text bytes_to_text(ByteSet&& bytes) {
  Text text = std::move(bytes);
  const void* zero = std::memchr(text.data(), 0, text.size());
  if (zero != nullptr)
    text.resize(static_cast<std::size_t>(static_cast<const char*>(zero) - text.data()));
  return text;
}

}  // namespace platform
