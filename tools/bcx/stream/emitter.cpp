#include "stream/emitter.h"

#include <cerrno>

#include "exit_status.h"
#include "messages.h"
#include "output.h"

namespace bcx::tool::stream {

void Emitter::emit(const Block& b, std::string_view file, uint64_t base) {
  std::size_t mark = 0;
  outWithMarks(b, 0, b.out.size(), mark, base);
  if (b.rejected.empty()) {
    anyBad_ = anyBad_ || b.anyBad;
    return;
  }
  std::string messages;
  for (const auto& r : b.rejected) {
    messages += problemMessage(job_, r.item, r.why, Where{file, base + r.line + 1});
    messages += '\n';
  }
  anyInvalid_ = true;
  writeAll(errFd_, messages);
  anyBad_ = anyBad_ || b.anyBad;
}

void Emitter::out(const char* p, std::size_t n) {
  if (!failed_ && n > 0 && !writeAll(outFd_, p, n)) {
    failed_ = true;
    reportOutputFailure(errFd_, errno);
  }
}

void Emitter::message(std::string m) {
  anyInvalid_ = true;
  m += '\n';
  writeAll(errFd_, m);
}

void Emitter::trouble(const std::string& m) {
  trouble_ = true;
  writeAll(errFd_, m + "\n");
}

int Emitter::status() const {
  if (anyInvalid_ || failed_ || trouble_) return kExitTrouble;
  return anyBad_ ? kExitBad : kExitOk;
}

void Emitter::outWithMarks(const Block& b, std::size_t from, std::size_t to, std::size_t& mark, uint64_t base) {
  while (mark < b.marks.size() && b.marks[mark].outOffset <= to) {
    const LineMark& m = b.marks[mark++];
    out(b.out.data() + from, m.outOffset - from);
    const std::string n = std::to_string(base + m.line + 1);
    out(n.data(), n.size());
    from = m.outOffset;
  }
  out(b.out.data() + from, to - from);
}

bool flushPart(Emitter& emitter, Block& b, std::string_view file, uint64_t& base) {
  emitter.emit(b, file, base);
  base += b.lines;
  b.lines = 0;
  b.out.clear();
  b.rejected.clear();
  b.marks.clear();
  return !emitter.failed();
}

}  // namespace bcx::tool::stream
