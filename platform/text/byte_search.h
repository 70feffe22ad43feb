#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// Finds the places where a byte string stands in one text, knowing nothing of
// characters. Made for one text and asked with offsets that never go down.
class ByteSearch {
 public:
  static constexpr std::size_t no_match = std::string_view::npos;

  // `sought` must not be empty and must outlive the search. With `ignore_case`, A-Z
  // count as a-z on both sides.
  ByteSearch(std::string_view sought, bool ignore_case);

  // Offset of the first place at or after `from` where the sought bytes stand.
  std::size_t next(std::string_view text, std::size_t from);

 private:
  std::size_t next_exact(std::string_view text, std::size_t from);
  std::size_t next_folded(std::string_view text, std::size_t from);
  std::size_t next_rare_folded(std::string_view text, std::size_t from);

  std::string_view sought_;
  bool ignore_case_;
  std::size_t rare_at_;  // offset in `sought_` of the byte least likely to occur in a page
  char rare_small_;
  char rare_capital_;
  bool prefilter_on_ = true;
  std::size_t skipped_ = 0;
  std::size_t checked_ = 0;
  std::size_t small_at_ = 0;  // cached places of the rare byte in either case, for folding
  std::size_t capital_at_ = 0;
  bool cached_ = false;
};

}  // namespace platform
