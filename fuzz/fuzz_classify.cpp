// Single-code and list classification against the class ranges applied to
// the exact reader's value, and the lists against a plain split at spaces
// that passes over empty tokens.
#include "bcxlib.h"
#include "fuzz_common.h"
#include "support/exact_number.h"

using namespace bcx::fuzz;

namespace {

bool special(int32_t c) { return (c >= -4 && c <= 31) || (c >= 127 && c <= 255); }
bool textChar(int32_t c) { return (c >= 32 && c <= 47) || (c >= 58 && c <= 126); }

int32_t plainSingle(std::string_view code, bool (*inClass)(int32_t)) {
  return !code.empty() && inClass(bcx::testing::exactReadLong(code)) ? 1 : 0;
}

int32_t plainList(std::string_view list, bool (*inClass)(int32_t)) {
  std::size_t start = 0;
  for (std::size_t i = 0; i <= list.size(); ++i) {
    if (i == list.size() || list[i] == ' ') {
      if (plainSingle(list.substr(start, i - start), inClass) == 1) return 1;
      start = i + 1;
    }
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text = beforeNul(asText(data, size));
  const HeapBytes t = HeapBytes::text(text);

  const int32_t isSpecial = bcxIsSpecialChar(t.data());
  const int32_t isText = bcxIsTextChar(t.data());
  FUZZ_CHECK(isSpecial == plainSingle(text, special), shown(text));
  FUZZ_CHECK(isText == plainSingle(text, textChar), shown(text));
  FUZZ_CHECK(!(isSpecial == 1 && isText == 1), shown(text) + " in both classes");

  const int32_t anySpecial = bcxContainsSpecialChars(t.data());
  const int32_t anyText = bcxContainsTextChars(t.data());
  FUZZ_CHECK(anySpecial == plainList(text, special), shown(text));
  FUZZ_CHECK(anyText == plainList(text, textChar), shown(text));
  // A text without a space is a list of one token.
  if (text.find(' ') == std::string_view::npos) FUZZ_CHECK(anySpecial == isSpecial && anyText == isText, shown(text));
  return 0;
}
