// Check characters of the supported linear symbologies. Every calculator is a
// weighted sum of digit values taken modulo 10 (modulo 4 for the 2-digit
// add-on); non-digits are not rejected and count with their digit values.
// Texts are present and not empty here: the exported wrappers test that.
// Every calculator gives the same result as the plain composition of the
// digit sums over the fitted field or the whole text; tests compare.
#pragma once

#include <cstdint>
#include <string_view>

namespace bcx::check {

// The fixed data lengths of the symbologies that fit their data first.
constexpr int kEan8Data = 7;
constexpr int kEan13Data = 12;
constexpr int kUpcAData = 11;
constexpr int kMaxFitted = kEan13Data;

// Copies the first n characters of text into field, padding a shorter text
// with '0' on the right, and ends it with a NUL (field has room for n + 1).
// The calculators get the same sums without the copy (see fittedSums); tests
// compare them with the sums of this field.
void fitToLength(std::string_view text, char* field, int n) noexcept;

// (10 - (s rem 10)) rem 10 with remainders truncated toward zero: always 0..9.
int32_t complement(int32_t s) noexcept;

// Each calculator reads the NUL-terminated text itself, in one pass; the
// fixed-length ones stop after their N characters.
int32_t ean8(const char* text) noexcept;
int32_t ean13(const char* text) noexcept;
int32_t upcA(const char* text) noexcept;
int32_t sscc(const char* text) noexcept;
int32_t std2of5(const char* text) noexcept;
int32_t postnet(const char* text) noexcept;
int32_t supp5(const char* text) noexcept;
int32_t supp2(const char* text) noexcept;

}  // namespace bcx::check
