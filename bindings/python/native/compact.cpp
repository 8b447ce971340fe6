#include "compact.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace bcxpy {
namespace {

constexpr std::size_t kMaxFolds = 512;
constexpr std::size_t kMaxSpaces = 64;

struct Fold {
  char32_t from;
  char to;
};

// Sorted by code point; filled once, before any call reads them.
Fold folds[kMaxFolds];
std::size_t foldCount = 0;
char32_t spaces[kMaxSpaces];
std::size_t spaceCount = 0;
uint64_t asciiSpaces[2];  // as bits of the codes
bool ready = false;

char32_t fold(char32_t c) noexcept {
  if (c < 0x80) return c;  // ASCII folds to itself
  const Fold* begin = folds;
  const Fold* end = folds + foldCount;
  const Fold* at = std::lower_bound(begin, end, c, [](const Fold& f, char32_t v) { return f.from < v; });
  return at != end && at->from == c ? static_cast<char32_t>(at->to) : c;
}

bool isSpace(char32_t c) noexcept {
  if (c < 0x80) return (asciiSpaces[c >> 6] >> (c & 63) & 1u) != 0;
  for (std::size_t i = 0; i < spaceCount; ++i)
    if (spaces[i] == c) return true;
  return false;
}

bool deleted(const Format& f, char32_t c) noexcept { return c < 0x80 && (f.deletedBits[c >> 6] >> (c & 63) & 1u) != 0; }

}  // namespace

bool setFolds(const char32_t* from, const char* to, std::size_t n, const char32_t* space, std::size_t nspace) noexcept {
  if (n > kMaxFolds || nspace > kMaxSpaces) return false;
  for (std::size_t i = 0; i < n; ++i) folds[i] = {from[i], to[i]};
  std::sort(folds, folds + n, [](const Fold& a, const Fold& b) { return a.from < b.from; });
  foldCount = n;
  spaceCount = 0;
  asciiSpaces[0] = asciiSpaces[1] = 0;
  for (std::size_t i = 0; i < nspace; ++i) {
    if (space[i] < 0x80) asciiSpaces[space[i] >> 6] |= uint64_t{1} << (space[i] & 63);
    else spaces[spaceCount++] = space[i];
  }
  ready = true;
  return true;
}

bool foldsSet() noexcept { return ready; }

void setDeleted(Format& f) noexcept {
  f.deletedBits[0] = f.deletedBits[1] = 0;
  for (const char* p = f.deleted; *p != '\0'; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c < 0x80) f.deletedBits[c >> 6] |= uint64_t{1} << (c & 63);
  }
}

std::size_t compact(const Format& f, char32_t* text, std::size_t n, bool* needsUpper) noexcept {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const char32_t c = text[i] < 0x80 ? text[i] : fold(text[i]);
    text[kept] = c;
    kept += deleted(f, c) ? 0 : 1;
  }
  std::size_t begin = 0;
  while (begin < kept && isSpace(text[begin])) ++begin;
  while (kept > begin && isSpace(text[kept - 1])) --kept;
  const std::size_t length = kept - begin;
  if (begin != 0) std::memmove(text, text + begin, length * sizeof(char32_t));
  *needsUpper = false;
  if (f.upper) {
    for (std::size_t i = 0; i < length; ++i) {
      if (text[i] >= U'a' && text[i] <= U'z') text[i] -= U'a' - U'A';
      else if (text[i] >= 0x80) *needsUpper = true;
    }
  }
  return length;
}

std::size_t pad(const Format& f, char32_t* text, std::size_t n) noexcept {
  if (f.rule != Rule::Isbn || n != 9) return n;
  std::memmove(text + 1, text, n * sizeof(char32_t));
  text[0] = U'0';
  return n + 1;
}

}  // namespace bcxpy
