// Each symbology's check rule written out on its own terms, independently of
// src/check: weights counted from the rightmost data character, the check
// digit being the one that brings the weighted sum up to a multiple of 10,
// and for the 2-digit add-on the number modulo 4. Sums wrap modulo 2^32 as
// the library's 32-bit integers do; below that they are the exact sums.
#pragma once

#include <cstdint>
#include <string>

namespace bcx::testing {

// A character's value: its code as a signed 8-bit number, minus '0'.
inline int32_t valueOf(char c) { return static_cast<int32_t>(static_cast<signed char>(c)) - '0'; }

// Weight `last` on the rightmost character, `other` on the one before it,
// and so on alternately toward the start.
inline int32_t weightedFromRight(const std::string& data, int32_t last, int32_t other) {
  uint32_t sum = 0;
  for (std::size_t k = 0; k < data.size(); ++k)
    sum += static_cast<uint32_t>(k % 2 == 0 ? last : other) * static_cast<uint32_t>(valueOf(data[data.size() - 1 - k]));
  return static_cast<int32_t>(sum);
}

// The digit d in 0..9 with sum + d a multiple of 10.
inline int32_t makeMultipleOf10(int64_t sum) { return static_cast<int32_t>(((-sum % 10) + 10) % 10); }

// The GS1 check digit (GTIN-8, -12, -13, SSCC) and the Standard 2 of 5 one:
// weight 3 on the rightmost data digit, then 1, 3, 1, ...
inline int32_t mod10Weight3(const std::string& data) { return makeMultipleOf10(weightedFromRight(data, 3, 1)); }

// The data as a fixed-length field of n characters: longer data cut at the
// end, shorter data padded with '0' on the right.
inline std::string fitted(std::string data, std::size_t n) {
  data.resize(n, '0');
  return data;
}

// A text whose weights are fixed from its first character weighs as its
// odd-length extension with a '0' at the end weighs from the right.
inline std::string oddLength(std::string data) { return data.size() % 2 == 0 ? data + '0' : data; }

// The rules per symbology, on any text; the 2-digit add-on's number is the
// reader's, given by the caller.
inline int32_t ean8Rule(const std::string& t) { return mod10Weight3(fitted(t, 7)); }
inline int32_t ean13Rule(const std::string& t) { return mod10Weight3(fitted(t, 12)); }
inline int32_t upcARule(const std::string& t) { return mod10Weight3(fitted(t, 11)); }
inline int32_t ssccRule(const std::string& t) { return mod10Weight3(oddLength(t)); }
inline int32_t std2of5Rule(const std::string& t) { return mod10Weight3(t); }
inline int32_t postnetRule(const std::string& t) { return makeMultipleOf10(weightedFromRight(t, 1, 1)); }
inline int32_t supp5Rule(const std::string& t) { return weightedFromRight(oddLength(t), 3, 9) % 10; }

}  // namespace bcx::testing
