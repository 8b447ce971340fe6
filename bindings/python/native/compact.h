// compact() of the package's formats on code points: look-alikes folded to
// ASCII, separators removed, white space stripped from both ends, letters
// upper-cased where the format asks. The fold and the white space come from
// bcxlib/_fold.py (given once at import, setFolds), the one list the package
// and its ctypes path both use.
#pragma once

#include <cstddef>

#include "codes.h"

namespace bcxpy {

// Takes the fold (code point -> ASCII character) and the white space that
// strip() removes. False if either is too large for the tables.
bool setFolds(const char32_t* from, const char* to, std::size_t folds, const char32_t* space,
              std::size_t spaces) noexcept;
bool foldsSet() noexcept;

// Sets f.deletedBits from f.deleted.
void setDeleted(Format& f) noexcept;

// Compacts text[0..n) in place and returns its new length. Upper-casing is
// ASCII's here; *needsUpper is set when a letter beyond ASCII is left that the
// format would upper-case (the caller asks Python's str.upper() for it).
std::size_t compact(const Format& f, char32_t* text, std::size_t n, bool* needsUpper) noexcept;

// ISBN's compact() reads nine characters as an ISBN-10 with its leading 0
// left out: text must have room for one more. Returns the new length.
std::size_t pad(const Format& f, char32_t* text, std::size_t n) noexcept;

}  // namespace bcxpy
