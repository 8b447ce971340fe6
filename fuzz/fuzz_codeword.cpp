// Codeword bits: eight '0'/'1' characters, bit 7 first, of the exact
// reader's value, written into a buffer of exactly the documented 9 bytes.
#include "bcxlib.h"
#include "frame/buffer_sizes.h"
#include "fuzz_common.h"
#include "support/exact_number.h"

using namespace bcx::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text = beforeNul(asText(data, size));
  const HeapBytes t = HeapBytes::text(text);
  HeapBytes out(bcx::kCodewordRoom);
  char* r = bcxCodewordToBinary(t.data(), out.data());
  if (text.empty()) {
    FUZZ_CHECK(r == nullptr && out.untouched(), "the empty text");
    return 0;
  }
  FUZZ_CHECK(r == out.data(), shown(text));
  const auto v = static_cast<uint32_t>(bcx::testing::exactReadLong(text));
  std::string expect;
  for (uint32_t bit = 0x80; bit != 0; bit >>= 1) expect += (v & bit) != 0 ? '1' : '0';
  FUZZ_CHECK(out.data()[8] == '\0' && out.result() == expect,
             shown(text) + " gave " + shown(out.result()) + ", expected " + expect);
  FUZZ_CHECK(bcxCodewordToBinary(t.data(), nullptr) == nullptr, shown(text));
  return 0;
}
