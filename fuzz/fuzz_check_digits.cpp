// The check-digit calculators against their formulas written out plainly:
// fields fitted by hand, weighted sums position by position, and the check
// value's range for any data and for digit data; and their counted and
// padded forms against the exports.
#include "bcxlib.h"
#include "check/check_digits.h"
#include "fuzz_common.h"
#include "support/exact_number.h"

using namespace bcx::fuzz;

namespace {

// The first n characters of t, padded with '0' on the right.
std::string fitted(std::string_view t, std::size_t n) {
  std::string f(t.substr(0, n));
  f.resize(n, '0');
  return f;
}

// sum of weight(position) x digit value, modulo 2^32 as a 32-bit integer.
template <class Weight>
int32_t weighted(std::string_view t, Weight weight) {
  uint32_t s = 0;
  for (std::size_t i = 0; i < t.size(); ++i)
    s += static_cast<uint32_t>(weight(i)) * static_cast<uint32_t>(digitValueOf(t[i]));
  return static_cast<int32_t>(s);
}

int32_t threeOnEven(std::string_view t) {
  return weighted(t, [](std::size_t i) { return i % 2 == 0 ? 3 : 1; });
}
int32_t threeOnOdd(std::string_view t) {
  return weighted(t, [](std::size_t i) { return i % 2 == 1 ? 3 : 1; });
}

// (10 - (s rem 10)) rem 10, remainders truncated toward zero.
int32_t complement(int32_t s) { return (10 - s % 10) % 10; }

void expectCheck(const char* fn, int32_t got, int32_t expect, std::string_view text) {
  FUZZ_CHECK(got == expect, std::string(fn) + " of " + shown(text) + " gave " + std::to_string(got) + ", expected " +
                                std::to_string(expect));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text = beforeNul(asText(data, size));
  const HeapBytes t = HeapBytes::text(text);
  const char* p = t.data();

  if (text.empty()) {
    expectCheck("ean8", bcxGetEan8CheckDigit(p), -1, text);
    expectCheck("ean13", bcxGetEan13CheckDigit(p), -1, text);
    expectCheck("upcA", bcxGetUpcACheckDigit(p), -1, text);
    expectCheck("sscc", bcxGetSSCCCheckChar(p), 0, text);
    expectCheck("std2of5", bcxGetStd2Of5CheckDigit(p), -1, text);
    expectCheck("postnet", bcxGetPostnetCheckDigit(p), -1, text);
    expectCheck("supp2", bcxGetSupp2CheckDigit(p), -1, text);
    expectCheck("supp5", bcxGetSupp5CheckDigit(p), -1, text);
    return 0;
  }

  const int32_t ean8 = bcxGetEan8CheckDigit(p);
  const int32_t ean13 = bcxGetEan13CheckDigit(p);
  const int32_t upcA = bcxGetUpcACheckDigit(p);
  const int32_t sscc = bcxGetSSCCCheckChar(p);
  const int32_t std2of5 = bcxGetStd2Of5CheckDigit(p);
  const int32_t postnet = bcxGetPostnetCheckDigit(p);
  const int32_t supp2 = bcxGetSupp2CheckDigit(p);
  const int32_t supp5 = bcxGetSupp5CheckDigit(p);

  // Ranges: a check complement is always 0..9; the add-ons keep the sign of
  // their sum or number, and are non-negative for digit data.
  for (int32_t c : {ean8, ean13, upcA, sscc, std2of5, postnet})
    FUZZ_CHECK(c >= 0 && c <= 9, shown(text) + " gave " + std::to_string(c));
  FUZZ_CHECK(supp5 >= -9 && supp5 <= 9, shown(text));
  FUZZ_CHECK(supp2 >= -3 && supp2 <= 3, shown(text));
  if (allAsciiDigits(text)) FUZZ_CHECK(supp5 >= 0 && supp2 >= 0, shown(text));

  expectCheck("ean8", ean8, complement(threeOnEven(fitted(text, 7))), text);
  expectCheck("ean13", ean13, complement(threeOnOdd(fitted(text, 12))), text);
  expectCheck("upcA", upcA, complement(threeOnEven(fitted(text, 11))), text);
  expectCheck("sscc", sscc, complement(threeOnEven(text)), text);
  const std::size_t last = text.size() - 1;
  expectCheck("std2of5", std2of5,
              complement(weighted(text, [&](std::size_t i) { return (last - i) % 2 == 0 ? 3 : 1; })), text);
  expectCheck("postnet", postnet, complement(weighted(text, [](std::size_t) { return 1; })), text);
  expectCheck("supp5", supp5, weighted(text, [](std::size_t i) { return i % 2 == 0 ? 3 : 9; }) % 10, text);
  expectCheck("supp2", supp2, bcx::testing::exactReadLong(text) % 4, text);

  // The counted and padded forms (the bcx batch's) answer as the exports do
  // on the same characters: counted on the text's bytes alone, with nothing
  // readable past them; padded with digits after the text as far as its
  // loads may reach, which must not count.
  using bcx::digits::Counted;
  using bcx::digits::Padded;
  const HeapBytes bare = HeapBytes::bytes(text);
  const char* b = bare.data();
  const Counted counted{b + text.size()};
  std::string room(text);
  room.append(bcx::digits::kPaddedReach, '9');
  const char* r = room.data();
  const Padded padded{r + text.size()};
  const struct {
    const char* fn;
    int32_t exported, counted, padded;
  } forms[] = {
      {"ean8", ean8, bcx::check::ean8(b, counted), bcx::check::ean8(r, padded)},
      {"ean13", ean13, bcx::check::ean13(b, counted), bcx::check::ean13(r, padded)},
      {"upcA", upcA, bcx::check::upcA(b, counted), bcx::check::upcA(r, padded)},
      {"sscc", sscc, bcx::check::sscc(b, counted), bcx::check::sscc(r, padded)},
      {"std2of5", std2of5, bcx::check::std2of5(b, counted), bcx::check::std2of5(r, padded)},
      {"postnet", postnet, bcx::check::postnet(b, counted), bcx::check::postnet(r, padded)},
      {"supp5", supp5, bcx::check::supp5(b, counted), bcx::check::supp5(r, padded)},
  };
  for (const auto& f : forms) {
    expectCheck((std::string(f.fn) + " (counted)").c_str(), f.counted, f.exported, text);
    expectCheck((std::string(f.fn) + " (padded)").c_str(), f.padded, f.exported, text);
  }
  return 0;
}
