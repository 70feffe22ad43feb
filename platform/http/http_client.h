#pragma once

#include <chrono>

#include "platform/text/text.h"

namespace platform {

struct HttpTimeouts {
  // Like a browser's: a server that never answers must not hold the window for ever,
  // while a slow download that keeps moving is never cut.
  std::chrono::seconds connect{60};
  // No byte from the server for this long, counted from the start of the request, ends
  // the transfer with what has come. Every byte counts, on every hop: those of a redirect
  // and of the headers as much as those of the body.
  std::chrono::seconds stall{60};
};

// One synchronous GET of an http or https address, given as code page 936 bytes and
// sent as they are, except that blanks go as %20 and, on a request that goes straight
// to the server, libcurl escapes the bytes above 0x7F of the path. Redirects are followed only to
// http and https. Gives the response body whatever the status code, the bytes received so far when
// reading fails part-way, and nothing when the address is empty, cannot be split, has another
// scheme, or the connection or request fails. Throws OutOfMemory when the body cannot be stored.
//
// libcurl and the TLS and name-service libraries it brings cost a third of a bare window's
// start-up to load, so the client lives in a module beside the executable, loaded on the
// first request; nothing comes back when that module cannot be loaded.
ByteSet http_read(const Text& address, const HttpTimeouts& timeouts = {});

}  // namespace platform
