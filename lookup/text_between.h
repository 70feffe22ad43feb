#pragma once

#include <string_view>

#include "platform/text/text.h"

namespace lookup {

// "#引号" in code page 936; in a marker it stands for one double quote.
inline constexpr std::string_view quote_placeholder = "\x23\xD2\xFD\xBA\xC5";

// The bytes of `source` between the first occurrence of `before_marker` at or after
// the 1-based `start` and the first occurrence of `after_marker` behind it; the empty
// text when either is missing.
platform::Text text_between(std::string_view source, std::string_view before_marker,
                            std::string_view after_marker, int start = 0, bool ignore_case = false);

}  // namespace lookup
