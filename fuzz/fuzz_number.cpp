// Number reading: bcxGetLongFromString and every entry of the reader behind
// it (the bounded view, the NUL-terminated text, the code-text shortcut and
// the plain reader alone) against the exact rational reference, and
// bcxGetLongFromDouble against a plain clamp.
//
// Input: the whole input is the text (a C caller sees it up to its first
// NUL; the reader's bounded view sees every byte). Its first 8 bytes, when
// there are 8, are also a double for bcxGetLongFromDouble.
#include <cstring>

#include "bcxlib.h"
#include "digits/number_reader.h"
#include "fuzz_common.h"
#include "support/exact_number.h"
#include "support/plain_reader.h"

using namespace bcx::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view all = asText(data, size);
  const std::string_view text = beforeNul(all);
  const int32_t expect = bcx::testing::exactReadLong(text);

  const HeapBytes cText = HeapBytes::text(text);
  const int32_t got = bcxGetLongFromString(cText.data());
  FUZZ_CHECK(got == expect, shown(text) + " read " + std::to_string(got) + ", exact " + std::to_string(expect));

  // The bounded view, no NUL after it: a NUL inside stops the number like
  // any other character the grammar does not take.
  const HeapBytes bounded = HeapBytes::bytes(all);
  const int32_t core = bcx::digits::readLong(bounded.view());
  FUZZ_CHECK(core == expect, shown(all) + " read " + std::to_string(core) + ", exact " + std::to_string(expect));

  // The reader's other entries: the plain reader alone, and the reader
  // of a NUL-terminated text.
  const int32_t general = bcx::digits::readLongPlain(bounded.view());
  FUZZ_CHECK(general == expect, shown(all) + " readLongPlain " + std::to_string(general));
  const int32_t terminated = bcx::digits::readLongText(cText.data());
  FUZZ_CHECK(terminated == expect, shown(text) + " readLongText " + std::to_string(terminated));

  if (size >= sizeof(double)) {
    double v;
    std::memcpy(&v, data, sizeof v);
    const int32_t clamped = bcxGetLongFromDouble(v);
    FUZZ_CHECK(clamped == bcx::testing::clampTruncate(v), std::to_string(v) + " gave " + std::to_string(clamped));
  }
  return 0;
}
