// Writes each fuzzer's seed corpus from the shared case tables and from
// seed_rows.inc. Every row becomes one input for each fuzzer that names its
// function (fuzzed.inc, which the build reads off the fuzzers' sources), in
// the format the function's argument types give: its texts joined by NULs,
// or its numbers' bytes one after another (see the fuzzers' header
// comments). Every text of every row also seeds the number fuzzer, since
// the reader takes any text. Usage: bcx_fuzz_seeds OUTDIR
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "cases/all.h"

namespace {

struct Fuzzed {
  const char* fn;
  const char* fuzzer;
};

const Fuzzed kFuzzed[] = {
#define BCX_FUZZED(name, fuzzer) {#name, fuzzer},
#include "fuzzed.inc"
#undef BCX_FUZZED
};

// Rows that only seed the fuzzers.
using bcx::cases::OUT;
const bcx::cases::Case kSeedRows[] = {
#include "seed_rows.inc"
};

template <class T>
std::string bytesOf(T v) {
  std::string s(sizeof v, '\0');
  std::memcpy(s.data(), &v, sizeof v);
  return s;
}

struct Input {
  std::string bytes;               // in the format of the function's fuzzers
  std::vector<std::string> texts;  // its text arguments
};

// The row as an input; nothing if a text is absent or a number unreadable.
template <class F, std::size_t... I>
std::optional<Input> inputFrom(const bcx::cases::Case& c, std::index_sequence<I...>) {
  using Args = typename bcx::invoke::Signature<F>::Args;
  Input in;
  bool ok = true;
  auto add = [&](std::size_t i, auto* type) {
    using T = std::remove_pointer_t<decltype(type)>;
    const char* a = c.args[i];
    if constexpr (std::is_same_v<T, const char*>) {
      if (a == nullptr) {
        ok = false;
        return;
      }
      if (!in.texts.empty()) in.bytes += '\0';
      in.bytes += a;
      in.texts.emplace_back(a);
    } else if constexpr (std::is_same_v<T, uint32_t>) {
      const auto v = bcx::invoke::parseInteger(a);
      if (v) in.bytes += bytesOf(static_cast<uint32_t>(*v));
      ok = ok && v.has_value();
    } else if constexpr (std::is_same_v<T, double>) {
      const auto v = bcx::invoke::parseDouble(a);
      if (v) in.bytes += bytesOf(*v);
      ok = ok && v.has_value();
    }
  };
  (add(I, static_cast<std::tuple_element_t<I, Args>*>(nullptr)), ...);
  if (!ok) return std::nullopt;
  return in;
}

std::optional<Input> inputOf(const bcx::cases::Case& c) {
#define BCX_EXPORT(name, bytes)          \
  if (std::strcmp(c.fn, #name) == 0)     \
    return inputFrom<decltype(&::name)>( \
        c, std::make_index_sequence<std::tuple_size_v<bcx::invoke::Signature<decltype(&::name)>::Args>>());
#include "frame/exports.inc"
#undef BCX_EXPORT
  std::fprintf(stderr, "%s:%d: %s is not an exported function\n", c.file, c.line, c.fn);
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bcx_fuzz_seeds OUTDIR\n");
    return 2;
  }
#define BCX_EXPORT(name, bytes)                                                    \
  if (std::none_of(std::begin(kFuzzed), std::end(kFuzzed),                         \
                   [](const Fuzzed& f) { return std::strcmp(f.fn, #name) == 0; })) \
    std::fprintf(stderr, "bcx_fuzz_seeds: no fuzzer names %s; its rows seed the number fuzzer alone\n", #name);
#include "frame/exports.inc"
#undef BCX_EXPORT

  std::vector<const bcx::cases::Case*> rows;
  for (const auto& c : bcx::cases::kAllCases) rows.push_back(&c);
  for (const auto& c : kSeedRows) rows.push_back(&c);

  std::map<std::string, std::set<std::string>> corpus;
  for (const auto* row : rows) {
    const auto input = inputOf(*row);
    if (!input) continue;
    for (const auto& f : kFuzzed)
      if (std::strcmp(f.fn, row->fn) == 0) corpus[f.fuzzer].insert(input->bytes);
    for (const auto& t : input->texts) corpus["number"].insert(t);
  }

  const std::filesystem::path out = argv[1];
  for (const auto& f : kFuzzed) std::filesystem::create_directories(out / f.fuzzer);
  for (const auto& [fuzzer, inputs] : corpus) {
    std::filesystem::create_directories(out / fuzzer);
    int n = 0;
    for (const auto& input : inputs) {
      char name[32];
      std::snprintf(name, sizeof name, "row-%04d", n++);
      std::ofstream(out / fuzzer / name, std::ios::binary)
          .write(input.data(), static_cast<std::streamsize>(input.size()));
    }
  }
  return 0;
}
