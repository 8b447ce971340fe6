// The three character filters and the first-character screen against plain
// per-character loops. Each filter writes into a buffer of exactly the
// documented room (the text's length plus one) and into the text's own
// storage; nothing past the result's NUL may change.
#include "bcxlib.h"
#include "fuzz_common.h"

using namespace bcx::fuzz;

namespace {

using Filter = char*(BCX_CALL*)(const char*, char*)BCX_NOEXCEPT;

bool printable(char c) { return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) <= 0x7E; }
bool digit(char c) { return c >= '0' && c <= '9'; }
bool alnum(char c) { return digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

template <class Keep>
std::string plainFilter(std::string_view t, Keep keep) {
  std::string out;
  for (char c : t)
    if (keep(c)) out += c;
  return out;
}

template <class Keep>
void checkFilter(const char* name, Filter f, std::string_view text, Keep keep) {
  HeapBytes in = HeapBytes::text(text);
  HeapBytes out(text.size() + 1);
  char* r = f(in.data(), out.data());
  if (text.empty()) {
    FUZZ_CHECK(r == nullptr && out.untouched(), std::string(name) + " on the empty text");
    return;
  }
  const std::string expect = plainFilter(text, keep);
  FUZZ_CHECK(r == out.data(), std::string(name) + " of " + shown(text) + " did not return its buffer");
  FUZZ_CHECK(out.hasNul() && out.result() == expect,
             std::string(name) + " of " + shown(text) + " gave " + shown(out.result()) + ", expected " + shown(expect));
  FUZZ_CHECK(out.untouchedAfterResult(), std::string(name) + " of " + shown(text) + " wrote past its NUL");
  FUZZ_CHECK(in.view() == HeapBytes::text(text).view(), std::string(name) + " changed its text");

  // In place: the result replaces the text's start; the rest stays as it was.
  char* r2 = f(in.data(), in.data());
  FUZZ_CHECK(r2 == in.data() && in.result() == expect, std::string(name) + " in place of " + shown(text));
  FUZZ_CHECK(in.view().substr(expect.size() + 1) == HeapBytes::text(text).view().substr(expect.size() + 1),
             std::string(name) + " in place of " + shown(text) + " wrote past its NUL");

  // An absent buffer: null, whatever the text.
  FUZZ_CHECK(f(in.data(), nullptr) == nullptr, name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text = beforeNul(asText(data, size));
  checkFilter("bcxGetCode128RefinedData", bcxGetCode128RefinedData, text, printable);
  checkFilter("bcxFilterNumbers", bcxFilterNumbers, text, digit);
  checkFilter("bcxFilterAlphaNum", bcxFilterAlphaNum, text, alnum);

  const HeapBytes t = HeapBytes::text(text);
  const int32_t valid = bcxIsInputStringValid(t.data());
  FUZZ_CHECK(valid == (!text.empty() && printable(text[0]) ? 1 : 0), shown(text));
  return 0;
}
