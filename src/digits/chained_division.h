// Long runs of 16-digit blocks divided as several independent chains. One
// chain of block steps waits on each remainder in turn (a multiply, a
// multiply-high and a multiply-subtract, about 12 cycles a block); cutting
// the run into segments, first finding the remainder each segment starts
// with, then dividing all segments side by side keeps the processor's
// multipliers busy instead.
#pragma once

#include <cstddef>
#include <cstdint>

#include "digits/block_divisor.h"
#include "digits/high_multiply.h"

namespace bcx::digits {

// From this many characters left on, once the quotient has started, the
// long division takes the chains: one chunk, four segments of 64 blocks.
// Shorter runs would not pay back the chains' setup (their factors and
// joining powers, a few hundred cycles; measured by bench/division_bench.cpp).
constexpr std::size_t kChainedFrom = 4096;

// Where mulHigh is four 32-bit products, a single chain's block steps
// already keep the multiplier busy, and the chains' first pass would only
// add to them (measured on the x86 DLL under Wine): such targets keep the
// single chain. 32-bit x86 itself divides on 32-bit words instead, with
// chains of its own (word_division.cpp).
constexpr bool kChainsPay = kHardwareMulHigh;

// Divides whole 16-digit blocks from `from` on, before `end`, in chains,
// once the quotient has started: remainder is the running remainder
// entering the first block, `to` where its quotient characters go, 16 for
// each block. On return from, to and remainder stand after the blocks
// done, which may be none: a run holding a character other than a digit,
// or a quotient buffer overlapping the dividend in a way the chains could
// not keep to the one-pass order, is left to the caller's single chain.
// wide allows AVX2 (the caller has asked the processor).
void divideChained(uint64_t& remainder, const char*& from, char*& to, const char* end, const BlockDivisor& divisor,
                   bool wide) noexcept;

}  // namespace bcx::digits
