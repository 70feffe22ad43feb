#include "platform/http/http_client.h"

#include <dlfcn.h>

#include <filesystem>

#include "platform/http/http_module_entry.h"

namespace platform {
namespace {

constexpr const char* module_file_name = "libvelvora_http.so";

// Loaded once and never unloaded: libcurl and OpenSSL keep global state that must not
// go away under them. A module that fails to load is tried again on the next request.
HttpReadEntry entry() {
  static HttpReadEntry loaded = nullptr;
  if (loaded != nullptr) return loaded;
  std::error_code error;
  const std::filesystem::path beside_executable =
      std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / module_file_name;
  if (error) return nullptr;
  void* module = dlopen(beside_executable.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) return nullptr;
  loaded = reinterpret_cast<HttpReadEntry>(dlsym(module, kHttpReadSymbol));
  return loaded;
}

}  // namespace

ByteSet http_read(const Text& address, const HttpTimeouts& timeouts) {
  ByteSet body;
  if (const HttpReadEntry read = entry()) read(&address, &timeouts, &body);
  return body;
}

}  // namespace platform
