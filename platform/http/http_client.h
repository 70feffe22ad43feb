#pragma once

#include <chrono>

#include "platform/text/text.h"

namespace platform {

struct HttpTimeouts {
  // Like a browser's: a server that never answers must not hold the window for ever,
  // while a slow download that keeps moving is never cut.
  std::chrono::seconds connect{60};
  std::chrono::seconds stall{60};  // no byte received for this long
};

// One synchronous GET of an http or https address (code page 936 bytes, sent as they
// are). Gives the response body whatever the status code, the bytes received so far
// when reading fails part-way, and nothing when the address is empty, cannot be split,
// has another scheme, or the connection or request fails.
ByteSet http_read(const Text& address, const HttpTimeouts& timeouts = {});

}  // namespace platform
