#include "platform/text/byte_set.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/text/out_of_memory.h"

namespace platform {
namespace {

// The first room: what libcurl hands over at a time, so a small page fits at once.
constexpr std::size_t first_room = 16 << 10;

}  // namespace

ByteSet::ByteSet(ByteSet&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

ByteSet& ByteSet::operator=(ByteSet&& other) noexcept {
  if (this != &other) {
    std::free(data_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

ByteSet::~ByteSet() { std::free(data_); }

void ByteSet::append(std::string_view bytes) {
  if (bytes.empty()) return;
  if (bytes.size() > capacity_ - size_) {
    constexpr std::size_t most = std::numeric_limits<std::ptrdiff_t>::max();
    if (bytes.size() > most - size_) throw OutOfMemory(most);
    const std::size_t room =
        std::min(most, std::max({size_ + bytes.size(), capacity_ + capacity_ / 2, first_room}));
    void* grown = std::realloc(data_, room);
    if (grown == nullptr) throw OutOfMemory(room);
    data_ = static_cast<char*>(grown);
    capacity_ = room;
  }
  std::memcpy(data_ + size_, bytes.data(), bytes.size());
  size_ += bytes.size();
}

void ByteSet::shrink_to_fit() {
  if (capacity_ == size_) return;
  if (size_ == 0) {
    std::free(std::exchange(data_, nullptr));
    capacity_ = 0;
    return;
  }
  // Shrinking in place cannot fail in glibc; should another allocator refuse, the larger
  // block is kept.
  if (void* shrunk = std::realloc(data_, size_)) {
    data_ = static_cast<char*>(shrunk);
    capacity_ = size_;
  }
}

}  // namespace platform
