/*
 * Checks that decode_text and encode_text convert between code page 936 bytes and Unicode. Any
 * nonzero bytes, valid or not, must come back unchanged after a decode and an encode. Known
 * Chinese strings must convert both ways, and characters with no code page 936 form must become
 * question marks.
 */
#include "platform/ui/text_codec.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace platform::ui {
namespace {

std::string random_bytes(std::size_t size, unsigned seed) {
  // A fixed seed makes the same arguments always give the same bytes, so a failure repeats from
  // run to run.
  std::mt19937 generator(seed);
  std::uniform_int_distribution<int> byte(1, 255);  // a Text never holds a zero byte
  std::string bytes(size, '\0');
  for (char& b : bytes) b = static_cast<char>(byte(generator));
  return bytes;
}

struct RoundTrip {
  const char* what;
  std::string bytes;
};

class TextCodecRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(TextCodecRoundTrip, GivesBackTheSameBytes) {
  const std::string& bytes = GetParam().bytes;
  EXPECT_EQ(encode_text(decode_text(bytes)), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextCodecRoundTrip,
    testing::Values(RoundTrip{"empty", ""},
                    RoundTrip{"ascii", "http://item.taobao.com/item.htm?id=1"},
                    RoundTrip{"chinese", "\xC9\xCC\xC6\xB7\xB5\xD8\xD6\xB7"},  // 商品地址
                    RoundTrip{"euro sign alone", "\x80"},                      // one byte in 936
                    RoundTrip{"lone high byte at the end", "abc\xB5"},         //
                    RoundTrip{"high byte before ascii", "\xFF\x22,\x81\x30"},  // invalid trails
                    RoundTrip{"utf-8 page", "\xE8\xA7\x86\xE9\xA2\x91"},       // odd byte counts
                    RoundTrip{"every high byte alone",
                              [] {
                                std::string all;
                                // Each of the 128 high bytes from 0x80 to 0xFF is followed by 'a',
                                // giving 256 bytes that try every lead byte with an ASCII byte
                                // after it.
                                for (int b = 0x80; b <= 0xFF; ++b)
                                  all += {static_cast<char>(b), 'a'};
                                return all;
                              }()},
                    RoundTrip{"control characters", "a\tb\r\nc\x01\x1F"},
                    RoundTrip{"random bytes", random_bytes(4096, 1)},
                    RoundTrip{"random high bytes",
                              [] {
                                std::string bytes = random_bytes(4096, 2);
                                // Setting the top bit makes all 4096 bytes high, so lead and trail
                                // bytes pair up at random.
                                for (char& b : bytes) b = static_cast<char>(b | 0x80);
                                return bytes;
                              }()}),
    [](const testing::TestParamInfo<RoundTrip>& param) {
      std::string name = param.param.what;
      // Spaces and hyphens become underscores because gtest accepts only letters, digits and
      // underscores in test names; "utf-8 page" becomes utf_8_page.
      for (char& c : name)
        if (c == ' ' || c == '-') c = '_';
      return name;
    });

TEST(TextCodec, ShowsCodePage936AsChinese) {
  EXPECT_EQ(decode_text("\xC9\xCC\xC6\xB7\xB5\xD8\xD6\xB7"), QStringLiteral("商品地址"));
  EXPECT_EQ(encode_text(QStringLiteral("获取视频")), "\xBB\xF1\xC8\xA1\xCA\xD3\xC6\xB5");
}

TEST(TextCodec, CarriesBytesThatAreNoCharacterAsLoneSurrogates) {
  // The lone 0xFF after 'a' decodes to two units, 'a' and the surrogate 0xDCFF that carries the
  // byte.
  const QString shown = decode_text("a\xFF");
  ASSERT_EQ(shown.size(), 2);
  EXPECT_EQ(shown[1].unicode(), 0xDCFF);
}

TEST(TextCodec, TurnsCharactersThatCodePage936CannotHoldIntoQuestionMarks) {
  EXPECT_EQ(encode_text(QStringLiteral("a\u0E01b")), "a?b");             // Thai
  EXPECT_EQ(encode_text(QString::fromUtf8("\xF0\x9F\x98\x80!")), "?!");  // beyond the BMP
  EXPECT_EQ(encode_text(QString(QChar(0xD800))), "?");                   // lone surrogate
  EXPECT_EQ(encode_text(QString(QChar(0))), "?");  // a Text holds no zero byte
}

TEST(TextCodec, ConvertsMegabytesOfText) {
  // 4 << 20 is 4194304 bytes, four megabytes of random nonzero bytes in one round trip.
  const std::string bytes = random_bytes(4 << 20, 3);
  EXPECT_EQ(encode_text(decode_text(bytes)), bytes);
}

}  // namespace
}  // namespace platform::ui
