#include "lookup/text_between.h"

#include <climits>

#include "platform/text/text_ops.h"

namespace lookup {

platform::Text text_between(std::string_view source, std::string_view before_marker,
                            std::string_view after_marker, int start, bool ignore_case) {
  const platform::Text before = platform::replace_all(before_marker, quote_placeholder, "\"");
  const platform::Text after = platform::replace_all(after_marker, quote_placeholder, "\"");

  const int found = platform::find_text(source, before, start, ignore_case);
  if (found == -1) return {};
  // Widened so the sum stays exact; a value behind INT_MAX has no position to search from.
  const long long behind = static_cast<long long>(found) + platform::text_length(before);
  if (behind > INT_MAX) return {};
  const int p = static_cast<int>(behind);

  const int q = platform::find_text(source, after, p, ignore_case);
  if (q == -1) return {};
  return platform::middle_text(source, p, q - p);
}

}  // namespace lookup
