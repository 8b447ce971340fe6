// Long division and decimal output.
//
// Input: dividend, NUL, divisor text (up to the next NUL). The divisor the
// text stands for comes from the exact reference reader. Besides the
// exported bcxDivStr, the core division runs on further divisors taken from
// the input's bytes, so that every 32-bit divisor is reached, the exact range
// and the wrap-around range alike, and on the dividend repeated to a length
// that the chained division takes; and bcxConvertNumberToString writes the
// input's first four bytes as a number.
//
// Each result is checked against a reference: exact big-number division
// (GMP) for digit dividends with divisors in 1..429496729, and otherwise a
// plain loop of one dividend character per step. The core's fast forms
// (divideDecimal with the kernels chosen for the processor,
// divideDecimalBaseline without them, and divideDecimalWords, the 32-bit
// word kernel of 32-bit x86) must also write exactly what the plain form
// (divideDecimalPlain) writes, separately and in place.
#include <gmp.h>

#include <cstring>

#include "bcxlib.h"
#include "digits/chained_division.h"
#include "digits/long_division.h"
#include "digits/word_division.h"
#include "frame/buffer_sizes.h"
#include "fuzz_common.h"
#include "support/exact_number.h"

using namespace bcx::fuzz;
using bcx::digits::kExactDivisorMax;

namespace {

struct Division {
  std::string quotient;
  uint32_t remainder;
};

// The division by hand, character by character, in 32-bit unsigned
// arithmetic: each character enters with its digit value, a step that reaches
// the divisor writes the character 48 + quotient (mod 256), a later step
// below it writes '0', and a quotient with no character is "0".
Division plainDivision(std::string_view dividend, uint32_t d) {
  Division out{"", 0};
  for (char c : dividend) {
    out.remainder = out.remainder * 10u + static_cast<uint32_t>(digitValueOf(c));
    if (out.remainder >= d) {
      out.quotient += static_cast<char>(static_cast<unsigned char>((48u + out.remainder / d) & 0xFFu));
      out.remainder %= d;
    } else if (!out.quotient.empty()) {
      out.quotient += '0';
    }
  }
  if (out.quotient.empty()) out.quotient = "0";
  return out;
}

// Exact division of a digit string by d in 1..kExactDivisorMax.
Division exactDivision(std::string_view dividend, uint32_t d) {
  mpz_t n, q;
  mpz_inits(n, q, nullptr);
  const std::string digits = dividend.empty() ? std::string("0") : std::string(dividend);
  mpz_set_str(n, digits.c_str(), 10);
  const unsigned long r = mpz_tdiv_q_ui(q, n, d);
  char* s = mpz_get_str(nullptr, 10, q);
  Division out{s, static_cast<uint32_t>(r)};
  std::free(s);
  mpz_clears(n, q, nullptr);
  return out;
}

bool exactCase(std::string_view dividend, uint32_t d) {
  return d >= 1 && d <= kExactDivisorMax && allAsciiDigits(dividend);
}

Division expected(std::string_view dividend, uint32_t d) {
  Division plain = plainDivision(dividend, d);
  if (exactCase(dividend, d)) {
    const Division exact = exactDivision(dividend, d);
    FUZZ_CHECK(plain.quotient == exact.quotient && plain.remainder == exact.remainder,
               "the plain loop itself disagrees with GMP on " + shown(dividend) + " / " + std::to_string(d));
  }
  return plain;
}

std::string about(std::string_view dividend, uint32_t d) { return shown(dividend) + " / " + std::to_string(d); }

// The quotient room: the dividend's length plus one, at least 2.
std::size_t quotientRoom(std::string_view dividend) { return bcx::bufferRoom("bcxDivStr", 2, dividend.size()); }

using Divide = uint32_t (*)(std::string_view, uint32_t, char*) noexcept;

struct Form {
  const char* name;
  Divide divide;
};

const Form kFastForms[] = {{"divideDecimal", bcx::digits::divideDecimal},
                           {"divideDecimalBaseline", bcx::digits::divideDecimalBaseline},
                           {"divideDecimalWords", bcx::digits::divideDecimalWords}};

// The core on one divisor: each fast form and divideDecimalPlain into
// buffers of exactly the room, and each in the dividend's own storage.
void checkCore(std::string_view dividend, uint32_t d) {
  if (d == 0 && !dividend.empty()) return;  // outside the contract
  const Division expect = expected(dividend, d);
  const HeapBytes in = HeapBytes::bytes(dividend);

  HeapBytes plain(quotientRoom(dividend));
  const uint32_t rp = bcx::digits::divideDecimalPlain(in.view(), d, plain.data());
  FUZZ_CHECK(plain.holds(expect.quotient) && rp == expect.remainder,
             "divideDecimalPlain " + about(dividend, d) + " gave " +
                 shown(plain.view().substr(0, expect.quotient.size() + 1)) + " r " + std::to_string(rp));
  for (const Form& form : kFastForms) {
    HeapBytes fast(quotientRoom(dividend));
    const uint32_t rf = form.divide(in.view(), d, fast.data());
    FUZZ_CHECK(fast.holds(expect.quotient) && rf == expect.remainder,
               std::string(form.name) + " " + about(dividend, d) + " gave " +
                   shown(fast.view().substr(0, expect.quotient.size() + 1)) + " r " + std::to_string(rf) +
                   ", expected " + shown(expect.quotient) + " r " + std::to_string(expect.remainder));
    FUZZ_CHECK(fast.view() == plain.view(),
               std::string(form.name) + " wrote other bytes than divideDecimalPlain: " + about(dividend, d));
    FUZZ_CHECK(fast.untouchedFrom(expect.quotient.size() + 1),
               std::string(form.name) + " wrote past the quotient's NUL: " + about(dividend, d));
  }

  // In place, the storage holding the dividend and the room's one more byte:
  // the quotient replaces the dividend's start, the rest stays as it was.
  const Form plainForm{"divideDecimalPlain", bcx::digits::divideDecimalPlain};
  for (const Form* form : {&kFastForms[0], &kFastForms[1], &kFastForms[2], &plainForm}) {
    HeapBytes same(quotientRoom(dividend));
    if (!dividend.empty()) std::memcpy(same.data(), dividend.data(), dividend.size());
    const uint32_t ri = form->divide({same.data(), dividend.size()}, d, same.data());
    FUZZ_CHECK(same.holds(expect.quotient) && ri == expect.remainder,
               std::string(form->name) + " in place " + about(dividend, d) + " gave " +
                   shown(same.view().substr(0, expect.quotient.size() + 1)));
    const std::size_t after = expect.quotient.size() + 1;
    for (std::size_t i = after; i < same.size(); ++i) {
      const char before = i < dividend.size() ? dividend[i] : HeapBytes::kCanary;
      FUZZ_CHECK(same.data()[i] == before,
                 std::string(form->name) + " in place wrote past the quotient's NUL: " + about(dividend, d));
    }
  }
}

// A long dividend through the core's fast entries against the plain loop,
// byte for byte, into buffers of exactly the room and in place (against the
// plain loop in place). Lighter than checkCore: the plain loop itself is
// held to GMP and to the harness's own loop on the short inputs.
void checkLong(std::string_view dividend, uint32_t d) {
  const HeapBytes in = HeapBytes::bytes(dividend);
  HeapBytes plain(quotientRoom(dividend));
  const uint32_t rp = bcx::digits::divideDecimalPlain(in.view(), d, plain.data());
  // The dividend's storage with the room's one more byte.
  const auto storage = [&] {
    HeapBytes b(quotientRoom(dividend));
    std::memcpy(b.data(), dividend.data(), dividend.size());
    return b;
  };
  HeapBytes plainSame = storage();
  bcx::digits::divideDecimalPlain({plainSame.data(), dividend.size()}, d, plainSame.data());
  for (const Form& form : kFastForms) {
    HeapBytes out(quotientRoom(dividend));
    FUZZ_CHECK(
        form.divide(in.view(), d, out.data()) == rp && out.view() == plain.view(),
        std::string(form.name) + " wrote other bytes than divideDecimalPlain on a long run: " + about(dividend, d));
    HeapBytes same = storage();
    FUZZ_CHECK(form.divide({same.data(), dividend.size()}, d, same.data()) == rp && same.view() == plainSame.view(),
               std::string(form.name) +
                   " in place wrote other bytes than divideDecimalPlain on a long run: " + about(dividend, d));
  }
}

// The exported division with the divisor as text.
void checkExported(std::string_view dividend, std::string_view divisorText) {
  const auto d = static_cast<uint32_t>(bcx::testing::exactReadLong(divisorText));
  const HeapBytes dv = HeapBytes::text(dividend);
  const HeapBytes ds = HeapBytes::text(divisorText);
  HeapBytes q(quotientRoom(dividend));
  // The remainder's room: 10 within the exact range, 11 beyond.
  HeapBytes r(d >= 1 && d <= kExactDivisorMax ? bcx::kUnsignedTextRoom - 1 : bcx::kUnsignedTextRoom);
  char* got = bcxDivStr(dv.data(), ds.data(), q.data(), r.data());
  const std::string what = "bcxDivStr " + shown(dividend) + " by " + shown(divisorText);
  if (d == 0 && !dividend.empty()) {
    FUZZ_CHECK(got == nullptr && q.untouched() && r.untouched(), what + " (divisor 0) did not refuse cleanly");
    return;
  }
  const Division expect = expected(dividend, d);
  FUZZ_CHECK(got == q.data(), what + " did not return its quotient buffer");
  FUZZ_CHECK(q.holds(expect.quotient), what + " gave " + shown(q.view().substr(0, expect.quotient.size() + 1)));
  FUZZ_CHECK(q.untouchedFrom(expect.quotient.size() + 1), what + " wrote past the quotient's NUL");
  FUZZ_CHECK(r.hasNul() && r.result() == std::to_string(expect.remainder), what + " remainder " + shown(r.result()));
  FUZZ_CHECK(r.untouchedAfterResult(), what + " wrote past the remainder's NUL");
  if (exactCase(dividend, d)) {
    FUZZ_CHECK(expect.quotient == "0" || expect.quotient[0] != '0', what + " leading zero");
    FUZZ_CHECK(expect.remainder < d, what);
  }

  // Without a remainder buffer; and in place (the dividend's storage, with
  // the room an empty dividend needs).
  HeapBytes q2(quotientRoom(dividend));
  FUZZ_CHECK(bcxDivStr(dv.data(), ds.data(), q2.data(), nullptr) == q2.data() && q2.holds(expect.quotient),
             what + " without a remainder buffer");
  HeapBytes same(quotientRoom(dividend));
  if (!dividend.empty()) std::memcpy(same.data(), dividend.data(), dividend.size());
  same.data()[dividend.size()] = '\0';
  FUZZ_CHECK(bcxDivStr(same.data(), ds.data(), same.data(), nullptr) == same.data() && same.holds(expect.quotient),
             what + " in place gave " + shown(same.view().substr(0, expect.quotient.size() + 1)));
  // Without a quotient buffer: refused, the remainder buffer untouched.
  HeapBytes r2(bcx::kUnsignedTextRoom);
  FUZZ_CHECK(bcxDivStr(dv.data(), ds.data(), nullptr, r2.data()) == nullptr && r2.untouched(),
             what + " without a quotient buffer");
}

uint32_t littleEndian(std::string_view b) {
  uint32_t v = 0;
  for (std::size_t i = 0; i < 4 && i < b.size(); ++i)
    v |= static_cast<uint32_t>(static_cast<unsigned char>(b[i])) << (8 * i);
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view all = asText(data, size);
  const auto [dividend, divisorText] = splitAtNul(all);

  checkExported(dividend, divisorText);

  // The core on the divisor the text reads as, on the divisor text's first
  // bytes taken as a 32-bit number, and on that number brought into the
  // exact range, below a few thousand (where paths for small divisors may
  // change over) and to the range's top.
  const uint32_t raw = littleEndian(divisorText);
  checkCore(dividend, static_cast<uint32_t>(bcx::testing::exactReadLong(divisorText)));
  checkCore(dividend, raw);
  checkCore(dividend, 1 + raw % kExactDivisorMax);
  checkCore(dividend, 1 + raw % 4096);
  checkCore(dividend, kExactDivisorMax - raw % 4);

  // The chained division takes only runs of kChainedFrom characters or more,
  // longer than inputs usually grow: for one divisor text in 256, picked by
  // a hash of its first bytes (a long run costs as much as a few hundred
  // short ones, and the smoke run must stay short; an empty text must not
  // pick it every time), the dividend repeated to a little over one chunk.
  const uint32_t pick = raw * 2654435761u;
  if (!dividend.empty() && pick >> 24 == 0x5A) {
    const std::size_t length = bcx::digits::kChainedFrom + 16 + (pick & 0xFFu);
    std::string longer;
    while (longer.size() < length) longer += dividend;
    longer.resize(length);
    checkLong(longer, 1 + raw % kExactDivisorMax);
  }

  // Decimal output of the input's first four bytes, into exactly its room.
  const uint32_t n = littleEndian(all);
  HeapBytes out(bcx::kUnsignedTextRoom);
  FUZZ_CHECK(bcxConvertNumberToString(n, out.data()) == out.data(), std::to_string(n));
  FUZZ_CHECK(out.result() == std::to_string(n) && out.untouchedAfterResult(),
             std::to_string(n) + " wrote " + shown(out.result()));
  return 0;
}
