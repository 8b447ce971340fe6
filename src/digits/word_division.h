// Long division on 32-bit words, for 32-bit x86 (the x86 DLL, i686 Linux),
// where a 64-bit multiply or division is a sequence of 32-bit ones: blocks
// of 8 digits, each one 32 x 32-bit product and one 64-by-32-bit division,
// which the processor does in one instruction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/cpu.h"

namespace bcx::digits {

// Whether divideDecimal takes divideDecimalWords on this target.
#if defined(BCX_X86_32)
constexpr bool kWordDivision = true;
#else
constexpr bool kWordDivision = false;
#endif

// Runs of at least kWordChainsFrom characters, once the quotient has
// started, are divided in chains, at most kWordChainedRun characters at a
// time (word_division.cpp).
constexpr std::size_t kWordChainsFrom = 256;
constexpr std::size_t kWordChainedRun = 2048;

// divideDecimal by 8-digit blocks on 32-bit words: the same results as the
// plain loop on every input. Built on every target, so that the tests and
// the fuzzer compare it with the plain loop and with GMP everywhere.
uint32_t divideDecimalWords(std::string_view dividend, uint32_t divisor, char* quotient) noexcept;

}  // namespace bcx::digits
