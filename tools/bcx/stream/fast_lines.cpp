#include "../batch.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <latch>
#include <mutex>
#include <new>
#include <thread>

#include "check/check_digits.h"
#include "frame/text.h"
#include "../output.h"

namespace bcx::tool {
namespace {

bool isEnd(char c) { return c == '\n' || c == '\r'; }

// Bytes read past a block's own range, so that the line it starts last can
// be seen to end (or to be too long): the longest item, one more byte to
// tell it is longer, and a CRLF.
constexpr std::size_t kLookahead = kMaxItem + 3;
// Slack after the data, so that fixed-length copies and the padded
// calculators may read a little past an item.
constexpr std::size_t kSlack = 64;
static_assert(kSlack >= digits::kPaddedReach);
// The longest line the fast path takes (its copies move 32 bytes at most);
// the longest fixed-length item, an SSCC with its check digit, has 18.
constexpr std::size_t kMaxFixed = 32;

// A rejected item of a block, for its message.
struct Rejected {
  uint64_t line;  // within the block, from 0
  std::string item;  // the start of it, for the message
  Problem why;
};

// A block writes out what it has printed, on its turn, once it holds more
// than this: well above what a block of ordinary items prints (about 1.1
// times its input), so that only lines that print far more than they read
// wait for their turn.
constexpr std::size_t kFlushBytes = 1024 * 1024;
constexpr std::size_t kFlushRecords = 4096;  // rejected items and marks
// What all the blocks of a ring may hold together, so that memory does not
// grow with the CPU count: up to 15 workers (32 slots) every block keeps
// the amounts above; a larger ring shares this out.
constexpr std::size_t kRingBytes = 32 * kFlushBytes;
constexpr std::size_t kMinFlushBytes = 64 * 1024;

// One block of input and what its lines printed. Blocks are reused, so
// their buffers stop growing once they fit.
struct Block {
  Bytes in;
  std::size_t from = 0;  // the first line starts here
  std::size_t stop = 0;  // lines that start before this are the block's
  std::size_t end = 0;   // data ends here
  bool lastOpen = false;  // a line running to end without a line end is whole (the input ends there)
  OutBuf out;
  std::vector<Rejected> rejected;
  std::vector<LineMark> marks;
  uint64_t lines = 0;
  bool anyBad = false;
  std::string failure;  // set if the block could not be read: the message
  std::size_t flushBytes = kFlushBytes;
  std::size_t flushRecords = kFlushRecords;

  // This block's share of a ring of the given number of slots.
  void shareRing(std::size_t slots) {
    flushBytes = std::clamp(kRingBytes / slots, kMinFlushBytes, kFlushBytes);
    flushRecords = flushBytes / (kFlushBytes / kFlushRecords);
  }
};

// How the fast path gets its answers: the library's calculators, inline
// and on padded counted texts, since its lines are screened digits of a
// known length (no NUL to look for, none to write) and the block's slack
// keeps the bytes past each line readable; a calculator without a
// counted form (the 2-digit add-on reads a number) through its export, on
// a NUL-ended text. Each answers as the export the symbology names does on
// the same digits.
using CountedCalculator = int32_t (*)(const char*, digits::Padded) noexcept;

// Calc on the kData digits at text: the length a constant, so that the
// calculator's reading unrolls without a test.
template <CountedCalculator Calc, std::size_t kData>
struct CountedAnswer {
  static constexpr bool kNulEnded = false;
  int32_t operator()(const char* text) const noexcept { return Calc(text, digits::Padded{text + kData}); }
};

struct ExportAnswer {
  static constexpr bool kNulEnded = true;
  CheckFn fn;
  int32_t operator()(const char* text) const noexcept { return fn(text); }
};

// f(answer) with the answer kind for the export fn on data of n digits.
template <class F>
void withAnswer(CheckFn fn, std::size_t n, F&& f) {
  using digits::Padded;
  if (fn == &::bcxGetEan8CheckDigit && n == 7) return f(CountedAnswer<&check::ean8<Padded>, 7>{});
  if (fn == &::bcxGetEan13CheckDigit && n == 12) return f(CountedAnswer<&check::ean13<Padded>, 12>{});
  if (fn == &::bcxGetUpcACheckDigit && n == 11) return f(CountedAnswer<&check::upcA<Padded>, 11>{});
  if (fn == &::bcxGetSSCCCheckChar && n == 17) return f(CountedAnswer<&check::sscc<Padded>, 17>{});
  if (fn == &::bcxGetStd2Of5CheckDigit && n == 13) return f(CountedAnswer<&check::std2of5<Padded>, 13>{});
  if (fn == &::bcxGetSupp5CheckDigit && n == 5) return f(CountedAnswer<&check::supp5<Padded>, 5>{});
  return f(ExportAnswer{fn});
}

// The lines of b, into b's output. The library takes NUL-ended texts: in
// the fast path each line's end is overwritten with its NUL in place, a
// group of lines at a time, and the group is answered after: the library
// reads a text with wide loads, which stall when they meet bytes stored a
// moment before.
class LineProcessor {
 public:
  LineProcessor(const Job& job, std::string_view file) : job_(job), file_(file) {
    const Symbology& s = *job.symbology;
    if (job.format == Format::kText && !job.compact && !job.badOnly && !isGs1(s) && s.dataLength != 0 &&
        s.prefixes.empty() && s.dataLength + 1 <= kMaxFixed)
      fixed_ = s.dataLength + (job.command == Command::kVerify ? 1 : 0);
    // A group's 16-byte pieces: digits in the low half of each, LFs in the
    // high half, one bit a byte.
    for (std::size_t i = 0; i < kGroup * (fixed_ + 1) && fixed_ != 0; ++i)
      pattern_[i / 16] |= (i % (fixed_ + 1) == fixed_ ? uint32_t{1} << 16 : uint32_t{1}) << (i % 16);
  }

  // flush(b) writes out what b holds so far and clears it, or returns
  // false if the output has failed; it is called when a block's output
  // grows large (lines that print far more than they read, such as empty
  // lines in jsonl), so that memory stays bounded.
  template <class Flush>
  void run(Block& b, Flush&& flush) const {
    b.out.clear();
    b.rejected.clear();
    b.marks.clear();
    b.anyBad = false;
    b.lines = 0;
    if (fixed_ == 0) runWith(b, flush, ExportAnswer{job_.symbology->checkDigit});
    else withAnswer(job_.symbology->checkDigit, job_.symbology->dataLength, [&](auto answer) { runWith(b, flush, answer); });
  }


 private:
  static constexpr std::size_t kGroup = 16;
  static_assert(kGroup % 16 == 0, "a group's span is whole 16-byte pieces");

  template <class Flush, class Answer>
  void runWith(Block& b, Flush& flush, Answer answer) const {
    char* p = b.in.data() + b.from;
    char* const stop = b.in.data() + b.stop;
    char* const end = b.in.data() + b.end;
    while (p < stop) {
      if (fixed_ != 0) {
        p = fixedGroup(p, stop, end, b, answer);
        if (p >= stop) break;
      }
      p = oneLine(p, end, b);
      if ((b.out.size() > b.flushBytes || b.rejected.size() + b.marks.size() > b.flushRecords) && !flush(b)) return;
    }
  }

  // Up to kGroup lines of exactly the fixed length, all digits, ended by LF
  // or CRLF; returns where the first line that is not starts.
  template <class Answer>
  char* fixedGroup(char* p, char* stop, char* end, Block& b, Answer answer) const {
    const std::size_t n = fixed_;
    for (;;) {
      char* at[kGroup];
      std::size_t k = 0;
      const std::size_t span = kGroup * (n + 1);
      if (p + (kGroup - 1) * (n + 1) < stop && static_cast<std::size_t>(end - p) >= span && fixedLines(p)) {
        for (; k < kGroup; ++k) at[k] = p + k * (n + 1);
        p += span;
      }
      while (k < kGroup && p < stop && end - p > static_cast<std::ptrdiff_t>(n)) {
        std::size_t next;
        if (p[n] == '\n') next = n + 1;
        else if (p[n] == '\r' && end - p > static_cast<std::ptrdiff_t>(n + 1) && p[n + 1] == '\n') next = n + 2;
        else break;
        if (!allDigits(p, n)) break;
        at[k++] = p;
        p += next;
      }
      if (k == 0) return p;
      b.lines += k;
      char* o = b.out.room(k * (n + 32));
      switch (job_.command) {
        case Command::kCheck: {
          if constexpr (Answer::kNulEnded)
            for (std::size_t i = 0; i < k; ++i) at[i][n] = '\0';
          for (std::size_t i = 0; i < k; ++i) {
            o = putAnswer(o, answer(at[i]));
            *o++ = '\n';
          }
          break;
        }
        case Command::kComplete: {
          if constexpr (Answer::kNulEnded)
            for (std::size_t i = 0; i < k; ++i) at[i][n] = '\0';
          int32_t check[kGroup];
          for (std::size_t i = 0; i < k; ++i) check[i] = answer(at[i]);
          for (std::size_t i = 0; i < k; ++i) {
            copyItem(o, at[i], n);
            o = putAnswer(o + n, check[i]);
            *o++ = '\n';
          }
          break;
        }
        case Command::kVerify: {
          // The given check digit ends the item; a NUL-ended answer needs
          // it set aside and put back.
          char given[kGroup];
          if constexpr (Answer::kNulEnded)
            for (std::size_t i = 0; i < k; ++i) {
              given[i] = at[i][n - 1];
              at[i][n - 1] = '\0';
            }
          int32_t check[kGroup];
          for (std::size_t i = 0; i < k; ++i) check[i] = answer(at[i]);
          for (std::size_t i = 0; i < k; ++i) {
            copyItem(o, at[i], n);
            o += n;
            const char g = Answer::kNulEnded ? given[i] : at[i][n - 1];
            if constexpr (Answer::kNulEnded) o[-1] = g;
            if (check[i] == g - '0') {
              std::memcpy(o, " ok\n", 4);
              o += 4;
            } else {
              b.anyBad = true;
              std::memcpy(o, " bad (expected ", 15);
              o = putAnswer(o + 15, check[i]);
              *o++ = ')';
              *o++ = '\n';
            }
          }
          break;
        }
      }
      b.out.commit(o);
      if (k < kGroup) return p;
    }
  }

  // True if text starts with a group of kGroup lines of fixed_ digits each
  // ended by LF. With the vector unit, each 16-byte piece of the group is
  // compared at once with its expected pattern: which bytes are digits and
  // which LFs (a group spans kGroup x (fixed_ + 1) bytes, so the pieces tile
  // it).
  bool fixedLines(const char* text) const {
    const std::size_t n = fixed_, len = kGroup * (n + 1);
#if defined(__SSE2__)
    const __m128i zero = _mm_set1_epi8('0'), nine = _mm_set1_epi8(9), lf = _mm_set1_epi8('\n');
    for (std::size_t c = 0; c < len / 16; ++c) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 16 * c));
      const __m128i d = _mm_sub_epi8(v, zero);
      const auto digits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(d, nine), d)));
      const auto ends = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
      if ((digits | ends << 16) != pattern_[c]) return false;
    }
    return true;
#else
    for (std::size_t i = 0; i < len; ++i)
      if (i % (n + 1) == n ? text[i] != '\n' : !isDigit(text[i])) return false;
    return true;
#endif
  }

  // n bytes from s to o by whole 16-byte pieces, which compile to plain
  // vector moves: o has room and s readable bytes past them (the slack),
  // and the bytes past n are overwritten next.
  static void copyItem(char* o, const char* s, std::size_t n) {
    std::memcpy(o, s, 16);
    if (n > 16) std::memcpy(o + 16, s + 16, 16);
  }

  static char* putAnswer(char* o, int32_t v) {
    if (v >= 0 && v <= 9) {
      *o++ = static_cast<char>('0' + v);
      return o;
    }
    const std::string s = std::to_string(v);
    std::memcpy(o, s.data(), s.size());
    return o + s.size();
  }

  // The line at p, however it is; returns where the next one starts.
  char* oneLine(char* p, char* end, Block& b) const {
    const std::size_t room = static_cast<std::size_t>(end - p);
    const std::size_t window = std::min(room, kMaxItem + 1);
    char* e = p;
    while (e < p + window && !isEnd(*e)) ++e;
    const uint64_t line = b.lines++;
    const Where where{file_, line, &b.marks};
    Problem why;
    if (e == p + window && !(e == end && b.lastOpen && window <= kMaxItem)) {
      // Too long: rejected from its start, and the rest passed over up to
      // its end, in this block or the ones after.
      why.kind = Problem::kTooLong;
      why.length = window;
      const std::string_view shown(p, std::min<std::size_t>(window, 65));
      b.rejected.push_back({line, std::string(shown), why});
      putRejected(job_, shown, why, where, b.out);
      while (e < end && !isEnd(*e)) ++e;
    } else {
      const std::string_view item = trimBlanks(std::string_view(p, static_cast<std::size_t>(e - p)));
      switch (processItem(job_, item, where, b.out, why)) {
        case Outcome::kOk: break;
        case Outcome::kBad: b.anyBad = true; break;
        case Outcome::kInvalid:
          b.rejected.push_back({line, std::string(item.substr(0, 65)), why});
          break;
      }
    }
    if (e == end) return e;
    if (*e == '\r' && e + 1 < end && e[1] == '\n') return e + 2;
    return e + 1;
  }

  const Job& job_;
  std::string_view file_;
  std::size_t fixed_ = 0;  // the fast path's line length; 0 = none
  uint32_t pattern_[kGroup * (kMaxFixed + 1) / 16] = {};
};

// Writes blocks in input order, with the messages for rejected items
// where they occurred, and keeps the exit status.
class Emitter {
 public:
  Emitter(const Job& job, int outFd, int errFd) : job_(job), outFd_(outFd), errFd_(errFd) {}

  // The block's output, then the messages for its rejected items in one
  // write: a message per write would cost a system call per bad line.
  void emit(const Block& b, std::string_view file, uint64_t base) {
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

  void out(const char* p, std::size_t n) {
    if (!failed_ && n > 0 && !writeAll(outFd_, p, n)) {
      failed_ = true;
      reportOutputFailure(errFd_, errno);
    }
  }

  void message(std::string m) {
    anyInvalid_ = true;
    m += '\n';
    writeAll(errFd_, m);
  }

  // A failure that is not an item's (an input that cannot be read).
  void trouble(const std::string& m) {
    trouble_ = true;
    writeAll(errFd_, m + "\n");
  }

  bool failed() const { return failed_; }

  int status() const {
    if (anyInvalid_ || failed_ || trouble_) return kExitTrouble;
    return anyBad_ ? kExitBad : kExitOk;
  }

 private:
  // Output [from, to) of b, with the line numbers its marks ask for.
  void outWithMarks(const Block& b, std::size_t from, std::size_t to, std::size_t& mark, uint64_t base) {
    while (mark < b.marks.size() && b.marks[mark].outOffset <= to) {
      const LineMark& m = b.marks[mark++];
      out(b.out.data() + from, m.outOffset - from);
      const std::string n = std::to_string(base + m.line + 1);
      out(n.data(), n.size());
      from = m.outOffset;
    }
    out(b.out.data() + from, to - from);
  }

  const Job& job_;
  int outFd_;
  int errFd_;
  bool anyBad_ = false;
  bool anyInvalid_ = false;
  bool trouble_ = false;
  std::atomic<bool> failed_{false};
};

std::string readError(const std::string& name, int e) {
  return "bcx: " + name + ": cannot read: " + std::strerror(e);
}

std::string changedError(const std::string& name) { return "bcx: " + name + ": input changed while being read"; }

// Writes what b holds so far as the next part of the input and clears it.
bool flushPart(Emitter& emitter, Block& b, std::string_view file, uint64_t& base) {
  emitter.emit(b, file, base);
  base += b.lines;
  b.lines = 0;
  b.out.clear();
  b.rejected.clear();
  b.marks.clear();
  return !emitter.failed();
}

// A regular file, read by offset: block k holds the lines that start in
// [start + k * size, start + (k + 1) * size), read with pread from one byte
// before (to see whether a line starts there) to kLookahead after.
class FileSource {
 public:
  FileSource(int fd, const std::string& name, uint64_t start, uint64_t end, std::size_t blockSize)
      : fd_(fd), name_(name), start_(start), end_(end), blockSize_(blockSize) {
    // A byte-order mark that starts the file is not part of its first line.
    char bom[3];
    if (start_ == 0 && end_ >= 3 && ::pread(fd_, bom, 3, 0) == 3 && std::memcmp(bom, "\xef\xbb\xbf", 3) == 0)
      start_ = 3;
  }

  uint64_t count() const { return (end_ - start_ + blockSize_ - 1) / blockSize_; }
  std::size_t bufferSize() const { return blockSize_ + 1 + kLookahead + kSlack; }

  // False if the block failed (b.failure says why).
  bool fill(uint64_t k, Block& b) const {
    b.failure.clear();
    const uint64_t rangeStart = start_ + k * blockSize_;
    const uint64_t rangeEnd = std::min<uint64_t>(rangeStart + blockSize_, end_);
    const uint64_t readFrom = rangeStart == start_ ? rangeStart : rangeStart - 1;
    const uint64_t readTo = std::min<uint64_t>(rangeEnd + kLookahead, end_);
    const auto want = static_cast<std::size_t>(readTo - readFrom);
    b.in.resize(bufferSize());
    std::size_t got = 0;
    while (got < want) {
      const ssize_t n = ::pread(fd_, b.in.data() + got, want - got, static_cast<off_t>(readFrom + got));
      if (n < 0) {
        if (errno == EINTR) continue;
        b.failure = readError(name_, errno);
        return false;
      }
      if (n == 0) {
        b.failure = changedError(name_);
        return false;
      }
      got += static_cast<std::size_t>(n);
    }
    const char* d = b.in.data();
    const auto rel = [&](uint64_t at) { return static_cast<std::size_t>(at - readFrom); };
    std::size_t first = rel(rangeStart);
    if (rangeStart != start_) {
      // A line starts at rangeStart only after a line end; otherwise this
      // block's first line starts after the first line end in its range.
      std::size_t i = 0;
      while (i < want && !isEnd(d[i])) ++i;
      if (i < want && d[i] == '\r' && i + 1 < want && d[i + 1] == '\n') ++i;
      first = i + 1;
    }
    b.from = first;
    b.stop = std::max(first, rel(rangeEnd));
    b.end = want;
    b.lastOpen = readTo == end_;
    return true;
  }

  // After the last block: a file that has grown or shrunk since was not
  // read as it stands.
  bool unchanged() const {
    struct stat st {};
    return ::fstat(fd_, &st) == 0 && static_cast<uint64_t>(st.st_size) == end_;
  }

 private:
  int fd_;
  const std::string& name_;
  uint64_t start_;
  uint64_t end_;
  std::size_t blockSize_;
};

// A pipe or any other input read in turn: each block gets the carried-over
// start of a line and then whole lines. A block is handed on once it is
// full, or once it holds a line end and nothing more is waiting (so lines
// typed at a terminal are answered at once).
class PipeSource {
 public:
  PipeSource(int fd, const std::string& name, std::size_t blockSize) : fd_(fd), name_(name), blockSize_(blockSize) {}

  std::size_t bufferSize() const { return blockSize_ + kLookahead + kSlack; }

  // False at the end of the input, or if it failed (b.failure says why).
  bool fill(Block& b) {
    b.failure.clear();
    if (ended_) return false;
    b.in.resize(bufferSize());
    char* d = b.in.data();
    const std::size_t cap = blockSize_ + kLookahead;
    if (!carry_.empty()) std::memcpy(d, carry_.data(), carry_.size());
    std::size_t filled = carry_.size();
    carry_.clear();
    std::size_t lastEnd = 0;  // just past the last line end; 0 = none yet
    for (std::size_t i = 0; i < filled; ++i)
      if (isEnd(d[i])) lastEnd = i + 1;
    while (filled < cap) {
      const ssize_t r = ::read(fd_, d + filled, cap - filled);
      if (r < 0) {
        if (errno == EINTR) continue;
        b.failure = readError(name_, errno);
        ended_ = true;
        return false;
      }
      if (r == 0) {
        ended_ = true;
        break;
      }
      std::size_t n = static_cast<std::size_t>(r);
      char* got = d + filled;
      if (dropLf_ && got[0] == '\n') {
        std::memmove(got, got + 1, --n);
      }
      dropLf_ = false;
      if (skipping_) {
        // The rest of a line already rejected as too long.
        std::size_t i = 0;
        while (i < n && !isEnd(got[i])) ++i;
        if (i == n) continue;
        std::size_t past = i + 1;
        if (got[i] == '\r') {
          if (past < n && got[past] == '\n') ++past;
          else if (past == n) dropLf_ = true;
        }
        std::memmove(got, got + past, n - past);
        n -= past;
        skipping_ = false;
      }
      for (std::size_t i = n; i > 0; --i)
        if (isEnd(got[i - 1])) {
          lastEnd = filled + i;
          break;
        }
      filled += n;
      if (lastEnd != 0 && (filled >= blockSize_ || !waiting())) break;
    }
    if (first_) {
      first_ = false;
      if (filled >= 3 && std::memcmp(d, "\xef\xbb\xbf", 3) == 0) b.from = 3;
      else b.from = 0;
    } else {
      b.from = 0;
    }
    if (ended_) {
      b.stop = b.end = filled;
      b.lastOpen = true;
      return filled > b.from;
    }
    // A CR that ends the data may be the first half of a CRLF.
    if (lastEnd != 0 && d[lastEnd - 1] == '\r' && lastEnd == filled) dropLf_ = true;
    std::size_t tail = filled - lastEnd;
    if (tail > kMaxItem) {
      // A line too long to keep: enough of it to be rejected, ended here,
      // and the rest skipped as it arrives.
      d[lastEnd + kMaxItem + 1] = '\n';
      filled = lastEnd + kMaxItem + 2;
      lastEnd = filled;
      tail = 0;
      skipping_ = true;
    }
    carry_.assign(d + lastEnd, d + lastEnd + tail);
    b.stop = b.end = lastEnd;
    b.lastOpen = false;
    return true;
  }

 private:
  bool waiting() const {
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
  }

  int fd_;
  const std::string& name_;
  std::size_t blockSize_;
  std::vector<char> carry_;
  bool ended_ = false;
  bool first_ = true;
  bool dropLf_ = false;
  bool skipping_ = false;
};

// Workers take block numbers in turn and fill and process block k in ring
// slot k mod n once it is free. Whichever worker finishes the block that is
// next in input order writes it, and any after it that are done, and frees
// their slots: no thread waits to be woken for each block, which under a
// loaded machine's scheduling delays would cap the throughput. fill(k,
// block, stop) returns false at the end of the input or on a failure
// (block.failure); pipe inputs fill in order.
template <class Fill>
void runBlocks(const LineProcessor& lines, Emitter& emitter, std::string_view file, unsigned jobs,
               std::size_t bufferSize, Fill fill) {
  // Room for every worker to be a block ahead of one that is held up.
  const std::size_t ringSize = 2 * static_cast<std::size_t>(jobs) + 2;
  std::vector<Block> ring(ringSize);
  // Input buffers are the workers' own, lent to the block being filled and
  // taken back once it is parsed: only a block's output waits for its
  // turn, so one input buffer a worker does, not one a slot.
  std::vector<Bytes> inputs(jobs);
  for (auto& in : inputs) in.resize(bufferSize);
  // Output buffers sized for what a block of ordinary items prints, before
  // any worker runs: growing them as they fill would map and unmap memory,
  // which stops every thread of the process for a moment.
  for (auto& b : ring) {
    b.shareRing(ringSize);
    b.out.reserve(std::min(bufferSize + bufferSize / 2, b.flushBytes + kMaxItem));
  }
  std::vector<uint64_t> ready(ringSize, UINT64_MAX);
  std::vector<uint64_t> freeFor(ringSize);
  for (std::size_t i = 0; i < ringSize; ++i) freeFor[i] = i;
  std::mutex m;
  uint64_t next = 0;
  uint64_t writeAt = 0;    // the next block to write
  bool writing = false;    // a worker is writing
  uint64_t base = 0;       // lines before block writeAt
  uint64_t total = UINT64_MAX;  // blocks there are, once known
  std::atomic<bool> stop{false};
  // A worker waits on its slot's own variable, so that freeing a slot wakes
  // only the worker it is for, and the wait for the end is woken at the
  // end alone: waking every waiter for every block costs more than the
  // work on many CPUs.
  std::vector<std::condition_variable> freed(ringSize);
  std::condition_variable turn, finished;
  const auto freeAll = [&] {
    for (auto& f : freed) f.notify_all();
  };
  // With m held: stops every worker, wherever it waits.
  const auto halt = [&] {
    stop = true;
    freeAll();
    turn.notify_all();
    finished.notify_all();
  };

  // With m held by lock: writes the blocks that are next and done.
  auto writeReady = [&](std::unique_lock<std::mutex>& lock) {
    while (!writing && !stop && writeAt < total && ready[static_cast<std::size_t>(writeAt % ringSize)] == writeAt) {
      const uint64_t k = writeAt;
      const auto i = static_cast<std::size_t>(k % ringSize);
      writing = true;
      lock.unlock();
      Block& b = ring[i];
      bool ok = true;
      if (!b.failure.empty()) {
        emitter.trouble(b.failure);
        ok = false;
      } else {
        emitter.emit(b, file, base);
        base += b.lines;
        ok = !emitter.failed();
      }
      lock.lock();
      writing = false;
      if (!ok) halt();
      freeFor[i] = k + ringSize;
      ++writeAt;
      freed[i].notify_all();
      turn.notify_all();
      if (stop || writeAt >= total) finished.notify_all();
    }
  };

  // Workers start once all are made: making a thread maps its stack,
  // which waits for the workers already reading into fresh memory.
  std::latch started(1);
  auto work = [&](Bytes& own) {
    started.wait();
    for (;;) {
      std::unique_lock lock(m);
      const uint64_t k = next++;
      const auto i = static_cast<std::size_t>(k % ringSize);
      freed[i].wait(lock, [&] { return freeFor[i] == k || stop; });
      if (stop || k >= total) return;
      Block& b = ring[i];
      lock.unlock();
      // A block with much to print writes it out itself on its turn.
      auto flush = [&](Block& blk) {
        {
          std::unique_lock l(m);
          turn.wait(l, [&] { return (writeAt == k && !writing) || stop; });
          if (stop) return false;
          writing = true;
        }
        const bool ok = flushPart(emitter, blk, file, base);
        std::lock_guard l(m);
        writing = false;
        if (!ok) halt();
        return ok;
      };
      bool filled = false;
      std::swap(b.in, own);
      try {
        filled = fill(k, b, stop);
        if (filled) lines.run(b, flush);
      } catch (const std::bad_alloc&) {
        b.failure = "bcx: out of memory";
      }
      std::swap(b.in, own);
      lock.lock();
      if (!filled && b.failure.empty()) {
        total = std::min(total, k);
        finished.notify_all();
        freeAll();
        return;
      }
      ready[i] = k;
      writeReady(lock);
    }
  };
  std::vector<std::thread> workers;
  // The calling thread is the first worker: one thread more than the CPUs
  // the process may run on would keep one waiting for a CPU, often the one
  // still starting the others.
  try {
    for (unsigned w = 1; w < jobs; ++w) workers.emplace_back(work, std::ref(inputs[w]));
    started.count_down();
    work(inputs[0]);
  } catch (...) {
    {
      std::lock_guard lock(m);
      halt();
    }
    if (!started.try_wait()) started.count_down();
    for (auto& t : workers) t.join();
    throw;
  }
  {
    std::unique_lock lock(m);
    finished.wait(lock, [&] { return stop || (writeAt >= total && !writing); });
    halt();
  }
  for (auto& t : workers) t.join();
}

using namespace std::chrono_literals;

// One input through the engine; false if it failed.
void streamOne(const Job& job, int inFd, const std::string& name, Emitter& emitter, const StreamOptions& options) {
  const unsigned jobs = options.jobs == 0 ? availableCpus() : options.jobs;
  const std::size_t blockSize = std::max<std::size_t>(options.blockSize, 1);
  const LineProcessor lines(job, name);
  struct stat st {};
  const bool regular = ::fstat(inFd, &st) == 0 && S_ISREG(st.st_mode);
  const off_t at = regular ? ::lseek(inFd, 0, SEEK_CUR) : -1;
  if (regular && at >= 0) {
    const auto start = static_cast<uint64_t>(at);
    const uint64_t end = std::max<uint64_t>(start, static_cast<uint64_t>(st.st_size));
    const FileSource source(inFd, name, start, end, blockSize);
    const uint64_t count = source.count();
    // No more workers than blocks: a small file is done before more
    // threads could start.
    const auto workers = static_cast<unsigned>(std::min<uint64_t>(jobs, std::max<uint64_t>(count, 1)));
    bool failed = false;
    if (workers == 1) {
      Block b;
      b.in.resize(source.bufferSize());
      uint64_t base = 0;
      for (uint64_t k = 0; k < count && !emitter.failed(); ++k) {
        if (!source.fill(k, b)) {
          emitter.trouble(b.failure);
          failed = true;
          break;
        }
        lines.run(b, [&](Block& blk) { return flushPart(emitter, blk, name, base); });
        emitter.emit(b, name, base);
        base += b.lines;
      }
    } else {
      std::atomic<bool> anyFailed{false};
      runBlocks(lines, emitter, name, workers, source.bufferSize(), [&](uint64_t k, Block& b, const std::atomic<bool>&) {
        if (k >= count) return false;
        if (!source.fill(k, b)) {
          anyFailed = true;
          return false;
        }
        return true;
      });
      failed = anyFailed;
    }
    if (!failed && !emitter.failed() && !source.unchanged()) emitter.trouble(changedError(name));
    ::lseek(inFd, static_cast<off_t>(end), SEEK_SET);
    return;
  }
  PipeSource source(inFd, name, blockSize);
  if (jobs == 1) {
    Block b;
    uint64_t base = 0;
    while (!emitter.failed() && source.fill(b)) {
      lines.run(b, [&](Block& blk) { return flushPart(emitter, blk, name, base); });
      emitter.emit(b, name, base);
      base += b.lines;
    }
    if (!b.failure.empty()) emitter.trouble(b.failure);
    return;
  }
  std::mutex readLock;
  uint64_t nextRead = 0;
  bool ended = false;  // a read found the end or failed: no block after it comes
  std::condition_variable turn;
  runBlocks(lines, emitter, name, jobs, source.bufferSize(), [&](uint64_t k, Block& b, const std::atomic<bool>& stop) {
    // Blocks of a pipe are read in order. Once the input has ended, a block
    // past the end can be given up by its worker before its read, so the
    // ones after it must not wait for their turn: the calling thread is a
    // worker too, and nobody would stop it. A worker that stopped before
    // its turn leaves the ones after it waiting, so they look up now and then.
    std::unique_lock lock(readLock);
    while (!turn.wait_for(lock, 20ms, [&] { return nextRead == k || ended || stop; })) {
    }
    if (nextRead != k) return false;
    const bool got = source.fill(b);
    if (!got) ended = true;
    ++nextRead;
    lock.unlock();
    turn.notify_all();
    return got;
  });
}

// The name of an input in messages.
std::string displayName(const std::string& name) { return name == "-" ? "(standard input)" : name; }

// True if inFd is the file outFd writes to, which would read what it writes
// (and, appending, never end): refused as cat refuses it.
bool sameFile(int inFd, int outFd) {
  struct stat in {}, out {};
  if (::fstat(inFd, &in) != 0 || ::fstat(outFd, &out) != 0) return false;
  return S_ISREG(out.st_mode) && in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

}  // namespace

unsigned availableCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return static_cast<unsigned>(n);
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

int runItems(const Job& job, const std::vector<std::string>& items, int outFd, int errFd) {
  Emitter emitter(job, outFd, errFd);
  OutBuf out;
  Problem why;
  bool anyBad = false;
  uint64_t n = 0;
  for (const auto& item : items) {
    const Where where{"", ++n};
    const Outcome o = processItem(job, item, where, out, why);
    if (o == Outcome::kBad) anyBad = true;
    if (o == Outcome::kInvalid) {
      emitter.out(out.data(), out.size());
      out.clear();
      std::string m = problemMessage(job, trimBlanks(item), why, where);
      // A file name where an item goes is the likeliest slip.
      struct stat st {};
      if (why.kind == Problem::kNotDigit && ::stat(item.c_str(), &st) == 0)
        m += " (to read the file, use -i " + item + ")";
      emitter.message(m);
    }
  }
  emitter.out(out.data(), out.size());
  const int status = emitter.status();
  return status == kExitOk && anyBad ? kExitBad : status;
}

int runStream(const Job& job, int inFd, const std::string& name, int outFd, int errFd, const StreamOptions& options) {
  Emitter emitter(job, outFd, errFd);
  if (sameFile(inFd, outFd)) {
    emitter.trouble("bcx: " + name + ": input file is output file");
    return emitter.status();
  }
  streamOne(job, inFd, name, emitter, options);
  return emitter.status();
}

int runFiles(const Job& job, const std::vector<std::string>& names, int outFd, int errFd,
             const StreamOptions& options) {
  Emitter emitter(job, outFd, errFd);
  for (const auto& n : names) {
    if (emitter.failed()) break;
    const std::string name = displayName(n);
    int fd = STDIN_FILENO;
    if (n != "-") {
      fd = ::open(n.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) {
        emitter.trouble("bcx: " + n + ": " + std::strerror(errno));
        continue;
      }
    }
    if (sameFile(fd, outFd)) emitter.trouble("bcx: " + name + ": input file is output file");
    else streamOne(job, fd, name, emitter, options);
    if (fd != STDIN_FILENO) ::close(fd);
  }
  return emitter.status();
}

}  // namespace bcx::tool
