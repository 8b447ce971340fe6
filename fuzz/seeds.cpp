// Writes each fuzzer's seed corpus from the shared case tables and from
// seed_rows.inc: every row
// becomes one input in the format of the fuzzer of its function's family
// (see the fuzzers' header comments). Usage: bcx_fuzz_seeds OUTDIR
// Fails if an exported function has no family, so a new export cannot go
// without seeds.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cases/all.h"

namespace {

enum class Shape { kText, kTwoTexts, kNumber32, kDouble, kThreeDoubles };

struct Family {
  const char* fn;
  std::vector<const char*> fuzzers;  // the first text argument also seeds the others
  Shape shape;
};

const Family kFamilies[] = {
    {"bcxGetEvenSum", {"digit_sums"}, Shape::kText},
    {"bcxGetOddSum", {"digit_sums"}, Shape::kText},
    {"bcxGetTotalSum", {"digit_sums"}, Shape::kText},
    {"bcxAreAllCharacterDigits", {"digit_sums"}, Shape::kText},
    {"bcxGetNumberOfDigitsAtStart", {"digit_sums"}, Shape::kText},
    {"bcxGetLongFromDouble", {"number"}, Shape::kDouble},
    {"bcxGetLongFromString", {"number", "classify", "codeword"}, Shape::kText},
    {"bcxConvertNumberToString", {"division"}, Shape::kNumber32},
    {"bcxDivStr", {"division"}, Shape::kTwoTexts},
    {"bcxGetEan8CheckDigit", {"check_digits"}, Shape::kText},
    {"bcxGetEan13CheckDigit", {"check_digits"}, Shape::kText},
    {"bcxGetUpcACheckDigit", {"check_digits"}, Shape::kText},
    {"bcxGetSSCCCheckChar", {"check_digits"}, Shape::kText},
    {"bcxGetStd2Of5CheckDigit", {"check_digits"}, Shape::kText},
    {"bcxGetPostnetCheckDigit", {"check_digits"}, Shape::kText},
    {"bcxGetSupp2CheckDigit", {"check_digits", "number"}, Shape::kText},
    {"bcxGetSupp5CheckDigit", {"check_digits"}, Shape::kText},
    {"bcxGetCode128RefinedData", {"filters"}, Shape::kText},
    {"bcxFilterNumbers", {"filters"}, Shape::kText},
    {"bcxFilterAlphaNum", {"filters"}, Shape::kText},
    {"bcxIsInputStringValid", {"filters"}, Shape::kText},
    {"bcxIsSpecialChar", {"classify", "number"}, Shape::kText},
    {"bcxIsTextChar", {"classify", "number"}, Shape::kText},
    {"bcxContainsSpecialChars", {"classify"}, Shape::kText},
    {"bcxContainsTextChars", {"classify"}, Shape::kText},
    {"bcxCodewordToBinary", {"codeword", "number"}, Shape::kText},
    {"bcxGetSymPos", {"symbols"}, Shape::kTwoTexts},
    {"bcxIsValidSymbol", {"symbols"}, Shape::kTwoTexts},
    {"bcxMIN3", {"extremes"}, Shape::kThreeDoubles},
    {"bcxMAX3", {"extremes"}, Shape::kThreeDoubles},
};

// Rows that only seed the fuzzers.
using bcx::cases::OUT;
const bcx::cases::Case kSeedRows[] = {
#include "seed_rows.inc"
};

const Family* familyOf(const char* fn) {
  for (const auto& f : kFamilies)
    if (std::strcmp(f.fn, fn) == 0) return &f;
  return nullptr;
}

template <class T>
std::string bytesOf(T v) {
  std::string s(sizeof v, '\0');
  std::memcpy(s.data(), &v, sizeof v);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bcx_fuzz_seeds OUTDIR\n");
    return 2;
  }
  bool complete = true;
#define BCX_EXPORT(name, bytes)                                                     \
  if (familyOf(#name) == nullptr) {                                                 \
    std::fprintf(stderr, "bcx_fuzz_seeds: %s has no fuzzer family\n", #name);      \
    complete = false;                                                               \
  }
#include "frame/exports.inc"
#undef BCX_EXPORT
  if (!complete) return 1;

  std::vector<const bcx::cases::Case*> rows;
  for (const auto& c : bcx::cases::kAllCases) rows.push_back(&c);
  for (const auto& c : kSeedRows) rows.push_back(&c);

  std::map<std::string, std::set<std::string>> corpus;
  for (const auto* row : rows) {
    const auto& c = *row;
    const Family* f = familyOf(c.fn);
    if (f == nullptr) {
      std::fprintf(stderr, "%s:%d: %s has no fuzzer family\n", c.file, c.line, c.fn);
      return 1;
    }
    auto text = [&](int i) { return std::string(c.args[i] == nullptr || bcx::invoke::isMarker(c.args[i], bcx::invoke::kOut) ? "" : c.args[i]); };
    std::string input;
    switch (f->shape) {
      case Shape::kText:
        if (c.args[0] == nullptr) continue;
        input = text(0);
        break;
      case Shape::kTwoTexts:
        if (c.args[0] == nullptr || c.args[1] == nullptr) continue;
        input = text(0) + std::string(1, '\0') + text(1);
        break;
      case Shape::kNumber32: {
        const auto v = bcx::invoke::detail::parseInteger(c.args[0]);
        if (!v) continue;
        input = bytesOf(static_cast<uint32_t>(*v));
        break;
      }
      case Shape::kDouble:
      case Shape::kThreeDoubles: {
        const int n = f->shape == Shape::kDouble ? 1 : 3;
        bool ok = true;
        for (int i = 0; i < n; ++i) {
          const auto v = bcx::invoke::detail::parseDouble(c.args[i]);
          ok = ok && v.has_value();
          if (ok) input += bytesOf(*v);
        }
        if (!ok) continue;
        break;
      }
    }
    corpus[f->fuzzers[0]].insert(input);
    // A text argument is also a good start for the other fuzzers named.
    for (std::size_t i = 1; i < f->fuzzers.size(); ++i) corpus[f->fuzzers[i]].insert(text(0));
    // The divisor text of a division row is a number for the reader too.
    if (f->shape == Shape::kTwoTexts && std::strcmp(f->fuzzers[0], "division") == 0) corpus["number"].insert(text(1));
  }

  const std::filesystem::path out = argv[1];
  for (const auto& f : kFamilies)
    for (const char* fuzzer : f.fuzzers) std::filesystem::create_directories(out / fuzzer);
  for (const auto& [fuzzer, inputs] : corpus) {
    int n = 0;
    for (const auto& input : inputs) {
      char name[32];
      std::snprintf(name, sizeof name, "row-%04d", n++);
      std::ofstream(out / fuzzer / name, std::ios::binary).write(input.data(), static_cast<std::streamsize>(input.size()));
    }
  }
  return 0;
}
