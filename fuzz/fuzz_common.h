// What every fuzzer shares: texts and buffers on the heap at exactly their
// size, so AddressSanitizer catches a single byte read or written beyond
// them; a canary that shows writes past a result's NUL; and the check that
// stops the run with the failing input (libFuzzer saves it as a crash).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace bcx::fuzz {

[[noreturn]] inline void fail(const char* what, const char* file, int line, const std::string& detail) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n  %s\n", file, line, what, detail.c_str());
  std::abort();
}

// FUZZ_CHECK(condition, detail): detail is a std::string built only on failure.
#define FUZZ_CHECK(cond, detail)                                         \
  do {                                                                   \
    if (!(cond)) ::bcx::fuzz::fail(#cond, __FILE__, __LINE__, (detail)); \
  } while (0)

// A text shown with its non-printable bytes escaped, for failure messages.
inline std::string shown(std::string_view t) {
  std::string out = "\"";
  for (char c : t) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F && c != '"' && c != '\\') {
      out += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      out += hex;
    }
  }
  if (out.size() > 300) out = out.substr(0, 300) + "...";
  return out + "\"";
}

inline std::string_view asText(const uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The part of t before its first NUL: what a C caller passes as a text.
inline std::string_view beforeNul(std::string_view t) { return t.substr(0, t.find('\0')); }

// Splits an input at its first NUL into two texts; the second ends at the
// next NUL. Without a NUL the second text is empty.
struct TwoTexts {
  std::string_view first;
  std::string_view second;
};
inline TwoTexts splitAtNul(std::string_view all) {
  const std::size_t nul = all.find('\0');
  if (nul == std::string_view::npos) return {all, {}};
  return {all.substr(0, nul), beforeNul(all.substr(nul + 1))};
}

// Exactly size bytes on the heap, holding t and, if room is left, a NUL and
// then canary bytes. Heap blocks of any size are bounded exactly by
// AddressSanitizer, so the byte after the last is out of reach.
class HeapBytes {
 public:
  static constexpr char kCanary = '\xA5';

  explicit HeapBytes(std::size_t size) : size_(size), p_(new char[size == 0 ? 1 : size]) {
    std::memset(p_.get(), kCanary, size_ == 0 ? 1 : size_);
  }
  // A C text: t, its NUL, nothing more.
  static HeapBytes text(std::string_view t) {
    HeapBytes b(t.size() + 1);
    if (!t.empty()) std::memcpy(b.data(), t.data(), t.size());
    b.data()[t.size()] = '\0';
    return b;
  }
  // t's bytes alone, no NUL: for the core functions that take a bounded view.
  static HeapBytes bytes(std::string_view t) {
    HeapBytes b(t.size());
    if (!t.empty()) std::memcpy(b.data(), t.data(), t.size());
    return b;
  }

  char* data() { return p_.get(); }
  const char* data() const { return p_.get(); }
  std::size_t size() const { return size_; }
  std::string_view view() const { return {p_.get(), size_}; }

  // True if no byte was written: every byte still the canary.
  bool untouched() const {
    for (std::size_t i = 0; i < size_; ++i)
      if (p_[i] != kCanary) return false;
    return true;
  }
  // Whether a NUL lies inside the buffer, and the text before the first one.
  bool hasNul() const { return std::memchr(p_.get(), '\0', size_) != nullptr; }
  std::string_view result() const { return {p_.get(), ::strnlen(p_.get(), size_)}; }
  // True if every byte after the result's NUL is still the canary.
  bool untouchedAfterResult() const { return untouchedFrom(result().size() + 1); }
  bool untouchedFrom(std::size_t from) const {
    for (std::size_t i = from; i < size_; ++i)
      if (p_[i] != kCanary) return false;
    return true;
  }
  // True if the buffer starts with exactly expect and a NUL (expect may hold
  // NULs of its own: a quotient character can be one).
  bool holds(std::string_view expect) const {
    return expect.size() < size_ && std::memcmp(p_.get(), expect.data(), expect.size()) == 0 &&
           p_[expect.size()] == '\0';
  }

 private:
  std::size_t size_;
  std::unique_ptr<char[]> p_;
};

inline bool allAsciiDigits(std::string_view t) {
  for (char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

// A character's digit value: its code as a signed 8-bit number, minus 48.
inline int32_t digitValueOf(char c) { return static_cast<int32_t>(static_cast<signed char>(c)) - 48; }

}  // namespace bcx::fuzz
