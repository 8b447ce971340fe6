// The byte buffers that items and blocks print into.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace bcx::tool {

// A byte buffer that only grows, keeping its bytes; new bytes are left
// uncleared, since they are always written before they are read.
class Bytes {
 public:
  char* data() { return p_.get(); }
  const char* data() const { return p_.get(); }
  std::size_t size() const { return size_; }
  char& operator[](std::size_t i) { return p_[i]; }
  // At least n bytes.
  void resize(std::size_t n) {
    if (n <= size_) return;
    auto q = std::make_unique_for_overwrite<char[]>(n);
    if (size_ != 0) std::memcpy(q.get(), p_.get(), size_);
    p_ = std::move(q);
    size_ = n;
  }

 private:
  std::unique_ptr<char[]> p_;
  std::size_t size_ = 0;
};

// Output bytes that grow but are never given back, so a buffer reused for
// block after block stops allocating once it has reached its working size.
class OutBuf {
 public:
  void clear() { size_ = 0; }
  std::size_t size() const { return size_; }
  const char* data() const { return bytes_.data(); }
  // Room for n more bytes at the end.
  char* room(std::size_t n) {
    if (bytes_.size() - size_ < n) bytes_.resize(std::max(bytes_.size() * 2, size_ + n + 4096));
    return bytes_.data() + size_;
  }
  void commit(char* end) { size_ = static_cast<std::size_t>(end - bytes_.data()); }
  // Room for n bytes in all, allocated now.
  void reserve(std::size_t n) { bytes_.resize(n); }
  void append(std::string_view s) {
    char* p = room(s.size());
    s.copy(p, s.size());
    commit(p + s.size());
  }

 private:
  Bytes bytes_;
  std::size_t size_ = 0;
};

}  // namespace bcx::tool
