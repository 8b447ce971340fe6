// Calling any exported function by name with its arguments written as text,
// and its result written back as text. Used by the case-table suites (native,
// dlopen, threads, guard pages, the Windows host) and by `bcx call`, so that
// one table of rows can drive every way of reaching the library.
//
// Arguments: a text argument is passed as given (nullptr = absent). Number
// arguments are read by their type: uint32 (a negative value gives its bit
// pattern, -1 = 4294967295) or double ("inf", "-0", "nan" and the NaN forms
// of formatDouble). An output-buffer argument is kOut (a buffer of exactly
// the room frame/rooms.h gives it), kSame (the storage of the first text
// argument, for in-place calls) or nullptr (absent).
//
// Results: integers in decimal; text results as written, or "(null)";
// doubles in the shortest form that reads back to the same bits ("-0",
// "inf", NaNs with sign and payload: see formatDouble), so that comparing
// texts compares bits. A text result is followed by the text of any other
// buffer given, after a space (bcxDivStr: "QUOTIENT REMAINDER"). Buffers are
// pre-filled with a canary; if a call writes where it must not (anything
// when it answers null, or past the result's NUL), " !wrote-outside" is
// appended to the result.
#pragma once

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "bcxlib.h"
#include "frame/rooms.h"

namespace bcx::invoke {

inline constexpr char kOut[] = "\x01@out";    // an output buffer of its documented room
inline constexpr char kSame[] = "\x01@same";  // the first argument's own storage

inline bool isMarker(const char* a, const char* marker) {
  return a != nullptr && std::strcmp(a, marker) == 0;
}

// Every exported function, by name, as a pointer of its exact type.
struct Api {
#define BCX_EXPORT(name, bytes) decltype(&::name) name = nullptr;
#include "frame/exports.inc"
#undef BCX_EXPORT
};

// The library linked into this program.
inline Api linkedApi() {
  Api api;
#define BCX_EXPORT(name, bytes) api.name = &::name;
#include "frame/exports.inc"
#undef BCX_EXPORT
  return api;
}

// Fills an Api by looking each function up; lookup(name, bytes) returns the
// address or nullptr. Returns false if any function is missing.
template <class Lookup>
bool resolveApi(Api& api, Lookup&& lookup) {
  bool all = true;
#define BCX_EXPORT(name, bytes)                                            \
  api.name = reinterpret_cast<decltype(api.name)>(lookup(#name, bytes)); \
  all = all && api.name != nullptr;
#include "frame/exports.inc"
#undef BCX_EXPORT
  return all;
}

// Where texts and buffers live during a call. The default keeps them in
// ordinary heap storage; a guard-page placement puts each one flush against
// an inaccessible page.
class Placement {
 public:
  virtual ~Placement() = default;
  // A writable copy of text (with its NUL) that stays valid until reset().
  virtual char* text(std::string_view t) {
    auto& s = store_.emplace_back(t.begin(), t.end());
    s.push_back('\0');
    return s.data();
  }
  // room writable bytes, valid until reset().
  virtual char* buffer(std::size_t room) {
    auto& s = store_.emplace_back(room == 0 ? 1 : room, '\0');
    return s.data();
  }
  virtual void reset() { store_.clear(); }

 private:
  std::deque<std::vector<char>> store_;
};

inline constexpr char kCanary = '\x5a';  // 'Z', not a character any result writes by itself past its NUL

namespace detail {

inline std::optional<int64_t> parseInteger(const char* s) {
  if (s == nullptr) return std::nullopt;
  int64_t v = 0;
  const char* end = s + std::strlen(s);
  auto [p, ec] = std::from_chars(s, end, v);
  if (ec != std::errc() || p != end) return std::nullopt;
  return v;
}

// NaNs are written with their sign and payload, so that equal texts mean
// equal bits: "nan" is the default quiet NaN, "nan(0x1)" a quiet NaN with
// payload 1 (the fraction bits below the quiet bit, as C's strtod reads it),
// "snan(0x1)" a signalling NaN, and "-" before any of them sets the sign.
inline constexpr uint64_t kQuietBit = uint64_t{1} << 51;
inline constexpr uint64_t kFraction = (uint64_t{1} << 52) - 1;
inline constexpr uint64_t kExponent = uint64_t{0x7FF} << 52;

inline std::optional<uint64_t> parseNanPayload(std::string_view t) {
  if (t.empty()) return 0;
  if (t.size() < 5 || !t.starts_with("(0x") || !t.ends_with(")")) return std::nullopt;
  uint64_t v = 0;
  const char* first = t.data() + 3;
  const char* last = t.data() + t.size() - 1;
  auto [p, ec] = std::from_chars(first, last, v, 16);
  if (ec != std::errc() || p != last || v > kFraction) return std::nullopt;
  return v;
}

inline std::optional<double> parseDouble(const char* s) {
  if (s == nullptr) return std::nullopt;
  std::string_view t(s);
  bool neg = !t.empty() && t[0] == '-';
  std::string_view body = neg ? t.substr(1) : t;
  double v = 0;
  if (body == "inf" || body == "infinity") {
    v = std::numeric_limits<double>::infinity();
  } else if (body.starts_with("nan") || body.starts_with("snan")) {
    const bool quiet = body[0] == 'n';
    const auto payload = parseNanPayload(body.substr(quiet ? 3 : 4));
    if (!payload || (*payload & kQuietBit) != 0 || (!quiet && *payload == 0)) return std::nullopt;
    // Made from its bits with the sign, never negated as a double: x87
    // arithmetic (32-bit x86 without SSE2) would quiet a signalling NaN.
    const uint64_t sign = neg ? uint64_t{1} << 63 : 0;
    return std::bit_cast<double>(sign | kExponent | (quiet ? kQuietBit : 0) | *payload);
  } else {
    auto [p, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
    if (ec != std::errc() || p != body.data() + body.size()) return std::nullopt;
  }
  return neg ? -v : v;
}

inline std::string formatDouble(double v) {
  // A NaN is told by its bits, before any floating-point operation: on x87
  // one would quiet a signalling NaN.
  const auto bits = std::bit_cast<uint64_t>(v);
  if ((bits & kExponent) == kExponent && (bits & kFraction) != 0) {
    const bool quiet = (bits & kQuietBit) != 0;
    const uint64_t payload = bits & kFraction & ~kQuietBit;
    std::string out = (bits >> 63) != 0 ? "-" : "";
    out += quiet ? "nan" : "snan";
    if (payload != 0 || !quiet) {
      char hex[24];
      auto [p, ec] = std::to_chars(hex, hex + sizeof hex, payload, 16);
      (void)ec;
      out += "(0x" + std::string(hex, p) + ")";
    }
    return out;
  }
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  (void)ec;
  return std::string(buf, p);
}

struct Buffer {
  char* data = nullptr;
  std::size_t room = 0;
  std::string original;  // in place: the text's bytes before the call
  bool inPlace = false;
};

// A buffer argument: absent, fresh with the given room, or the storage of
// the first text argument.
inline Buffer makeBuffer(const char* arg, std::size_t room, Placement& place, char* firstText) {
  if (arg == nullptr) return Buffer{};
  if (isMarker(arg, kSame)) {
    Buffer b;
    b.data = firstText;
    b.inPlace = true;
    if (firstText != nullptr) b.original.assign(firstText, std::strlen(firstText) + 1);
    return b;
  }
  char* b = place.buffer(room);
  std::fill(b, b + room, kCanary);
  Buffer fresh;
  fresh.data = b;
  fresh.room = room;
  return fresh;
}

// True if the buffer holds canary bytes everywhere except the NUL-terminated
// text at its start (when written is true) or everywhere (when it is false);
// for an in-place buffer, the text's old bytes stand in for the canary.
inline bool untouchedOutside(const Buffer& b, bool written) {
  if (b.data == nullptr) return true;
  if (b.inPlace) {
    // The text's storage: unchanged if nothing was written, and unchanged
    // after the new NUL (up to the old one) if something was.
    const std::size_t n = b.original.size();
    std::size_t from = 0;
    if (written) {
      const void* nul = std::memchr(b.data, '\0', n);
      if (nul == nullptr) return false;
      from = static_cast<std::size_t>(static_cast<const char*>(nul) - b.data) + 1;
    }
    return std::memcmp(b.data + from, b.original.data() + from, n - from) == 0;
  }
  std::size_t from = 0;
  if (written) {
    const void* nul = std::memchr(b.data, '\0', b.room);
    if (nul == nullptr) return false;
    from = static_cast<std::size_t>(static_cast<const char*>(nul) - b.data) + 1;
  }
  for (std::size_t i = from; i < b.room; ++i)
    if (b.data[i] != kCanary) return false;
  return true;
}

inline std::string textResult(const char* r) { return r == nullptr ? "(null)" : std::string(r); }

inline const char* textArg(const char* a, Placement& place) {
  return a == nullptr ? nullptr : place.text(a);
}

}  // namespace detail

// An exported function's type taken apart: its result and its arguments.
template <class F>
struct Signature;
template <class R, class... A>
struct Signature<R(BCX_CALL*)(A...) BCX_NOEXCEPT> {
  using Result = R;
  using Args = std::tuple<A...>;
};

namespace detail {

// An argument read from its text by its type; false if a number does not
// parse or is out of range.
inline bool argFrom(const char* a, double& v) {
  const auto d = parseDouble(a);
  if (d) v = *d;
  return d.has_value();
}
inline bool argFrom(const char* a, uint32_t& v) {
  const auto n = parseInteger(a);
  if (!n || *n < -2147483648LL || *n > 4294967295LL) return false;
  v = static_cast<uint32_t>(*n);
  return true;
}

// Calls f with args read by its argument types: texts first (placed as
// given), then buffers of the room frame/rooms.h gives them, then numbers.
// A text result is followed by the text of every other buffer given (the
// remainder of bcxDivStr).
template <class F, std::size_t... I>
std::optional<std::string> callTyped(F f, std::string_view fn, const char* const* args, Placement& place,
                                     std::index_sequence<I...>) {
  using Sig = Signature<F>;
  using Args = typename Sig::Args;
  Args values{};
  Buffer buffers[sizeof...(I) + 1];
  char* firstText = nullptr;
  bool haveFirst = false;
  bool ok = true;
  auto readText = [&](auto& v, std::size_t i) {
    if constexpr (std::is_same_v<std::remove_reference_t<decltype(v)>, const char*>) {
      char* t = const_cast<char*>(textArg(args[i], place));
      v = t;
      if (!haveFirst) firstText = t, haveFirst = true;
    }
  };
  (readText(std::get<I>(values), I), ...);
  auto readOther = [&](auto& v, std::size_t i) {
    using T = std::remove_reference_t<decltype(v)>;
    if constexpr (std::is_same_v<T, char*>) {
      const std::size_t length = firstText == nullptr ? 0 : std::strlen(firstText);
      buffers[i] = makeBuffer(args[i], bcx::bufferRoom(fn, i, length), place, firstText);
      v = buffers[i].data;
    } else if constexpr (!std::is_same_v<T, const char*>) {
      ok = ok && argFrom(args[i], v);
    }
  };
  (readOther(std::get<I>(values), I), ...);
  if (!ok) return std::nullopt;

  using R = typename Sig::Result;
  const R r = std::apply(f, values);
  std::string out;
  bool written = false;
  if constexpr (std::is_same_v<R, char*>) {
    out = textResult(r);
    written = r != nullptr;
    for (std::size_t i = 0; i < sizeof...(I) && written; ++i)
      if (buffers[i].data != nullptr && buffers[i].data != r) out += " " + std::string(buffers[i].data);
  } else if constexpr (std::is_same_v<R, double>) {
    out = formatDouble(r);
  } else {
    out = std::to_string(r);
  }
  for (std::size_t i = 0; i < sizeof...(I); ++i)
    if (!untouchedOutside(buffers[i], written)) return out + " !wrote-outside";
  return out;
}

}  // namespace detail

// Calls the named function with args (as many as it takes) and returns its
// result as text, or std::nullopt if the name is unknown or a number
// argument does not parse.
inline std::optional<std::string> call(const Api& api, std::string_view fn, const char* const* args,
                                       Placement& place) {
#define BCX_EXPORT(name, bytes)                                                                   \
  if (fn == #name)                                                                                \
    return detail::callTyped(api.name, fn, args, place,                                           \
                             std::make_index_sequence<std::tuple_size_v<Signature<decltype(api.name)>::Args>>());
#include "frame/exports.inc"
#undef BCX_EXPORT
  return std::nullopt;
}

}  // namespace bcx::invoke
