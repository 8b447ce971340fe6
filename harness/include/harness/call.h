// Calling any exported function by name with its arguments written as text,
// and its result written back as text. Used by the case-table suites (native,
// dlopen, threads, guard pages, the Windows host), the fuzzers' seeds, the
// bindings' case rows and `bcx call`, so that one table of rows can drive
// every way of reaching the library.
//
// Arguments: a text argument is passed as given (nullptr = absent). Number
// arguments are read by their type: uint32 (a negative value gives its bit
// pattern, -1 = 4294967295) or double ("inf", "-0", "nan" and the NaN forms
// of formatDouble, number_text.h). An output-buffer argument is kOut (a buffer of exactly
// the room frame/buffer_sizes.h gives it), kSame (the storage of the first text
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

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "bcxlib.h"
#include "frame/buffer_sizes.h"
#include "harness/api.h"
#include "harness/buffers.h"
#include "harness/number_text.h"
#include "harness/placement.h"

namespace bcx::invoke {

namespace detail {

inline std::string textResult(const char* r) { return r == nullptr ? "(null)" : std::string(r); }

inline const char* textArg(const char* a, Placement& place) { return a == nullptr ? nullptr : place.text(a); }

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
// given), then buffers of the room frame/buffer_sizes.h gives them, then numbers.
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
inline std::optional<std::string> call(const Api& api, std::string_view fn, const char* const* args, Placement& place) {
#define BCX_EXPORT(name, bytes)                         \
  if (fn == #name)                                      \
    return detail::callTyped(api.name, fn, args, place, \
                             std::make_index_sequence<std::tuple_size_v<Signature<decltype(api.name)>::Args>>());
#include "frame/exports.inc"
#undef BCX_EXPORT
  return std::nullopt;
}

}  // namespace bcx::invoke
