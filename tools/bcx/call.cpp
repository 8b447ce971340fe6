#include "call.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>

#include "exit_status.h"
#include "harness/call.h"
#include "output.h"

namespace bcx::tool {
namespace {

template <class T>
constexpr ArgKind kindOf() {
  if constexpr (std::is_same_v<T, const char*>) return ArgKind::kText;
  else if constexpr (std::is_same_v<T, char*>) return ArgKind::kBuffer;
  else if constexpr (std::is_same_v<T, uint32_t>) return ArgKind::kUnsigned;
  else {
    static_assert(std::is_same_v<T, double>, "an argument type the command line cannot write");
    return ArgKind::kDouble;
  }
}

// Bytes an argument takes on a 32-bit stack: 8 for a double, 4 otherwise.
template <class T>
constexpr std::size_t stackBytes() {
  return std::is_same_v<T, double> ? 8 : 4;
}

template <class Args>
struct Kinds;

template <class... A>
struct Kinds<std::tuple<A...>> {
  static constexpr ArgKind kArgs[] = {kindOf<A>()...};
  static constexpr std::size_t kBytes = (stackBytes<A>() + ...);
};

template <class F>
using KindsOf = Kinds<typename invoke::Signature<F>::Args>;

#define BCX_EXPORT(name, bytes)                                \
  static_assert(KindsOf<decltype(&::name)>::kBytes == (bytes), \
                #name ": exports.inc gives other argument bytes than its type");
#include "frame/exports.inc"
#undef BCX_EXPORT

constexpr FunctionInfo kFunctions[] = {
#define BCX_EXPORT(name, bytes) {#name, bytes, KindsOf<decltype(&::name)>::kArgs},
#include "frame/exports.inc"
#undef BCX_EXPORT
};

std::string_view kindName(ArgKind k) {
  switch (k) {
    case ArgKind::kText: return "TEXT";
    case ArgKind::kBuffer: return "BUFFER";
    case ArgKind::kUnsigned: return "UINT32";
    case ArgKind::kDouble: return "DOUBLE";
  }
  return "?";
}

// Trailing buffers may be left out; they default to @out.
std::size_t leastArgs(const FunctionInfo& f) {
  std::size_t n = f.args.size();
  while (n > 0 && f.args[n - 1] == ArgKind::kBuffer) --n;
  return n;
}

std::string functionNames() {
  return joinNames(kFunctions, [](const auto& f) { return std::string_view(f.name); });
}

// A number that reads as one but does not fit its type (1e400, 2^64).
bool outOfRange(ArgKind kind, const std::string& w) {
  const char* b = w.data();
  const char* e = b + w.size();
  if (kind == ArgKind::kDouble) {
    double v = 0;
    const char* body = b + (w.size() > 1 && w[0] == '-' ? 1 : 0);
    const auto r = std::from_chars(body, e, v);
    return r.ec == std::errc::result_out_of_range && r.ptr == e;
  }
  int64_t v = 0;
  const auto r = std::from_chars(b, e, v);
  return r.ec == std::errc::result_out_of_range && r.ptr == e;
}

int usageError(int errFd, const std::string& m) {
  writeAll(errFd, "bcx call: " + m + "\n");
  return kExitTrouble;
}

}  // namespace

std::span<const FunctionInfo> functions() { return kFunctions; }

const FunctionInfo* findFunction(std::string_view name) {
  for (const auto& f : kFunctions)
    if (f.name == name) return &f;
  return nullptr;
}

std::string usageOf(const FunctionInfo& f) {
  std::string s(f.name);
  const std::size_t least = leastArgs(f);
  for (std::size_t i = 0; i < f.args.size(); ++i) {
    s += ' ';
    if (i >= least) s += '[';
    s += kindName(f.args[i]);
  }
  s.append(f.args.size() - least, ']');
  return s;
}

std::string callHelp() {
  std::string h =
      "Arguments after FUNCTION are taken literally, also those that begin with '-':\n"
      "  TEXT    passed as given (\"\" is the empty text); @null passes a null pointer,\n"
      "          @@... a text that begins with @.\n"
      "  BUFFER  @out: a buffer of the room the function documents (the default for\n"
      "          buffers left out at the end); @same: the first TEXT's own storage\n"
      "          (in place); @null: a null pointer.\n"
      "  UINT32  decimal -2147483648..4294967295 (a negative number passes its bits).\n"
      "  DOUBLE  decimal, inf, -inf or -0; nan, or nan(0xPAYLOAD) and snan(0xPAYLOAD)\n"
      "          for a NaN's payload bits, each with - for the sign bit.\n"
      "The result: integers in decimal, texts as written, (null) for a null pointer,\n"
      "doubles in the shortest text that gives back their bits (NaNs as above);\n"
      "bcxDivStr prints QUOTIENT REMAINDER. A call that writes outside its result\n"
      "adds !wrote-outside (exit 1).\n"
      "\n"
      "Functions:\n";
  for (const auto& f : kFunctions) h += "  " + usageOf(f) + "\n";
  h += "\n"
       "Examples:\n"
       "  bcx call bcxDivStr 12345678901234567890 429496729   prints 28744523689 146054609\n"
       "  bcx call bcxGetEan13CheckDigit 400638133393          prints 1\n"
       "  bcx call bcxFilterNumbers 'a1-b2' @same               prints 12\n"
       "  bcx call bcxGetEvenSum @null                         prints 0\n"
       "  bcx call bcxMIN3 nan 1 2                             prints 1\n";
  return h;
}

int runCall(const std::vector<std::string>& words, int outFd, int errFd) {
  if (words.empty()) return usageError(errFd, "name a function; functions: " + functionNames());
  const FunctionInfo* f = findFunction(words[0]);
  if (f == nullptr) return usageError(errFd, "unknown function '" + words[0] + "'; functions: " + functionNames());
  const std::size_t given = words.size() - 1;
  const std::size_t least = leastArgs(*f);
  if (given < least || given > f->args.size()) {
    std::string want = least == f->args.size() ? std::to_string(least)
                                               : std::to_string(least) + " to " + std::to_string(f->args.size());
    return usageError(errFd, std::string(f->name) + " takes " + want + " argument" + (want == "1" ? "" : "s") +
                                 ", got " + std::to_string(given) + "; usage: " + usageOf(*f));
  }

  // Indexes past the last argument hold @out: the buffers left out.
  const char* args[4] = {invoke::kOut, invoke::kOut, invoke::kOut, invoke::kOut};
  std::vector<std::string> literal(given);
  for (std::size_t i = 0; i < given; ++i) {
    const std::string& w = words[i + 1];
    const ArgKind kind = f->args[i];
    const std::string where =
        std::string(f->name) + " argument " + std::to_string(i + 1) + " (" + std::string(kindName(kind)) + ")";
    if (w == "@null") {
      if (kind == ArgKind::kUnsigned || kind == ArgKind::kDouble)
        return usageError(errFd, where + " is a number and cannot be null");
      args[i] = nullptr;
    } else if (kind == ArgKind::kBuffer) {
      if (w == "@out") args[i] = invoke::kOut;
      else if (w == "@same") {
        // In place needs a text to work on: without one before it, the
        // buffer would be a null pointer passed without a word.
        if (f->args[0] != ArgKind::kText)
          return usageError(errFd, where + ": @same needs a TEXT argument to work in; " + std::string(f->name) +
                                       " has none (use @out or @null)");
        args[i] = invoke::kSame;
      } else return usageError(errFd, where + ": '" + w + "' is not @out, @same or @null");
    } else if (!w.empty() && w[0] == '@') {
      if (w.size() < 2 || w[1] != '@')
        return usageError(errFd, where + ": unknown marker '" + w + "' (@null, or @@ for a text beginning with @)");
      if (kind != ArgKind::kText) return usageError(errFd, where + ": '" + w + "' is not a number");
      literal[i] = w.substr(1);
      args[i] = literal[i].c_str();
    } else {
      const bool number = kind == ArgKind::kUnsigned ? invoke::parseInteger(w.c_str()).has_value()
                          : kind == ArgKind::kDouble ? invoke::parseDouble(w.c_str()).has_value()
                                                     : true;
      if (!number && outOfRange(kind, w)) return usageError(errFd, where + ": '" + w + "' is out of range");
      if (!number) return usageError(errFd, where + ": '" + w + "' is not a number");
      literal[i] = w;
      args[i] = literal[i].c_str();
    }
  }

  invoke::Placement place;
  const std::optional<std::string> result = invoke::call(invoke::linkedApi(), f->name, args, place);
  if (!result) return usageError(errFd, std::string(f->name) + ": a number is out of range; usage: " + usageOf(*f));
  if (!writeAll(outFd, *result + "\n")) {
    reportOutputFailure(errFd, errno);
    return kExitTrouble;
  }
  constexpr std::string_view kOutside = " !wrote-outside";
  const bool outside = result->size() >= kOutside.size() && result->ends_with(kOutside);
  return outside ? kExitBad : kExitOk;
}

}  // namespace bcx::tool
