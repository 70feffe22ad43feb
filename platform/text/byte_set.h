#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// A counted byte buffer as the HTTP client hands it back; it may hold zero bytes.
//
// The bytes live in one block from malloc that grows with realloc. A large block grows
// in place (glibc moves its pages with mremap instead of copying them), so a body whose
// length is not known in advance is still held only once while it arrives.
class ByteSet {
 public:
  ByteSet() = default;
  ByteSet(ByteSet&& other) noexcept;
  ByteSet& operator=(ByteSet&& other) noexcept;
  ByteSet(const ByteSet&) = delete;
  ByteSet& operator=(const ByteSet&) = delete;
  ~ByteSet();

  const char* data() const { return data_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::string_view view() const { return {data_, size_}; }

  // Adds the bytes at the end; when the room runs out it grows by half again. Throws
  // OutOfMemory with the size of the room asked for when that cannot be had; the bytes
  // held so far stay as they were.
  void append(std::string_view bytes);
  // Gives back the room beyond the bytes held.
  void shrink_to_fit();

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace platform
