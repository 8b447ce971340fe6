// Digit sums and digit tests against plain loops over the text, through the
// exported functions (the text up to its first NUL) and through the core
// sums on the same text, NUL-terminated and bounded.
#include <algorithm>

#include "bcxlib.h"
#include "digits/digit_sums.h"
#include "fuzz_common.h"

using namespace bcx::fuzz;

namespace {

struct Sums {
  int32_t even, odd, total;
};

// Sums wrap modulo 2^32 like the 32-bit integers they are.
Sums plainSums(std::string_view t) {
  uint32_t even = 0, odd = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const auto v = static_cast<uint32_t>(digitValueOf(t[i]));
    if (i % 2 == 0) even += v;
    else odd += v;
  }
  return {static_cast<int32_t>(even), static_cast<int32_t>(odd), static_cast<int32_t>(even + odd)};
}

int32_t plainLeadingDigits(std::string_view t) {
  int32_t n = 0;
  for (char c : t) {
    if (c < '0' || c > '9') break;
    ++n;
  }
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view all = asText(data, size);
  const std::string_view text = beforeNul(all);
  const HeapBytes cText = HeapBytes::text(text);
  const Sums s = plainSums(text);

  FUZZ_CHECK(bcxGetEvenSum(cText.data()) == s.even, shown(text));
  FUZZ_CHECK(bcxGetOddSum(cText.data()) == s.odd, shown(text));
  FUZZ_CHECK(bcxGetTotalSum(cText.data()) == s.total, shown(text));

  const int32_t all09 = bcxAreAllCharacterDigits(cText.data());
  FUZZ_CHECK(all09 == ((!text.empty() && allAsciiDigits(text)) ? 1 : 0), shown(text));
  const int32_t leading = bcxGetNumberOfDigitsAtStart(cText.data());
  FUZZ_CHECK(leading >= 0 && static_cast<std::size_t>(leading) <= text.size(), shown(text));
  FUZZ_CHECK(leading == plainLeadingDigits(text), shown(text));

  // The one-pass sums of a NUL-terminated text, whole and cut to a limit
  // (the fitted fields of the fixed-length calculators).
  const auto whole = bcx::digits::textSums(cText.data());
  FUZZ_CHECK(whole.even == s.even && whole.odd == s.odd && whole.length == text.size(), shown(text) + " textSums");
  for (std::size_t limit : {std::size_t{7}, std::size_t{11}, std::size_t{12}, size % 40}) {
    const std::string_view head = text.substr(0, limit);
    const Sums h = plainSums(head);
    const auto cut = bcx::digits::textSums(cText.data(), limit);
    FUZZ_CHECK(cut.even == h.even && cut.odd == h.odd && cut.length == head.size(),
               shown(text) + " textSums to " + std::to_string(limit));
  }

  // The core on a bounded text, no NUL after it: the same sums, length and
  // digit tests, reading nothing past the bound.
  const HeapBytes bounded = HeapBytes::bytes(text);
  const bcx::digits::Bounded end{bounded.data() + bounded.size()};
  const auto core = bcx::digits::textSums(bounded.data(), end);
  FUZZ_CHECK(core.even == s.even && core.odd == s.odd && core.length == text.size(), shown(text) + " bounded");
  FUZZ_CHECK(core.total() == s.total, shown(text) + " bounded total");
  const std::size_t limit = size % 24;
  const auto coreCut = bcx::digits::textSums(bounded.data(), end, limit);
  const Sums h = plainSums(text.substr(0, limit));
  FUZZ_CHECK(coreCut.even == h.even && coreCut.odd == h.odd && coreCut.length == std::min(limit, text.size()),
             shown(text) + " bounded to " + std::to_string(limit));
  FUZZ_CHECK(bcx::digits::allDigits(bounded.data(), end) == (!text.empty() && allAsciiDigits(text)), shown(text));
  FUZZ_CHECK(bcx::digits::leadingDigitCount(bounded.data(), end) == static_cast<std::size_t>(plainLeadingDigits(text)),
             shown(text));
  return 0;
}
