#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Bytes written the way a C++ literal would show them, so a failing case of code page
// 936 text can be read in the test log.
inline std::string escaped(std::string_view bytes) {
  std::string shown = "\"";
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    if (value >= 0x20 && value < 0x7F && byte != '\\' && byte != '"') {
      shown += byte;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", value);
      shown += hex;
    }
  }
  return shown + "\"";
}
