// Number arguments and results as text, read and written so that equal
// texts mean equal bits: the case tables, bcx call, the fuzzers' seeds and
// the bindings' case rows all read numbers through these.
//
// parseInteger: a whole decimal integer in int64 range, nothing else.
// parseDouble: what std::from_chars reads, and "inf", "infinity" and the NaN
// forms of formatDouble, each with an optional "-".
// formatDouble: the shortest text that reads back to the same bits; NaNs
// with their sign and payload.
#pragma once

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace bcx::invoke {

inline std::optional<int64_t> parseInteger(const char* s) {
  if (s == nullptr) return std::nullopt;
  int64_t v = 0;
  const char* end = s + std::strlen(s);
  auto [p, ec] = std::from_chars(s, end, v);
  if (ec != std::errc() || p != end) return std::nullopt;
  return v;
}

namespace detail {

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

}  // namespace detail

inline std::optional<double> parseDouble(const char* s) {
  using namespace detail;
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
  using namespace detail;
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

}  // namespace bcx::invoke
