// Exported filters, the first-character screen and the code classification.
#include "bcxlib.h"
#include "common/text.h"
#include "screen/char_classes.h"
#include "screen/code_classes.h"
#include "screen/filters.h"

using namespace bcx;

namespace {

template <class Keep>
char* filterExport(const char* text, char* out, Keep keep) noexcept {
  if (text == nullptr || out == nullptr || *text == '\0') return nullptr;
  screen::filterInto(view(text), out, keep);
  return out;
}

int32_t classify(const char* code, bool (*test)(int32_t)) noexcept {
  return !absentOrEmpty(code) && screen::codeIs(view(code), test) ? 1 : 0;
}

int32_t classifyList(const char* codes, bool (*test)(int32_t)) noexcept {
  return !absentOrEmpty(codes) && screen::anyTokenIs(codes, test) ? 1 : 0;
}

}  // namespace

extern "C" {

char* BCX_CALL bcxGetCode128RefinedData(const char* text, char* out) noexcept {
  return filterExport(text, out, screen::isPrintableAscii);
}

char* BCX_CALL bcxFilterNumbers(const char* text, char* out) noexcept { return filterExport(text, out, isDigit); }

char* BCX_CALL bcxFilterAlphaNum(const char* text, char* out) noexcept {
  return filterExport(text, out, screen::isAsciiAlnum);
}

int32_t BCX_CALL bcxIsInputStringValid(const char* text) noexcept {
  return !absentOrEmpty(text) && screen::isPrintableAscii(text[0]) ? 1 : 0;
}

int32_t BCX_CALL bcxIsSpecialChar(const char* code) noexcept { return classify(code, screen::isSpecialCode); }

int32_t BCX_CALL bcxIsTextChar(const char* code) noexcept { return classify(code, screen::isTextCode); }

int32_t BCX_CALL bcxContainsSpecialChars(const char* codes) noexcept {
  return classifyList(codes, screen::isSpecialCode);
}

int32_t BCX_CALL bcxContainsTextChars(const char* codes) noexcept { return classifyList(codes, screen::isTextCode); }

}  // extern "C"
