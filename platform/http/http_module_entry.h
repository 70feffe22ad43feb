#pragma once

#include "platform/http/http_client.h"

namespace platform {

// The one function the HTTP module exports: one request, its body into `body`. It may
// throw OutOfMemory, which passes through to the caller of http_read.
using HttpReadEntry = void (*)(const Text* address, const HttpTimeouts* timeouts, ByteSet* body);

inline constexpr const char* kHttpReadSymbol = "velvora_http_read";

}  // namespace platform
