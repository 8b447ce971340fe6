/*
 * bcxlib: check characters, data screening and decimal-text arithmetic for
 * barcode encoders.
 *
 * Every function is stateless and thread-safe, allocates nothing and writes
 * only the caller's buffers. Texts are NUL-terminated 8-bit strings whose
 * characters count as signed 8-bit values (bytes 0x80-0xFF sort below ASCII);
 * a null pointer is an "absent" text. A digit string is read without
 * validation: each character counts as its code minus 48 ('0'..'9' give 0..9,
 * a space -16, 'A' 17, 0x80..0xFF give -176..-49).
 *
 * Absent-input values: -1 for the check-digit calculators (0 for SSCC),
 * 0 for sums, counts, offsets, numbers and truth values, and a null pointer
 * for functions that write text.
 *
 * Copyright (c) 2026 The bcxlib developers.
 * SPDX-License-Identifier: MIT (the licence text is in the file LICENSE).
 */
#ifndef BCXLIB_H
#define BCXLIB_H

/* Library version. The build takes the project version from these three
 * lines (cmake/BcxVersion.cmake), so they are the one place it is kept. */
#define BCX_VERSION_MAJOR 1
#define BCX_VERSION_MINOR 0
#define BCX_VERSION_PATCH 0

#include <stdint.h>

/* Calling convention: stdcall on 32-bit Windows (the callee pops its
 * arguments), the platform default elsewhere. Decided by the platform alone. */
#if defined(_WIN32) && !defined(_WIN64)
#define BCX_CALL __stdcall
#else
#define BCX_CALL
#endif

/* Export control. Windows builds export through a module-definition file
 * (decorated names), so nothing is needed there; ELF builds compile with
 * hidden visibility and mark only these functions visible. */
#if defined(BCXLIB_BUILDING) && (defined(__GNUC__) || defined(__clang__)) && !defined(_WIN32)
#define BCX_API __attribute__((visibility("default")))
#else
#define BCX_API
#endif

#ifdef __cplusplus
/* The functions throw nothing: noexcept from C++11 on (MSVC states its
 * language level in _MSVC_LANG), an empty throw() before. */
#if __cplusplus >= 201103L || (defined(_MSVC_LANG) && _MSVC_LANG >= 201103L)
#define BCX_NOEXCEPT noexcept
#else
#define BCX_NOEXCEPT throw()
#endif
extern "C" {
#else
#define BCX_NOEXCEPT
#endif

/* ---- Digit sums and digit tests ---------------------------------------- */

/* Sum of the digit values at positions 0, 2, 4, ...; 0 for absent or empty. */
BCX_API int32_t BCX_CALL bcxGetEvenSum(const char* digits) BCX_NOEXCEPT;
/* Sum of the digit values at positions 1, 3, 5, ...; 0 for absent or empty. */
BCX_API int32_t BCX_CALL bcxGetOddSum(const char* digits) BCX_NOEXCEPT;
/* Sum of the digit values of all characters; 0 for absent or empty. */
BCX_API int32_t BCX_CALL bcxGetTotalSum(const char* digits) BCX_NOEXCEPT;
/* 1 if the text is present, not empty and only '0'..'9'; else 0. */
BCX_API int32_t BCX_CALL bcxAreAllCharacterDigits(const char* text) BCX_NOEXCEPT;
/* Number of '0'..'9' before the first other character; 0 for absent. */
BCX_API int32_t BCX_CALL bcxGetNumberOfDigitsAtStart(const char* text) BCX_NOEXCEPT;

/* ---- Reading numbers ------------------------------------------------------ */

/* value clamped to [-2147483648, 2147483647] and truncated toward zero;
 * a NaN gives -2147483648. */
BCX_API int32_t BCX_CALL bcxGetLongFromDouble(double value) BCX_NOEXCEPT;
/* The decimal number the text begins with (leading white space, sign,
 * '.' fraction, exponent E/e/D/d; no hex, inf or nan), rounded to the
 * nearest double and then as bcxGetLongFromDouble. 0 for absent, empty or
 * no number. Independent of the process locale. */
BCX_API int32_t BCX_CALL bcxGetLongFromString(const char* text) BCX_NOEXCEPT;

/* ---- Decimal output and long division ----------------------------------- */

/* Writes number in decimal (no sign, no leading zeros) into out, which needs
 * room for 11 characters. Returns out; null (nothing written) if out is null. */
BCX_API char* BCX_CALL bcxConvertNumberToString(uint32_t number, char* out) BCX_NOEXCEPT;
/* Long division of the digit string dividend by the number read from
 * divisor (as bcxGetLongFromString, bits taken as uint32_t). Writes the
 * quotient without leading zeros into quotient (room: strlen(dividend) + 1,
 * at least 2; may be the dividend's own storage) and, if remainder is not
 * null, the remainder (room: 11). Exact for divisors 1..429496729, wraps
 * modulo 2^32 beyond. Returns quotient; null, writing nothing, if dividend,
 * divisor or quotient is null, or if a non-empty dividend meets divisor 0. */
BCX_API char* BCX_CALL bcxDivStr(const char* dividend, const char* divisor, char* quotient,
                                 char* remainder) BCX_NOEXCEPT;

/* ---- Check characters ----------------------------------------------------- */

/* EAN-8 check digit 0..9 of the first 7 characters (shorter data padded with
 * '0' on the right); -1 for absent or empty. */
BCX_API int32_t BCX_CALL bcxGetEan8CheckDigit(const char* digits) BCX_NOEXCEPT;
/* EAN-13 check digit 0..9 of the first 12 characters (padded with '0' on the
 * right); -1 for absent or empty. */
BCX_API int32_t BCX_CALL bcxGetEan13CheckDigit(const char* digits) BCX_NOEXCEPT;
/* UPC-A check digit 0..9 of the first 11 characters (padded with '0' on the
 * right); -1 for absent or empty. */
BCX_API int32_t BCX_CALL bcxGetUpcACheckDigit(const char* digits) BCX_NOEXCEPT;
/* SSCC check digit 0..9 of the whole text; 0 for absent or empty. */
BCX_API int32_t BCX_CALL bcxGetSSCCCheckChar(const char* digits) BCX_NOEXCEPT;
/* Standard 2 of 5 check digit 0..9, weights 3,1,3,... from the last
 * character; -1 for absent or empty. */
BCX_API int32_t BCX_CALL bcxGetStd2Of5CheckDigit(const char* digits) BCX_NOEXCEPT;
/* Postnet check digit 0..9 (complement of the digit total); -1 for absent or
 * empty. */
BCX_API int32_t BCX_CALL bcxGetPostnetCheckDigit(const char* digits) BCX_NOEXCEPT;
/* 2-digit add-on check value: the text read as a number, remainder by 4
 * (0..3 for digit data); -1 for absent or empty. */
BCX_API int32_t BCX_CALL bcxGetSupp2CheckDigit(const char* text) BCX_NOEXCEPT;
/* 5-digit add-on check digit: (3 x even sum + 9 x odd sum) rem 10 (0..9 for
 * digit data); -1 for absent or empty. */
BCX_API int32_t BCX_CALL bcxGetSupp5CheckDigit(const char* digits) BCX_NOEXCEPT;

/* ---- Character filters ------------------------------------------------------ */

/* Copies the printable ASCII characters (0x20..0x7E) of text into out (room:
 * strlen(text) + 1; may be text itself). Returns out; null if text is absent
 * or empty or out is absent. */
BCX_API char* BCX_CALL bcxGetCode128RefinedData(const char* text, char* out) BCX_NOEXCEPT;
/* Copies the digits '0'..'9' of text into out (room: strlen(text) + 1).
 * Returns out; null if text is absent or empty or out is absent. */
BCX_API char* BCX_CALL bcxFilterNumbers(const char* text, char* out) BCX_NOEXCEPT;
/* Copies the ASCII letters and digits of text into out (room:
 * strlen(text) + 1). Returns out; null if text is absent or empty or out is
 * absent. */
BCX_API char* BCX_CALL bcxFilterAlphaNum(const char* text, char* out) BCX_NOEXCEPT;
/* 1 if the text is present, not empty and its first character is printable
 * ASCII (0x20..0x7E); else 0. */
BCX_API int32_t BCX_CALL bcxIsInputStringValid(const char* text) BCX_NOEXCEPT;

/* ---- Character-code classification ------------------------------------------ */

/* 1 if the code read from the text (as bcxGetLongFromString) is special:
 * -4..31 or 127..255; 0 otherwise and for absent or empty. */
BCX_API int32_t BCX_CALL bcxIsSpecialChar(const char* code) BCX_NOEXCEPT;
/* 1 if the code read from the text is a text character: 32..47 or 58..126;
 * 0 otherwise and for absent or empty. */
BCX_API int32_t BCX_CALL bcxIsTextChar(const char* code) BCX_NOEXCEPT;
/* 1 if any space-separated code in the list is special; 0 otherwise and
 * for absent or empty. Only the space separates; empty tokens are passed
 * over, and every other token is read whole, whatever its length. */
BCX_API int32_t BCX_CALL bcxContainsSpecialChars(const char* codes) BCX_NOEXCEPT;
/* 1 if any space-separated code in the list is a text character; 0
 * otherwise and for absent or empty. Tokens as in bcxContainsSpecialChars. */
BCX_API int32_t BCX_CALL bcxContainsTextChars(const char* codes) BCX_NOEXCEPT;

/* ---- Codewords, symbols and extremes ---------------------------------------- */

/* Writes the low 8 bits of the code read from the text as eight '0'/'1'
 * characters, bit 7 first, into out (room: 9). Returns out; null if the
 * text is absent or empty or out is absent. */
BCX_API char* BCX_CALL bcxCodewordToBinary(const char* code, char* out) BCX_NOEXCEPT;
/* Offset of the first occurrence of symbol in symbolSet; 0 if it does not
 * occur or either text is absent (see bcxIsValidSymbol). */
BCX_API int32_t BCX_CALL bcxGetSymPos(const char* symbolSet, const char* symbol) BCX_NOEXCEPT;
/* 1 if symbol occurs in symbolSet (an empty symbol always does); 0 if not
 * or if either text is absent. */
BCX_API int32_t BCX_CALL bcxIsValidSymbol(const char* symbolSet, const char* symbol) BCX_NOEXCEPT;
/* Least of a, b, c: b replaces a unless b >= a, then c the candidate unless
 * c >= it (so a failed comparison with a NaN takes the later value). */
BCX_API double BCX_CALL bcxMIN3(double a, double b, double c) BCX_NOEXCEPT;
/* Greatest of a, b, c: a later value replaces the candidate only if strictly
 * greater (so a NaN is never taken over the candidate). */
BCX_API double BCX_CALL bcxMAX3(double a, double b, double c) BCX_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif /* BCXLIB_H */
