#pragma once

#include <string>

namespace platform {

// A text of the program: code page 936 bytes that never hold a zero byte.
// Positions are counted in bytes from 1; a search that finds nothing gives -1.
using Text = std::string;

// A counted byte buffer as the HTTP client hands it back; it may hold zero bytes.
using ByteSet = std::string;

}  // namespace platform
