#pragma once

#include <cstddef>
#include <new>

namespace platform {

// Memory for a text or a response body could not be had. Carries the size asked for,
// so the window runtime can tell the user how much it was before the program ends.
class OutOfMemory : public std::bad_alloc {
 public:
  explicit OutOfMemory(std::size_t bytes) : bytes_(bytes) {}
  std::size_t bytes() const { return bytes_; }
  const char* what() const noexcept override { return "out of memory"; }

 private:
  std::size_t bytes_;
};

}  // namespace platform
