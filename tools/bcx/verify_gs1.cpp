#include "verify_gs1.h"

#include "bcx/gs1.h"

namespace bcx::tool {

Outcome verifyGs1(std::string_view s, std::string_view& answer, std::string& reason, Problem& why) {
  // One message and answer a thread, reused: their storage stops growing
  // after the first items.
  thread_local gs1::Message m;
  thread_local std::string bracketed;
  why.length = s.size();
  gs1::check(s, m);
  switch (m.verdict) {
    case gs1::Verdict::kOk:
      // A bracketed item is its own bracketed form, escapes and all.
      if (m.syntax == gs1::Syntax::kBracketed) {
        answer = s;
      } else {
        bracketed.clear();
        m.appendBracketed(bracketed);
        answer = bracketed;
      }
      return Outcome::kOk;
    case gs1::Verdict::kBad: reason = m.reason; return Outcome::kBad;
    case gs1::Verdict::kInvalid: break;
  }
  why.kind = s.empty() ? Problem::kEmpty : Problem::kSyntax;
  why.position = m.position;
  why.detail = m.reason;
  return Outcome::kInvalid;
}

std::size_t gs1AiCount() { return gs1::aiCount(); }

}  // namespace bcx::tool
