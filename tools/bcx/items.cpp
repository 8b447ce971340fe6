#include "items.h"

#include <cstring>

#include "common/text.h"
#include "convert.h"
#include "messages.h"
#include "records.h"
#include "verify_gs1.h"

namespace bcx::tool {
namespace {

using bcx::eightDigitsAt;
using bcx::isDigit;

}  // namespace

bool allDigits(const char* text, std::size_t len) {
  std::size_t i = 0;
  for (; i + 8 <= len; i += 8)
    if (!eightDigitsAt(text + i)) return false;
  bool all = true;
  for (; i < len; ++i) all &= isDigit(text[i]);
  return all;
}

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view commandName(Command c) {
  switch (c) {
    case Command::kCheck: return "check";
    case Command::kComplete: return "complete";
    case Command::kVerify: return "verify";
    case Command::kConvert: return "convert";
  }
  return "?";
}

Outcome processItem(const Job& job, std::string_view item, const Where& where, OutBuf& out, Problem& why) {
  const Symbology& sym = *job.symbology;
  const bool verify = job.command == Command::kVerify;
  why = Problem{};
  item = trimBlanks(item);
  why.length = item.size();
  auto reject = [&](Problem::Kind k) {
    why.kind = k;
    putRecord(job, out, where, item, "", Outcome::kInvalid, describeProblem(job, why));
    return Outcome::kInvalid;
  };
  if (item.size() > kMaxItem) return reject(Problem::kTooLong);

  // A GS1 item is read as it stands (--compact does not apply to it).
  if (isGs1(sym)) {
    std::string_view answer;
    thread_local std::string reason;
    const Outcome o = verifyGs1(item, answer, reason, why);
    if (o == Outcome::kInvalid) {
      putRecord(job, out, where, item, "", o, describeProblem(job, why));
      return o;
    }
    if (!job.badOnly || o != Outcome::kOk)
      putRecord(job, out, where, item, o == Outcome::kOk ? answer : "", o,
                o == Outcome::kOk ? "" : std::string_view(reason));
    return o;
  }

  // The text the library sees: the item cleaned up, and NUL-ended.
  char text[kMaxItem + 1];
  std::size_t len = 0;
  if (job.compact) {
    std::string_view s = item;
    if (s.starts_with("\xef\xbb\xbf")) s.remove_prefix(3);
    for (char c : s)
      if (c != ' ' && c != '-' && c != '.') text[len++] = c;
  } else {
    item.copy(text, item.size());
    len = item.size();
  }
  text[len] = '\0';
  why.length = len;

  if (job.command == Command::kConvert) {
    if (len == 0) return reject(Problem::kEmpty);
    std::string answer;
    if (!convertCode(*job.conversion, text, len, answer, why)) {
      why.length = len;
      putRecord(job, out, where, item, "", Outcome::kInvalid, describeProblem(job, why));
      return Outcome::kInvalid;
    }
    putRecord(job, out, where, item, answer, Outcome::kOk, "");
    return Outcome::kOk;
  }

  if (len == 0) return reject(Problem::kEmpty);
  // A mod-11 code may end in X (or x, written X).
  const bool checkX = verify && sym.checkX && (text[len - 1] == 'X' || text[len - 1] == 'x');
  if (checkX) text[len - 1] = 'X';
  const std::size_t digits = checkX ? len - 1 : len;
  if (!allDigits(text, digits)) {
    std::size_t at = 0;
    while (isDigit(text[at])) ++at;
    why.position = at;
    return reject(Problem::kNotDigit);
  }
  const std::size_t extra = verify ? 1 : 0;
  const Symbology* answeredBy = &sym;
  if (sym.anyGtin) {
    answeredBy = len > extra ? gtinOfLength(len - extra) : nullptr;
    if (answeredBy == nullptr) return reject(Problem::kLength);
  }
  const Symbology& as = *answeredBy;
  if (as.dataLength != 0 && len != as.dataLength + extra) return reject(Problem::kLength);
  if (as.dataLength == 0 && verify && len < 2) return reject(Problem::kTooShort);
  if (!hasPrefix(as, std::string_view(text, len))) return reject(Problem::kPrefix);

  switch (job.command) {
    case Command::kCheck:
      if (!job.badOnly) putRecord(job, out, where, item, checkText(as, as.checkDigit(text)), Outcome::kOk, "");
      return Outcome::kOk;
    case Command::kComplete: {
      if (job.badOnly) return Outcome::kOk;
      std::string answer(text, len);
      answer += checkText(as, as.checkDigit(text));
      putRecord(job, out, where, item, answer, Outcome::kOk, "");
      return Outcome::kOk;
    }
    case Command::kVerify: {
      const char given = text[len - 1];
      text[len - 1] = '\0';
      const int32_t expected = as.checkDigit(text);
      text[len - 1] = given;
      const Outcome o = expected == givenCheck(as, given) ? Outcome::kOk : Outcome::kBad;
      // The text form prints the code as the library saw it.
      const std::string_view shown = job.format == Format::kText ? std::string_view(text, len) : item;
      if (!job.badOnly || o != Outcome::kOk) putRecord(job, out, where, shown, checkText(as, expected), o, "");
      return o;
    }
    case Command::kConvert: break;
  }
  return Outcome::kInvalid;
}

}  // namespace bcx::tool
