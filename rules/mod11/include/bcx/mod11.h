// The mod-11 check character of ISBN-10 and ISSN.
//
// Over n data digits the weights run from n+1 on the first down to 2 on
// the last (10..2 for an ISBN-10's nine, 8..2 for an ISSN's seven); the
// check value is what brings the weighted sum to a multiple of 11, 0 to
// 10, and 10 is written X. A code with its check character then has a
// weighted sum (check weighing 1) that is a multiple of 11.
//
// Texts are byte views; nothing is allocated, nothing is thrown, and every
// function may be called from any thread.
#pragma once

#include <cstddef>
#include <string_view>

namespace bcx::mod11 {

inline constexpr std::size_t kIsbn10DataLength = 9;
inline constexpr std::size_t kIssnDataLength = 7;
// Beyond nine data digits the first weight would be 11, which counts as 0.
inline constexpr std::size_t kMaxDataLength = 9;

// The check character ('0'..'9' or 'X') of 1 to kMaxDataLength data
// digits; '\0' if data is empty, longer, or holds a byte that is not an
// ASCII digit.
char checkCharacter(std::string_view data) noexcept;

// The check character of exactly nine (ISBN-10) or seven (ISSN) data
// digits; '\0' for any other length or a non-digit.
char isbn10CheckCharacter(std::string_view data) noexcept;
char issnCheckCharacter(std::string_view data) noexcept;

// True if code is data digits followed by their check character; a check
// X may be given as x. False for an empty code, a non-digit among the data
// or a code longer than kMaxDataLength + 1.
bool isValid(std::string_view code) noexcept;

// isValid for a code of exactly ten (ISBN-10) or eight (ISSN) characters.
bool isValidIsbn10(std::string_view code) noexcept;
bool isValidIssn(std::string_view code) noexcept;

}  // namespace bcx::mod11
