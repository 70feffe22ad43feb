#include "platform/ui/text_codec.h"

#include <iconv.h>

#include <array>
#include <memory>

namespace platform::ui {
namespace {

// Both directions are looked up in tables filled one row (256 entries) at a time on
// first use, so converting stays linear and only the rows a text needs cost iconv calls.
// Every decoding in the table is checked to encode back to the same bytes; that check
// is what makes decode_text and encode_text exact inverses.
class Cp936Tables {
 public:
  Cp936Tables()
      : to_unicode_(iconv_open("UTF-16LE", "CP936")),
        from_unicode_(iconv_open("CP936", "UTF-16LE")) {}
  ~Cp936Tables() {
    iconv_close(to_unicode_);
    iconv_close(from_unicode_);
  }
  Cp936Tables(const Cp936Tables&) = delete;
  Cp936Tables& operator=(const Cp936Tables&) = delete;

  // The character of a high byte followed by `trail`, or 0 when the pair does not
  // round-trip as one character.
  char16_t pair(unsigned char lead, unsigned char trail) {
    auto& row = pair_rows_[lead - 0x80];
    if (!row) row = make_pair_row(lead);
    return (*row)[trail];
  }

  // The character of a high byte standing alone, or 0.
  char16_t single(unsigned char lead) {
    auto& entry = single_[lead - 0x80];
    if (!entry.filled) {
      const char bytes[1] = {static_cast<char>(lead)};
      entry.character = round_trip(bytes, 1);
      entry.filled = true;
    }
    return entry.character;
  }

  // The bytes of a character (high byte first when two), or 0 when there are none.
  unsigned encoded(char16_t character) {
    auto& row = encode_rows_[character >> 8];
    if (!row) row = make_encode_row(character >> 8);
    return (*row)[character & 0xFF];
  }

 private:
  using CharRow = std::array<char16_t, 256>;
  using ByteRow = std::array<std::uint16_t, 256>;
  struct Single {
    bool filled = false;
    char16_t character = 0;
  };

  // Converts all `size` input bytes in one go; the number of output bytes, or -1.
  static int convert(iconv_t handle, const char* input, std::size_t size, char* output,
                     std::size_t room) {
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input);
    char* out = output;
    std::size_t in_left = size;
    std::size_t out_left = room;
    if (iconv(handle, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1) ||
        in_left != 0)
      return -1;
    return static_cast<int>(room - out_left);
  }

  char16_t round_trip(const char* bytes, std::size_t size) {
    char unicode[8];
    if (convert(to_unicode_, bytes, size, unicode, sizeof unicode) != 2) return 0;
    const auto character = static_cast<char16_t>(static_cast<unsigned char>(unicode[0]) |
                                                 static_cast<unsigned char>(unicode[1]) << 8);
    if (character >= 0xD800 && character <= 0xDFFF) return 0;
    char back[8];
    const int back_size = convert(from_unicode_, unicode, 2, back, sizeof back);
    if (back_size != static_cast<int>(size) ||
        std::string_view(back, size) != std::string_view(bytes, size))
      return 0;
    return character;
  }

  std::unique_ptr<CharRow> make_pair_row(unsigned char lead) {
    auto row = std::make_unique<CharRow>();
    for (unsigned trail = 0; trail < 256; ++trail) {
      const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      (*row)[trail] = trail == 0 ? 0 : round_trip(bytes, 2);
    }
    return row;
  }

  std::unique_ptr<ByteRow> make_encode_row(unsigned high) {
    auto row = std::make_unique<ByteRow>();
    for (unsigned low = 0; low < 256; ++low) {
      const char unicode[2] = {static_cast<char>(low), static_cast<char>(high)};
      char bytes[8];
      const int size = convert(from_unicode_, unicode, 2, bytes, sizeof bytes);
      const auto first = static_cast<unsigned char>(bytes[0]);
      if (size == 1 && first != 0)
        (*row)[low] = first;
      else if (size == 2)
        (*row)[low] = static_cast<std::uint16_t>(first << 8 | static_cast<unsigned char>(bytes[1]));
    }
    return row;
  }

  iconv_t to_unicode_;
  iconv_t from_unicode_;
  std::array<std::unique_ptr<CharRow>, 128> pair_rows_;
  std::array<Single, 128> single_;
  std::array<std::unique_ptr<ByteRow>, 256> encode_rows_;
};

// Controls live on the user-interface thread only, and so do these tables.
Cp936Tables& tables() {
  static Cp936Tables instance;
  return instance;
}

constexpr char16_t escape_base = 0xDC00;  // lone surrogate U+DC80..U+DCFF carries byte 0x80..0xFF

bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

QString decode_text(std::string_view text) {
  QString result;
  result.reserve(static_cast<qsizetype>(text.size()));
  auto& table = tables();
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    char16_t character = 0;
    if (byte < 0x80) {
      result.append(QChar(byte));
      ++i;
    } else if (i + 1 < text.size() &&
               (character = table.pair(byte, static_cast<unsigned char>(text[i + 1]))) != 0) {
      result.append(QChar(character));
      i += 2;
    } else {
      character = table.single(byte);
      result.append(QChar(character != 0 ? character : static_cast<char16_t>(escape_base + byte)));
      ++i;
    }
  }
  return result;
}

Text encode_text(QStringView text) {
  Text result;
  result.reserve(static_cast<std::size_t>(text.size()));
  auto& table = tables();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i].unicode();
    if (unit != 0 && unit < 0x80) {
      result.push_back(static_cast<char>(unit));
    } else if (unit >= escape_base + 0x80 && unit <= escape_base + 0xFF) {
      result.push_back(static_cast<char>(unit - escape_base));
    } else if (is_high_surrogate(unit) || is_low_surrogate(unit) || unit == 0) {
      // A character beyond the basic plane is one "?", like any other it cannot hold.
      if (is_high_surrogate(unit) && i + 1 < text.size() && is_low_surrogate(text[i + 1].unicode()))
        ++i;
      result.push_back('?');
    } else if (const unsigned bytes = table.encoded(unit); bytes == 0) {
      result.push_back('?');
    } else {
      if (bytes > 0xFF) result.push_back(static_cast<char>(bytes >> 8));
      result.push_back(static_cast<char>(bytes & 0xFF));
    }
  }
  return result;
}

}  // namespace platform::ui
