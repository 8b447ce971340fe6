#include "stream/emitter.h"

#include <cerrno>

#include "exit_status.h"
#include "messages.h"
#include "output.h"
#include "records.h"

namespace bcx::tool::stream {

Emitter::Emitter(const Job& job, int outFd, int errFd) : job_(job), outFd_(outFd), errFd_(errFd) {
  const std::string header = headerRecord(job);
  out(header.data(), header.size());
}

void Emitter::emit(const Block& b, std::string_view file, uint64_t base) {
  std::size_t mark = 0;
  outWithMarks(b, 0, b.out.size(), mark, base);
  input_.add({b.lines, b.bad, b.rejected.size()});
  anyBad_ = anyBad_ || b.bad != 0;
  if (b.rejected.empty()) return;
  anyInvalid_ = true;
  if (job_.silent) return;
  std::string messages;
  for (const auto& r : b.rejected) {
    messages += problemMessage(job_, r.item, r.why, Where{file, base + r.line + 1});
    messages += '\n';
  }
  writeAll(errFd_, messages);
}

void Emitter::out(const char* p, std::size_t n) {
  if (!failed_ && n > 0 && !writeAll(outFd_, p, n)) {
    failed_ = true;
    reportOutputFailure(errFd_, errno);
  }
}

void Emitter::message(std::string m) {
  anyInvalid_ = true;
  if (job_.silent) return;
  m += '\n';
  writeAll(errFd_, m);
}

void Emitter::countItem(Outcome o) {
  ++input_.lines;
  if (o == Outcome::kBad) {
    ++input_.bad;
    anyBad_ = true;
  }
  if (o == Outcome::kInvalid) ++input_.rejected;
}

void Emitter::endInput(std::string_view name, bool arguments) {
  allArguments_ = allArguments_ && arguments;
  if (job_.summary) putSummary(name, input_, arguments);
  total_.add(input_);
  input_ = {};
}

void Emitter::endAll() {
  if (job_.summary) putSummary("total", total_, allArguments_);
}

void Emitter::putSummary(std::string_view name, const Counts& c, bool arguments) {
  const auto n = [](uint64_t v, const char* one, const char* many) {
    return std::to_string(v) + " " + (v == 1 ? one : many);
  };
  const uint64_t ok = c.lines - c.bad - c.rejected;
  writeAll(errFd_, "bcx: " + std::string(name) + ": " +
                       (arguments ? n(c.lines, "item", "items") : n(c.lines, "line", "lines")) + ", " +
                       std::to_string(ok) + " ok, " + std::to_string(c.bad) + " bad, " + std::to_string(c.rejected) +
                       " rejected\n");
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
  b.bad = 0;
  b.out.clear();
  b.rejected.clear();
  b.marks.clear();
  return !emitter.failed();
}

}  // namespace bcx::tool::stream
