#include "platform/text/byte_search.h"

#include <string.h>  // memmem

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// Bytes from the most to the least common in a product page (markup, script data and
// code page 936 text); after them come the high bytes, then the capitals in the same
// order, then everything else.
constexpr std::string_view common_bytes =
    " \"etaoinsrlcdmphug/=.-:<>,_0123456789fbywvkx;'&?(){}#%\n\t\r\\jqz!*+@|";
constexpr std::string_view capitals = "ISTCEADRNPLMOBUFHGWKVYJXQZ";

// Bytes of checking that the prefilter may spend beyond the bytes it skipped before the
// search falls back on memmem, so a short search never pays for the switch.
constexpr std::size_t prefilter_slack = 256;

std::size_t rarity(char byte) {
  if (const auto at = common_bytes.find(byte); at != std::string_view::npos) return at;
  if (static_cast<unsigned char>(byte) >= 0x80) return common_bytes.size();
  if (const auto at = capitals.find(byte); at != std::string_view::npos) {
    return common_bytes.size() + 1 + at;
  }
  return common_bytes.size() + 1 + capitals.size();
}

char fold(char byte) { return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + 0x20) : byte; }

char capital_of(char small) {
  return small >= 'a' && small <= 'z' ? static_cast<char>(small - 0x20) : small;
}

// For folding both cases count, so a letter is as common as its small form.
std::size_t rarest_byte(std::string_view sought, bool ignore_case) {
  std::size_t rarest = 0;
  for (std::size_t i = 1; i < sought.size(); ++i) {
    const char candidate = ignore_case ? fold(sought[i]) : sought[i];
    const char best = ignore_case ? fold(sought[rarest]) : sought[rarest];
    if (rarity(candidate) > rarity(best)) rarest = i;
  }
  return rarest;
}

std::size_t offset_of(const void* hit, std::string_view text) {
  return hit == nullptr ? ByteSearch::no_match
                        : static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
}

std::size_t find_byte(std::string_view text, char byte, std::size_t from) {
  return offset_of(std::memchr(text.data() + from, byte, text.size() - from), text);
}

bool equal_folded(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return fold(x) == fold(y); });
}

}  // namespace

ByteSearch::ByteSearch(std::string_view sought, bool ignore_case)
    : sought_(sought),
      ignore_case_(ignore_case),
      rare_at_(rarest_byte(sought, ignore_case)),
      rare_small_(ignore_case ? fold(sought[rare_at_]) : sought[rare_at_]),
      rare_capital_(ignore_case ? capital_of(rare_small_) : rare_small_) {}

std::size_t ByteSearch::next(std::string_view text, std::size_t from) {
  if (from > text.size() || text.size() - from < sought_.size()) return no_match;
  return ignore_case_ ? next_folded(text, from) : next_exact(text, from);
}

// The rare byte is sought with memchr, which runs far ahead of memmem on page text, and
// each place found is checked whole. That pays while the places are far apart; once
// checking costs more than the skipping saves, memmem's linear worst case takes over.
std::size_t ByteSearch::next_exact(std::string_view text, std::size_t from) {
  const std::size_t last = text.size() - sought_.size();
  while (prefilter_on_) {
    const void* hit = std::memchr(text.data() + from + rare_at_, rare_small_, last - from + 1);
    if (hit == nullptr) return no_match;
    const std::size_t at = offset_of(hit, text) - rare_at_;
    if (std::memcmp(text.data() + at, sought_.data(), sought_.size()) == 0) return at;
    skipped_ += at - from;
    checked_ += sought_.size();
    prefilter_on_ = checked_ <= skipped_ + prefilter_slack;
    from = at + 1;
  }
  return offset_of(memmem(text.data() + from, text.size() - from, sought_.data(), sought_.size()),
                   text);
}

std::size_t ByteSearch::next_folded(std::string_view text, std::size_t from) {
  const std::size_t last = text.size() - sought_.size();
  for (;;) {
    const std::size_t hit = next_rare_folded(text, from + rare_at_);
    if (hit == no_match || hit - rare_at_ > last) return no_match;
    const std::size_t at = hit - rare_at_;
    if (equal_folded(text.substr(at, sought_.size()), sought_)) return at;
    from = at + 1;
  }
}

// Each case of the rare byte is sought again only once the scan has passed its last
// place, so neither memchr runs over the same bytes twice.
std::size_t ByteSearch::next_rare_folded(std::string_view text, std::size_t from) {
  if (!cached_ || (small_at_ != no_match && small_at_ < from)) {
    small_at_ = find_byte(text, rare_small_, from);
  }
  if (rare_capital_ == rare_small_) {
    capital_at_ = no_match;
  } else if (!cached_ || (capital_at_ != no_match && capital_at_ < from)) {
    capital_at_ = find_byte(text, rare_capital_, from);
  }
  cached_ = true;
  return std::min(small_at_, capital_at_);
}

}  // namespace platform
