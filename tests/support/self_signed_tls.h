#pragma once

#include <openssl/ssl.h>

#include <memory>

namespace test_support {

struct TlsContextFree {
  void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
};
using TlsContext = std::unique_ptr<SSL_CTX, TlsContextFree>;

// A server-side TLS context with a fresh key and a certificate for 127.0.0.1 signed by
// that key itself: a real handshake that no certificate-checking client accepts.
TlsContext make_self_signed_tls_context();

}  // namespace test_support
