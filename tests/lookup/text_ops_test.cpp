#include "platform/text/text_ops.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <string_view>

#include "tests/lookup/escaped.h"
#include "tests/lookup/text_model.h"

namespace {

using namespace std::string_literals;

constexpr std::string_view placeholder = "\x23\xD2\xFD\xBA\xC5";  // "#引号"

TEST(FindText, FollowsTheCharacterWalkFromTheStart) {
  struct Case {
    std::string_view text, sought;
    int start;
    bool ignore_case;
    int expected;
  };
  const Case cases[] = {
      {"", "a", 1, false, -1},
      {"", "", 1, false, -1},
      {"abc", "", 1, false, 1},
      {"abc", "", 3, false, 1},  // an empty sought text is found at 1, whatever the start
      {"abc", "", -5, false, 1},
      {"abc", "", 4, false, -1},
      {"abcabc", "bc", 0, false, 2},
      {"abcabc", "bc", 3, false, 5},
      {"abcabc", "bc", 6, false, -1},
      {"abcabc", "bc", INT_MAX, false, -1},
      {"abcabc", "bc", INT_MIN, false, 2},
      {"ab", "abc", 1, false, -1},
      {"xxab", "ab", 1, false, 3},
      {"\xB0"
       "aa",
       "a", 1, false, 3},  // 0xB0 takes the first "a" along
      {"\xB0"
       "aa",
       "a", 2, false, 2},              // a start on a second byte makes it a first byte
      {"a\xB0", "\xB0", 1, false, 2},  // a high last byte stands alone
      {"\xB0\xB1\xB2\xB3", "\xB2\xB3", 1, false, 3},
      {"\xB0\xB1\xB2\xB3", "\xB1\xB2", 1, false, -1},
      {"\xB0\xB1\xB2\xB3", "\xB1\xB2", 2, false, 2},
      {"\xB0\xB1\xB2"
       "ab",
       "ab", 1, false, -1},  // odd run of high bytes swallows the "a"
      {"\xB0\xB1\xB2"
       "ab",
       "b", 1, false, 5},
      {"\xB0\xB1\xB2"
       "abab",
       "ab", 1, false, 6},
      {"\xC1\xB0\xC1\xB0\xC1\xB0", "\xB0\xC1", 1, false, -1},  // every byte hit is a second byte
      {"ABC", "abc", 1, true, 1},
      {"ABC", "abc", 1, false, -1},
      {"abc", "ABC", 1, true, 1},
      {"\xC1", "\xE1", 1, true, -1},  // high bytes are never folded
      {"@[", "`{", 1, true, -1},      // only A to Z fold
      {"\xB0"
       "A",
       "\xB0"
       "a",
       1, true, 1},  // second bytes fold too
      {"\xB0"
       "Ab",
       "aB", 1, true, -1},
      {"\xB0"
       "AbaB",
       "aB", 1, true, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(escaped(c.text) + " " + escaped(c.sought) + " from " + std::to_string(c.start) +
                 (c.ignore_case ? " ignoring case" : ""));
    EXPECT_EQ(platform::find_text(c.text, c.sought, c.start, c.ignore_case), c.expected);
    EXPECT_EQ(text_model::find_text(c.text, c.sought, c.start, c.ignore_case), c.expected);
  }
}

TEST(ReplaceAll, ReplacesOnlyWhereACharacterBegins) {
  struct Case {
    std::string text;
    std::string_view from, to;
    std::string expected;
  };
  const std::string p(placeholder);
  const Case cases[] = {
      {"", placeholder, "\"", ""},
      {"abc", placeholder, "\"", "abc"},
      {p, placeholder, "\"", "\""},
      {p + p, placeholder, "\"", "\"\""},
      {"x" + p + "y", placeholder, "\"", "x\"y"},
      {"#" + p, placeholder, "\"", "#\""},
      {"\xB0" + p, placeholder, "\"", "\xB0" + p},  // "#" is the second byte of 0xB0 0x23
      {"\xB0\xB1" + p, placeholder, "\"", "\xB0\xB1\""},
      {p.substr(0, 4), placeholder, "\"", p.substr(0, 4)},  // fewer than five bytes left
      {"ab" + p.substr(0, 3), placeholder, "\"", "ab" + p.substr(0, 3)},
      {"#\xD2\xFD"
       "x#\xBA\xC5",
       placeholder, "\"",
       "#\xD2\xFD"
       "x#\xBA\xC5"},  // parts only
      {"ab\xB0", placeholder, "\"", "ab\xB0"},
      {"aaa", "aa", "b", "ba"},    // the scan goes on behind a replacement
      {"aabb", "ab", "a", "aab"},  // and never looks at what it put in
      {"abc", "", "x", "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(escaped(c.text) + " " + escaped(c.from) + " -> " + escaped(c.to));
    EXPECT_EQ(platform::replace_all(c.text, c.from, c.to), c.expected);
    EXPECT_EQ(text_model::replace_all(c.text, c.from, c.to), c.expected);
  }
}

TEST(MiddleText, CutsByBytesAndAtTheEnd) {
  struct Case {
    std::string_view text;
    int start, count;
    std::string_view expected;
  };
  const Case cases[] = {
      {"abcdef", 2, 3, "bcd"},
      {"abcdef", 4, 10, "def"},
      {"abcdef", 6, 1, "f"},
      {"abcdef", 7, 1, ""},
      {"abcdef", 0, 2, ""},
      {"abcdef", -1, 2, ""},
      {"abcdef", 2, 0, ""},
      {"abcdef", 2, -1, ""},
      {"", 1, 1, ""},
      {"abcdef", 1, INT_MAX, "abcdef"},
      {"abcdef", INT_MAX, INT_MAX, ""},
      {"\xB0\xB1"
       "a",
       2, 1, "\xB1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(escaped(c.text) + " from " + std::to_string(c.start) + " count " +
                 std::to_string(c.count));
    EXPECT_EQ(platform::middle_text(c.text, c.start, c.count), c.expected);
    EXPECT_EQ(text_model::middle_text(c.text, c.start, c.count), c.expected);
  }
}

TEST(TextLength, CountsBytes) {
  EXPECT_EQ(platform::text_length(""), 0);
  EXPECT_EQ(platform::text_length("a\xD6\xD0"), 3);
}

TEST(BytesToText, CutsAtTheFirstZeroByte) {
  struct Case {
    std::string bytes, expected;
  };
  const Case cases[] = {
      {"", ""},          {"abc", "abc"},    {"\0abc"s, ""},
      {"ab\0cd"s, "ab"}, {"ab\0\0"s, "ab"}, {"\xD6\xD0\0\xB0"s, "\xD6\xD0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(escaped(c.bytes));
    platform::ByteSet bytes;
    bytes.append(c.bytes);
    EXPECT_EQ(platform::bytes_to_text(bytes), c.expected);
  }
}

TEST(BytesToText, KeepsTheBodyInItsOwnStorage) {
  std::string page(1 << 20, 'x');
  page[500000] = '\0';
  platform::ByteSet body;
  body.append(page);
  const std::string_view text = platform::bytes_to_text(body);
  EXPECT_EQ(text.size(), 500000u);
  EXPECT_EQ(text.data(), body.data());
}

std::string repeated(std::string_view piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// Long texts where the sought bytes stand at many places that do not count, so the
// search must keep going past them (and past its byte prefilter) to the one that does.
TEST(FindText, FindsThePlaceBehindManyThatDoNotCount) {
  struct Case {
    const char* what;
    std::string text;
    std::string_view sought;
    int start;
    bool ignore_case;
    int expected;
  };
  const Case cases[] = {
      {"rare byte everywhere", repeated("b", 5000) + "ab", "ab", 1, false, 5001},
      {"every byte match a second byte", repeated("\xC1\xB0", 3000) + "x\xB0\xC1", "\xB0\xC1", 1,
       false, 6002},
      {"every byte match a second byte, none counts", repeated("\xC1\xB0", 3000), "\xB0\xC1", 1,
       false, -1},
      {"same, walked from a second byte", repeated("\xC1\xB0", 3000), "\xB0\xC1", 2, false, 2},
      {"folded rare byte everywhere", repeated("B", 5000) + "ab", "AB", 1, true, 5001},
      {"long odd run of high bytes", repeated("\xB0", 4999) + "k=1;", "k=", 1, false, -1},
      {"long odd run walked from its second byte", repeated("\xB0", 4999) + "k=1;", "k=", 2, false,
       5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(platform::find_text(c.text, c.sought, c.start, c.ignore_case), c.expected);
    EXPECT_EQ(text_model::find_text(c.text, c.sought, c.start, c.ignore_case), c.expected);
  }
}

// However many failed candidates come first, wherever the search changes its way of
// looking, the place found stays the model's.
TEST(FindText, AgreesWithTheModelBehindAnyNumberOfFailedCandidates) {
  // "V" is the rarer byte of the sought text and stands everywhere.
  const std::string_view tails[] = {"a",
                                    "\xB0"
                                    "Va",
                                    "\xB0\xB0"
                                    "Va",
                                    "\xB0"};
  for (std::size_t count = 0; count < 1200; ++count) {
    for (const std::string_view tail : tails) {
      const std::string text = repeated("V", count) + std::string(tail);
      for (const bool ignore_case : {false, true}) {
        ASSERT_EQ(platform::find_text(text, "Va", 1, ignore_case),
                  text_model::find_text(text, "Va", 1, ignore_case))
            << count << " " << escaped(tail);
      }
    }
  }
}

// Small texts built from the bytes that decide the walk and the folding: a high byte,
// a letter in both cases, and a plain byte.
TEST(FindText, AgreesWithTheModelOnEverySmallText) {
  const auto texts = text_model::all_texts(
      "\xB0"
      "Aa\"",
      6);
  const auto sought_texts = text_model::all_texts(
      "\xB0"
      "Aa\"",
      2);
  for (const std::string& text : texts) {
    for (const std::string& sought : sought_texts) {
      for (int start = 0; start <= 7; ++start) {
        for (const bool ignore_case : {false, true}) {
          ASSERT_EQ(platform::find_text(text, sought, start, ignore_case),
                    text_model::find_text(text, sought, start, ignore_case))
              << escaped(text) << " " << escaped(sought) << " from " << start
              << (ignore_case ? " ignoring case" : "");
        }
      }
    }
    for (const std::string& from : sought_texts) {
      ASSERT_EQ(platform::replace_all(text, from, "#"), text_model::replace_all(text, from, "#"))
          << escaped(text) << " " << escaped(from);
    }
  }
}

}  // namespace
