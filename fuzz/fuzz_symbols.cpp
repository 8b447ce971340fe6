// Symbol lookup against a plain search that tries every offset in turn.
//
// Input: symbol set, NUL, symbol (up to the next NUL); without a NUL the
// whole input is the set and the symbol is empty.
#include "bcxlib.h"
#include "fuzz_common.h"

using namespace bcx::fuzz;

namespace {

// The lowest offset at which symbol stands in set, or -1.
long plainFind(std::string_view set, std::string_view symbol) {
  for (std::size_t i = 0; i + symbol.size() <= set.size(); ++i) {
    std::size_t k = 0;
    while (k < symbol.size() && set[i + k] == symbol[k]) ++k;
    if (k == symbol.size()) return static_cast<long>(i);
  }
  return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const auto [set, symbol] = splitAtNul(asText(data, size));
  const HeapBytes s = HeapBytes::text(set);
  const HeapBytes y = HeapBytes::text(symbol);
  const long at = plainFind(set, symbol);

  const int32_t pos = bcxGetSymPos(s.data(), y.data());
  const int32_t valid = bcxIsValidSymbol(s.data(), y.data());
  const std::string what = shown(symbol) + " in " + shown(set);
  FUZZ_CHECK(pos == (at < 0 ? 0 : at), what + " at " + std::to_string(pos) + ", expected " + std::to_string(at));
  FUZZ_CHECK(valid == (at < 0 ? 0 : 1), what);
  FUZZ_CHECK(pos >= 0 && static_cast<std::size_t>(pos) + (valid ? symbol.size() : 0) <= set.size(), what);
  // Swapped: the symbol as the set.
  const long back = plainFind(symbol, set);
  FUZZ_CHECK(bcxGetSymPos(y.data(), s.data()) == (back < 0 ? 0 : back), what);
  FUZZ_CHECK(bcxIsValidSymbol(y.data(), s.data()) == (back < 0 ? 0 : 1), what);
  return 0;
}
