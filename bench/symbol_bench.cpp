// bcxGetSymPos on the lookups hosts make (a symbol of one to three
// characters in a symbology's character set), against the first-byte
// search it used before it turned to Two-Way on long comparisons, and
// against strstr, each behind the same wrapper. Each iteration takes a
// stream of (set, symbol) pairs in random order; times are per lookup. The
// worst case (a long run of one byte against a needle that matches it far
// at every place) shows what the change is for.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bcxlib.h"
#include "bench_common.h"
#include "common/text_scan.h"

namespace {

// The search as it was: first-byte candidates, each compared byte by byte,
// in time the product of the two lengths at worst.
const char* firstByteOnly(const char* text, const char* needle) noexcept {
  const char first = needle[0];
  if (first == '\0') return text;
  for (const char* p = text;; ++p) {
    p = bcx::scan::findByteOrEnd(p, first);
    if (*p == '\0') return nullptr;
    std::size_t i = 1;
    while (needle[i] != '\0' && p[i] == needle[i]) ++i;
    if (needle[i] == '\0') return p;
    if (p[i] == '\0') return nullptr;
  }
}

// bcxGetSymPos's wrapper around another search, out of line as the export is.
template <const char* (*kFind)(const char*, const char*) noexcept>
[[gnu::noinline]] int32_t symPosWith(const char* set, const char* symbol) noexcept {
  if (set == nullptr || symbol == nullptr) return 0;
  const char* hit = kFind(set, symbol);
  return hit == nullptr ? 0 : static_cast<int32_t>(hit - set);
}

const char* findText(const char* text, const char* needle) noexcept { return bcx::scan::findText(text, needle); }

const char* cStrstr(const char* text, const char* needle) noexcept { return std::strstr(text, needle); }

struct Lookups {
  std::vector<std::string> sets;  // sets[i] is searched for symbols[i]
  std::vector<std::string> symbols;
};

// The character sets of Code 39, Code 128 (set B) and Codabar; symbols of
// one character from each (every place of the set alike), some absent, and
// a few of two and three characters, present and near misses.
Lookups ordinary() {
  std::string code128;
  for (char c = ' '; c < 127; ++c) code128 += c;
  const std::string sets[] = {"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%", code128, "0123456789-$:/.+ABCD"};
  Lookups l;
  std::mt19937_64 rng(20270104);
  for (int i = 0; i < 240; ++i) {
    const std::string& set = sets[i % 3];
    std::string symbol;
    switch (i % 8) {
      case 0:
        symbol = "a";  // absent from the Code 39 and Codabar sets
        break;
      case 1: symbol = set.substr(rng() % (set.size() - 2), 2 + rng() % 2); break;
      case 2:
        symbol = set.substr(rng() % (set.size() - 1), 2);
        symbol.back() = '\x7f';  // a near miss
        break;
      default: symbol = set.substr(rng() % set.size(), 1);
    }
    l.sets.push_back(set);
    l.symbols.push_back(symbol);
  }
  return l;
}

// 64 KiB of 'a' against 'a' * 1000 then 'b': absent, found only after a
// thousand compares at every place by the first-byte search.
Lookups worst() { return {{std::string(65536, 'a')}, {std::string(1000, 'a') + 'b'}}; }

template <int32_t (*kSymPos)(const char*, const char*) noexcept>
void lookUp(benchmark::State& state, const Lookups& l) {
  // One seed for both streams, so that entry k of each is the same pair.
  const bcx::bench::TextStream sets(l.sets, 20270104);
  const bcx::bench::TextStream symbols(l.symbols, 20270104);
  const std::size_t n = l.sets.size() == 1 ? 16 : sets.size();
  for (auto _ : state) {
    auto s = sets.begin();
    auto y = symbols.begin();
    for (std::size_t k = 0; k < n; ++k, ++s, ++y) benchmark::DoNotOptimize(kSymPos((*s).data(), (*y).data()));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}

int32_t libSymPos(const char* set, const char* symbol) noexcept { return bcxGetSymPos(set, symbol); }

const Lookups kOrdinary = ordinary();
const Lookups kWorst = worst();

void BM_lib(benchmark::State& state) { lookUp<libSymPos>(state, state.range(0) == 0 ? kOrdinary : kWorst); }
void BM_before(benchmark::State& state) {
  lookUp<symPosWith<firstByteOnly>>(state, state.range(0) == 0 ? kOrdinary : kWorst);
}
void BM_findText(benchmark::State& state) {
  lookUp<symPosWith<findText>>(state, state.range(0) == 0 ? kOrdinary : kWorst);
}
void BM_strstr(benchmark::State& state) {
  lookUp<symPosWith<cStrstr>>(state, state.range(0) == 0 ? kOrdinary : kWorst);
}

BENCHMARK(BM_lib)->Name("Symbol/lib")->Arg(0)->Arg(1);
BENCHMARK(BM_findText)->Name("Symbol/find_text")->Arg(0)->Arg(1);
BENCHMARK(BM_before)->Name("Symbol/first_byte_only")->Arg(0)->Arg(1);
BENCHMARK(BM_strstr)->Name("Symbol/strstr")->Arg(0)->Arg(1);

}  // namespace
