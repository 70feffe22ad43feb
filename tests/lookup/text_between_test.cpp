#include "lookup/text_between.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "tests/lookup/escaped.h"
#include "tests/lookup/text_model.h"

namespace {

const std::string Q = "\"";
const std::string P(lookup::quote_placeholder);

struct Case {
  const char* what;
  std::string source, before, after;
  int start;
  bool ignore_case;
  std::string expected;
};

const Case cases[] = {
    {"page field", R"({"imgVedioID":"123","userId":"456","x":"y"})", R"(imgVedioID":")", R"(",")",
     0, false, "123"},
    {"page field, quotes as placeholders", R"({"userId":"456","x":"y"})", "userId" + P + ":" + P,
     P + "," + P, 0, false, "456"},
    {"empty source", "", "a", "b", 0, false, ""},
    {"empty source, empty markers", "", "", "", 0, false, ""},
    {"empty source, empty before marker", "", "", "b", 0, false, ""},
    {"before marker only in front of start", "ab=1;", "ab=", ";", 2, false, ""},
    {"before marker at start", "ab=1;", "ab=", ";", 1, false, "1"},
    {"after marker missing", "k=v", "k=", ";", 0, false, ""},
    {"after marker only in front", ";k=v", "k=", ";", 0, false, ""},
    {"adjacent markers", "k=;", "k=", ";", 0, false, ""},
    {"first of repeated markers", "k=1;k=2;", "k=", ";", 0, false, "1"},
    {"repeated markers behind start", "k=1;k=2;", "k=", ";", 2, false, "2"},
    {"first after marker behind", "k=1;2;", "k=", ";", 0, false, "1"},
    {"shared quote counts for the before marker", "a\"b\"c", "a\"", "\"", 0, false, "b"},
    {"shared quote, no second after marker", "a\"", "a\"", "\"", 0, false, ""},
    {"empty after marker", "k=1;", "k=", "", 0, false, ""},
    {"both markers empty", "k=1;", "", "", 0, false, ""},
    {"empty before marker", "abc;d", "", ";", 0, false, "abc"},
    {"empty before marker, start above 1", "abc;d", "", ";", 3, false, "abc"},
    {"empty before marker, start on last byte", "abc;d", "", ";", 5, false, "abc"},
    {"empty before marker, start beyond", "abc;d", "", ";", 6, false, ""},
    {"start 0", "k=1;", "k=", ";", 0, false, "1"},
    {"start negative", "k=1;", "k=", ";", -7, false, "1"},
    {"start lowest", "k=1;", "k=", ";", INT_MIN, false, "1"},
    {"start beyond", "k=1;", "k=", ";", 5, false, ""},
    {"start highest", "k=1;", "k=", ";", INT_MAX, false, ""},
    {"start moves only the before search", ";;k=1;", "k=", ";", 3, false, "1"},
    {"start on a second byte",
     "\xB0"
     "ak=1;",
     "ak=", ";", 2, false, "1"},
    {"same, from the first byte",
     "\xB0"
     "ak=1;",
     "ak=", ";", 1, false, ""},
    {"capital source, small marker", "ID\":\"9\",\"", "id\":\"", "\",\"", 0, true, "9"},
    {"capital source, case kept", "ID\":\"9\",\"", "id\":\"", "\",\"", 0, false, ""},
    {"small source, capital marker", "id=9;", "ID=", ";", 0, true, "9"},
    {"capital after marker", "a=9x", "a=", "X", 0, true, "9"},
    {"capital after marker, case kept", "a=9x", "a=", "X", 0, false, ""},
    {"placeholder while ignoring case", "Id\"=9;", "iD" + P + "=", ";", 0, true, "9"},
    {"placeholder with case kept", "id\"=9;", "id" + P + "=", ";", 0, false, "9"},
    {"placeholder twice", "\"a\"=1;", P + "a" + P + "=", ";", 0, false, "1"},
    {"placeholder part kept",
     "#\xD2\xFD"
     "a=1;",
     "#\xD2\xFD"
     "a=",
     ";", 0, false, "1"},
    {"placeholder part is no quote", "\"a=1;",
     "#\xD2\xFD"
     "a=",
     ";", 0, false, ""},
    {"other placeholder part kept", "#\xBA\xC5=1;", "#\xBA\xC5=", ";", 0, false, "1"},
    {"placeholder in source cannot be matched", P + "=1;", P + "=", ";", 0, false, ""},
    {"placeholder in source is plain text", "k=" + P + ";", "k=", ";", 0, false, P},
    {"before marker on a second byte",
     "\xB0"
     "k=1;",
     "k=", ";", 0, false, ""},
    {"before marker behind a double-byte character",
     "\xB0\xB1"
     "k=1;",
     "k=", ";", 0, false, "1"},
    {"before marker behind an odd high byte passed over", "\xB0k=1;\xB0\xB1k=2;", "k=", ";", 0,
     false, "2"},
    {"double-byte value", "k=\xD6\xD0\xCE\xC4;", "k=", ";", 0, false, "\xD6\xD0\xCE\xC4"},
    {"double-byte before marker counts two bytes", "\xD6\xD0=v;", "\xD6\xD0=", ";", 0, false, "v"},
    {"odd high byte takes the after marker along", "k=ab\xB0\";x\";", "k=", "\";", 0, false,
     "ab\xB0\";x"},
    {"odd high byte, no later after marker", "k=ab\xB0\";", "k=", "\";", 0, false, ""},
    {"after search walks from behind the before marker", "k\xB0;1;", "k\xB0", ";", 0, false, ""},
};

TEST(TextBetween, CutsTheValueBetweenTheMarkers) {
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ": " + escaped(c.source) + " " + escaped(c.before) + " " +
                 escaped(c.after));
    const std::string source = c.source, before = c.before, after = c.after;
    EXPECT_EQ(lookup::text_between(source, before, after, c.start, c.ignore_case), c.expected);
    EXPECT_EQ(text_model::text_between(source, before, after, c.start, c.ignore_case), c.expected);
    EXPECT_EQ(source, c.source);
    EXPECT_EQ(before, c.before);
    EXPECT_EQ(after, c.after);
  }
}

TEST(TextBetween, DefaultsSearchFromTheFirstByteWithCaseKept) {
  EXPECT_EQ(lookup::text_between("K=0;k=1;", "k=", ";"), "1");
}

TEST(TextBetween, PlaceholderIsNumberSignAndQuoteInCodePage936) {
  iconv_t to_936 = iconv_open("CP936", "UTF-8");
  ASSERT_NE(to_936, reinterpret_cast<iconv_t>(-1));
  std::string utf8 = "#引号";
  char out[16];
  char* in_at = utf8.data();
  char* out_at = out;
  std::size_t in_left = utf8.size(), out_left = sizeof out;
  ASSERT_NE(iconv(to_936, &in_at, &in_left, &out_at, &out_left), static_cast<std::size_t>(-1));
  iconv_close(to_936);
  EXPECT_EQ(std::string_view(out, static_cast<std::size_t>(out_at - out)),
            lookup::quote_placeholder);
}

TEST(TextBetween, AgreesWithTheModelOnEverySmallSource) {
  const auto sources = text_model::all_texts(
      "\xB0"
      "Aa\"",
      5);
  const auto before_markers = text_model::all_texts(
      "\xB0"
      "Aa\"",
      2);
  const std::string after_markers[] = {"", "\"", "a", "\"a", "\xB0\"", P};
  for (const std::string& source : sources) {
    for (const std::string& before : before_markers) {
      for (const std::string& after : after_markers) {
        for (const int start : {0, 2}) {
          for (const bool ignore_case : {false, true}) {
            ASSERT_EQ(lookup::text_between(source, before, after, start, ignore_case),
                      text_model::text_between(source, before, after, start, ignore_case))
                << escaped(source) << " " << escaped(before) << " " << escaped(after) << " from "
                << start << (ignore_case ? " ignoring case" : "");
          }
        }
      }
    }
  }
}

}  // namespace
