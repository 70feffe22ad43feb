/*
 * Exports curl_read under an unmangled C name so dlsym can find it, storing the body in the
 * caller's ByteSet.
 */
#include "platform/http/http_module_entry.h"

#include "platform/http/curl_read.h"

extern "C" void velvora_http_read(const platform::Text* address,
                                  const platform::HttpTimeouts* timeouts, platform::ByteSet* body) {
  *body = platform::curl_read(*address, *timeouts);
}
