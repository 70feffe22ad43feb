#pragma once

#include <string>

#include "platform/text/byte_set.h"

namespace platform {

// A text of the program: code page 936 bytes that never hold a zero byte.
// Positions are counted in bytes from 1; a search that finds nothing gives -1.
using Text = std::string;

}  // namespace platform
