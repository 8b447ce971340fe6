// Exported codeword, symbol and extreme functions.
#include "bcxlib.h"
#include "common/text.h"
#include "digits/number_reader.h"
#include "symbols/symbols.h"

using namespace bcx;

namespace {

// One first-occurrence search over the caller's texts, byte for byte.
const char* findSymbol(const char* set, const char* symbol) noexcept { return scan::findText(set, symbol); }

}  // namespace

extern "C" {

char* BCX_CALL bcxCodewordToBinary(const char* code, char* out) noexcept {
  if (absentOrEmpty(code) || out == nullptr) return nullptr;
  symbols::writeBits(digits::readLong(view(code)), out);
  return out;
}

int32_t BCX_CALL bcxGetSymPos(const char* symbolSet, const char* symbol) noexcept {
  if (symbolSet == nullptr || symbol == nullptr) return 0;
  const char* hit = findSymbol(symbolSet, symbol);
  return hit == nullptr ? 0 : static_cast<int32_t>(hit - symbolSet);
}

int32_t BCX_CALL bcxIsValidSymbol(const char* symbolSet, const char* symbol) noexcept {
  if (symbolSet == nullptr || symbol == nullptr) return 0;
  return findSymbol(symbolSet, symbol) != nullptr ? 1 : 0;
}

double BCX_CALL bcxMIN3(double a, double b, double c) noexcept { return symbols::min3(a, b, c); }

double BCX_CALL bcxMAX3(double a, double b, double c) noexcept { return symbols::max3(a, b, c); }

}  // extern "C"
