// Writes the shared case tables (tests/cases) and the export table as plain
// lines that bindings in other languages read, so their tests run the very
// rows the C++ suites run. Numbers are converted here, by the parsers the
// C++ suites use, so a reader needs no number grammar of its own.
//
// Lines are tab-separated:
//   fn   NAME BYTES RESULT PARAM...   one per export, in the export table's order
//   room NAME ARG FIXED LEAST         a buffer's room (frame/buffer_sizes.h): FIXED, or
//                                     if 0 the first text's length + 1, at
//                                     least LEAST; buffers not listed: length + 1
//   row  FILE:LINE NAME ARG... EXPECT one per case row
// Kinds (RESULT, PARAM): int32, uint32, double, text (const char*), buffer
// (char*; as a result, the buffer's address or null).
// Arguments: "-" absent, "@out" a buffer of the documented room, "@same" the
// first argument's own storage, "t:HEX" a text's bytes, "u:N" an unsigned
// number, "d:HEX" a double's 64 bits.
// Expected: "d:HEX" for double results, else "t:HEX", the result as the C++
// suites write it (decimal, the text, "(null)", "QUOTIENT REMAINDER").
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "cases/all.h"
#include "frame/buffer_sizes.h"

namespace {

using bcx::invoke::isMarker;

template <class T>
constexpr const char* kindOf() {
  if constexpr (std::is_same_v<T, const char*>) return "text";
  else if constexpr (std::is_same_v<T, char*>) return "buffer";
  else if constexpr (std::is_same_v<T, int32_t>) return "int32";
  else if constexpr (std::is_same_v<T, uint32_t>) return "uint32";
  else if constexpr (std::is_same_v<T, double>) return "double";
  else static_assert(!sizeof(T), "a kind of value the bindings do not know");
}

struct Signature {
  const char* result;
  const char* params[4];
  int arity;
};

template <class R, class... A>
constexpr Signature signatureOf(R (*)(A...) noexcept) {
  return Signature{kindOf<R>(), {kindOf<A>()...}, static_cast<int>(sizeof...(A))};
}
template <class R, class... A>
constexpr Signature signatureOf(R (*)(A...)) {
  return Signature{kindOf<R>(), {kindOf<A>()...}, static_cast<int>(sizeof...(A))};
}

const Signature* find(std::string_view fn) {
#define BCX_EXPORT(name, bytes)                          \
  if (fn == #name) {                                     \
    static constexpr Signature s = signatureOf(&::name); \
    return &s;                                           \
  }
#include "frame/exports.inc"
#undef BCX_EXPORT
  return nullptr;
}

std::string hex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::string bits(double v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(std::bit_cast<uint64_t>(v)));
  return buf;
}

[[noreturn]] void bad(const bcx::cases::Case& c, const char* what) {
  std::fprintf(stderr, "%s:%d: %s: %s\n", c.file, c.line, c.fn, what);
  std::exit(1);
}

std::string argument(const bcx::cases::Case& c, const char* kind, const char* a) {
  using namespace bcx::invoke;
  if (std::strcmp(kind, "buffer") == 0) {
    if (a == nullptr) return "-";
    if (isMarker(a, kOut)) return "@out";
    if (isMarker(a, kSame)) return "@same";
    bad(c, "a buffer argument that is neither a buffer, the first text nor absent");
  }
  if (std::strcmp(kind, "text") == 0) return a == nullptr ? "-" : "t:" + hex(a);
  if (std::strcmp(kind, "double") == 0) {
    auto v = parseDouble(a);
    if (!v) bad(c, "a number argument that does not parse");
    return "d:" + bits(*v);
  }
  auto v = parseInteger(a);
  if (!v || *v < -2147483648LL || *v > 4294967295LL) bad(c, "a number argument that does not parse");
  return "u:" + std::to_string(static_cast<uint32_t>(*v));
}

}  // namespace

int main() {
  std::string out;
#define BCX_EXPORT(name, bytes)                                               \
  {                                                                           \
    const Signature& s = *find(#name);                                        \
    out += std::string("fn\t") + #name + "\t" + #bytes + "\t" + s.result;     \
    for (int i = 0; i < s.arity; ++i) out += std::string("\t") + s.params[i]; \
    out += "\n";                                                              \
  }
#include "frame/exports.inc"
#undef BCX_EXPORT
  for (const auto& r : bcx::kBufferRooms)
    out += "room\t" + std::string(r.fn) + "\t" + std::to_string(r.arg) + "\t" + std::to_string(r.fixed) + "\t" +
           std::to_string(r.least) + "\n";
  for (const auto& c : bcx::cases::kAllCases) {
    const Signature* s = find(c.fn);
    if (s == nullptr) bad(c, "not an exported function");
    const char* file = std::strrchr(c.file, '/');
    out += std::string("row\t") + (file ? file + 1 : c.file) + ":" + std::to_string(c.line) + "\t" + c.fn;
    for (int i = 0; i < s->arity; ++i) out += "\t" + argument(c, s->params[i], c.args[i]);
    if (std::strcmp(s->result, "double") == 0) {
      auto v = bcx::invoke::parseDouble(c.expect);
      if (!v) bad(c, "an expected double that does not parse");
      out += "\td:" + bits(*v);
    } else {
      out += "\tt:" + hex(c.expect);
    }
    out += "\n";
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
