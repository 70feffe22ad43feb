#pragma once

#include <string_view>

#include "platform/text/text.h"

namespace platform {

// Characters: a byte of 0x80 or above forms one character with the byte after it,
// except as the last byte of the text, where it stands alone. Lengths and positions
// count bytes.

// Position (from 1) of the first occurrence of `sought` at or after `start` (below 1
// counts as 1), trying only character starts of a walk that begins at `start`;
// -1 when there is none. An empty `sought` gives 1 while `start` lies within the text.
// With `ignore_case`, A-Z equal a-z on every byte; all other bytes must be equal.
// Positions are ints, so an occurrence that lies beyond INT_MAX bytes is not found.
int find_text(std::string_view text, std::string_view sought, int start, bool ignore_case);

// The number of bytes of the text, at most INT_MAX.
int text_length(std::string_view text);

// `count` bytes from the 1-based `start` on, cut at the end of the text; empty when
// `start` is below 1 or beyond the text, or `count` is 0 or below.
Text middle_text(std::string_view text, int start, int count);

// Every occurrence of `from` that begins at a character replaced by `to`, scanning
// from the first byte and going on behind each replacement; exact comparison.
Text replace_all(std::string_view text, std::string_view from, std::string_view to);

// The text the bytes hold: those up to, not including, the first zero byte. A view into
// the bytes, not a copy, so a page is held once; the bytes must outlive it.
std::string_view bytes_to_text(const ByteSet& bytes);
std::string_view bytes_to_text(const ByteSet&& bytes) = delete;

}  // namespace platform
