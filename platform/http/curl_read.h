#pragma once

#include "platform/http/http_client.h"

namespace platform {

// http_read itself, on libcurl; only the HTTP module calls it.
ByteSet curl_read(const Text& address, const HttpTimeouts& timeouts);

}  // namespace platform
