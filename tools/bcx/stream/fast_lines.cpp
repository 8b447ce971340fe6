#include "stream/fast_lines.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "check/check_digits.h"
#include "common/text.h"
#include "messages.h"
#include "records.h"
#include "stream/line_screen.h"

namespace bcx::tool::stream {
namespace {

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

// n bytes from s to o by whole 16-byte pieces, which compile to plain
// vector moves: o has room and s readable bytes past them (the slack),
// and the bytes past n are overwritten next.
void copyItem(char* o, const char* s, std::size_t n) {
  std::memcpy(o, s, 16);
  if (n > 16) std::memcpy(o + 16, s + 16, 16);
}

char* putAnswer(char* o, int32_t v) {
  if (v >= 0 && v <= 9) {
    *o++ = static_cast<char>('0' + v);
    return o;
  }
  const std::string s = std::to_string(v);
  std::memcpy(o, s.data(), s.size());
  return o + s.size();
}

// The processor of a job's lines: the fast path for lines of one fixed
// length, the plain one for every other line.
class Lines final : public LineProcessor {
 public:
  Lines(const Job& job, std::string_view file) : job_(job), file_(file) {
    const Symbology& s = *job.symbology;
    const bool answers = job.command != Command::kConvert;
    if (answers && job.format == Format::kText && !job.compact && !job.badOnly && !isGs1(s) && s.dataLength != 0 &&
        s.prefixes.empty() && !s.checkX && s.dataLength + 1 <= kMaxFixed)
      fixed_ = s.dataLength + (job.command == Command::kVerify ? 1 : 0);
    gtin_ = answers && job.format == Format::kText && !job.compact && !job.badOnly && s.anyGtin;
    if (fixed_ != 0) groupPattern(fixed_, kGroup * (fixed_ + 1), pattern_);
  }

  void run(Block& b, FlushRef flush) const override {
    b.out.clear();
    b.rejected.clear();
    b.marks.clear();
    b.bad = 0;
    b.lines = 0;
    if (fixed_ == 0) runWith(b, flush, ExportAnswer{job_.symbology->checkDigit});
    else
      withAnswer(job_.symbology->checkDigit, job_.symbology->dataLength,
                 [&](auto answer) { runWith(b, flush, answer); });
  }

 private:
  template <class Answer>
  void runWith(Block& b, FlushRef flush, Answer answer) const {
    char* p = b.in.data() + b.from;
    char* const stop = b.in.data() + b.stop;
    char* const end = b.in.data() + b.end;
    while (p < stop) {
      if (fixed_ != 0) {
        p = fixedGroup(p, stop, end, b, answer);
        if (p >= stop) break;
      } else if (gtin_) {
        p = gtinLines(p, stop, end, b);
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
              ++b.bad;
              std::memcpy(o, " bad (expected ", 15);
              o = putAnswer(o + 15, check[i]);
              *o++ = ')';
              *o++ = '\n';
            }
          }
          break;
        }
        case Command::kConvert:  // not on the fast path
          break;
      }
      b.out.commit(o);
      if (k < kGroup) return p;
    }
  }

  // True if text starts with a group of kGroup lines of fixed_ digits each
  // ended by LF.
  bool fixedLines(const char* text) const {
    return groupMatches(NativeScreen{}, text, kGroup * (fixed_ + 1), fixed_, pattern_);
  }

  // Lines of digits of any GTIN length ended by LF, each answered as the
  // GTIN of its length; returns where the first other line starts. The LFs
  // of a chunk are found first, 64 bytes at a time, into a list of where
  // each line ends, so that no line waits on the one before it, and the
  // loop over the lines ends but once a chunk.
  char* gtinLines(char* p, char* stop, char* end, Block& b) const {
    switch (job_.command) {
      case Command::kCheck: return gtinLinesOf<Command::kCheck>(p, stop, end, b);
      case Command::kComplete: return gtinLinesOf<Command::kComplete>(p, stop, end, b);
      case Command::kVerify: return gtinLinesOf<Command::kVerify>(p, stop, end, b);
      case Command::kConvert: break;  // not on the fast path
    }
    return p;
  }

  template <Command kCommand>
  char* gtinLinesOf(char* p, char* stop, char* end, Block& b) const {
    constexpr std::size_t extra = kCommand == Command::kVerify ? 1 : 0;
    for (;;) {
      if (p >= stop) return p;
      uint16_t ends[kChunk + 8];
      const std::size_t count = lineEnds(p, std::min<std::size_t>(kChunk, static_cast<std::size_t>(end - p)), ends);
      // The lines are screened first, then answered, then written. The
      // calculator takes one way for data of odd length and another for
      // even, which lengths mixed at random would have the processor guess
      // wrong a line in four: the lines are answered odd lengths first,
      // even after. The records, written last, wait on no answer.
      uint16_t odd[kChunk], even[kChunk];
      std::size_t odds = 0, evens = 0;
      std::size_t start = 0, k = 0;
      bool other = false;  // a line the fast path does not take
      for (; k < count; ++k) {
        const std::size_t len = ends[k] - start;
        const char* line = p + start;
        // Data of 7, 11, 12 or 13 digits: bits 7, 11, 12 and 13.
        const std::size_t n = len - extra;
        if (line >= stop || len <= extra || len > 15 || ((uint32_t{0x3880} >> n) & 1) == 0 || !digitsOnly(line, len)) {
          other = true;
          break;
        }
        odd[odds] = static_cast<uint16_t>(k);
        even[evens] = static_cast<uint16_t>(k);
        odds += n % 2;
        evens += 1 - n % 2;
        start = ends[k] + 1u;
      }
      int32_t check[kChunk];
      const auto answer = [&](std::size_t i) {
        const std::size_t from = i == 0 ? 0 : ends[i - 1] + 1u;
        check[i] = gtinAnswer(p + from, ends[i] - from - extra);
      };
      for (std::size_t j = 0; j < odds; ++j) answer(odd[j]);
      for (std::size_t j = 0; j < evens; ++j) answer(even[j]);
      // Room for each record, " bad (expected D)" and a 16-byte copy's overrun.
      char* o = b.out.room(k * 48);
      for (std::size_t i = 0, from = 0; i < k; from = ends[i] + 1u, ++i) {
        const std::size_t len = ends[i] - from;
        o = putGtinRecord<kCommand>(o, p + from, len - extra, len, check[i], b);
      }
      b.lines += k;
      b.out.commit(o);
      p += start;
      if (other || start == 0) return p;
    }
  }

  // The offsets of the LFs in p[0, span), in order, into ends (which has
  // room for span + 8); returns how many. Eight are written a word at a
  // time whatever the count, so that the usual word needs no branch.
  static std::size_t lineEnds(const char* p, std::size_t span, uint16_t* ends) {
    std::size_t count = 0;
    for (std::size_t w = 0; w < span; w += 64) {
      uint64_t m = lfMask(p + w);
      if (span - w < 64) m &= (uint64_t{1} << (span - w)) - 1;
      // An entry past the last LF is written and not counted.
      for (std::size_t i = 0; i < 8; ++i) {
        ends[count] = static_cast<uint16_t>(w + static_cast<std::size_t>(std::countr_zero(m)));
        count += m != 0;
        m &= m - 1;
      }
      for (; m != 0; m &= m - 1)
        ends[count++] = static_cast<uint16_t>(w + static_cast<std::size_t>(std::countr_zero(m)));
    }
    return count;
  }

  // Bit i set where p[i] is an LF, over the 64 bytes at p, which the
  // block's slack keeps readable.
  static uint64_t lfMask(const char* p) {
    static_assert(kSlack >= 64, "the 64 bytes at any line stay readable");
    return stream::lfMask(NativeScreen{}, p);
  }

  // True if the len bytes (at most 15) at line are digits.
  static bool digitsOnly(const char* line, std::size_t len) { return stream::digitsOnly(NativeScreen{}, line, len); }

  // The answer for the GTIN of n data digits at line (7 to 13).
  static int32_t gtinAnswer(const char* line, std::size_t n) {
    using digits::Padded;
    // Every GTIN's check digit weighs 3 on the digit next to it and
    // alternates leftwards, which is the Standard 2 of 5 calculator's sum on
    // any length: one calculator for the four (the lengths mixed at random
    // would mispredict a choice among four).
    // The caller has screened n to 7..13: told so, the compiler keeps one
    // vector load of the sum and drops its longer cases.
    if (n > 13) __builtin_unreachable();
    return check::std2of5<Padded>(line, Padded{line + n});
  }

  // The record of a GTIN line of len bytes at line, n of them data digits,
  // whose answer is check.
  template <Command kCommand>
  static char* putGtinRecord(char* o, const char* line, std::size_t n, std::size_t len, int32_t check, Block& b) {
    if constexpr (kCommand == Command::kCheck) {
      o = putAnswer(o, check);
    } else if constexpr (kCommand == Command::kComplete) {
      copyItem(o, line, n);
      o = putAnswer(o + n, check);
    } else {
      copyItem(o, line, len);
      o += len;
      if (check == line[n] - '0') {
        std::memcpy(o, " ok", 3);
        o += 3;
      } else {
        ++b.bad;
        std::memcpy(o, " bad (expected ", 15);
        o = putAnswer(o + 15, check);
        *o++ = ')';
      }
    }
    *o++ = '\n';
    return o;
  }

  // The line at p, however it is; returns where the next one starts. A
  // line ends at LF; a CR just before the LF is part of the line end.
  char* oneLine(char* p, char* end, Block& b) const {
    const std::size_t room = static_cast<std::size_t>(end - p);
    // The longest item, a CR after it and one byte more, to tell a longer line.
    const std::size_t window = std::min(room, kMaxItem + 2);
    char* e = findLineEnd(p, p + window);
    const bool ended = e < p + window;
    std::size_t len = static_cast<std::size_t>(e - p);
    if (ended && len != 0 && p[len - 1] == '\r') --len;
    const uint64_t line = b.lines++;
    const Where where{file_, line, &b.marks};
    Problem why;
    if (len > kMaxItem || (!ended && !(e == end && b.lastOpen))) {
      // Too long: rejected from its start, and the rest passed over up to
      // its end, in this block or the ones after.
      why.kind = Problem::kTooLong;
      why.length = len;
      const std::string_view shown(p, std::min(len, kShownBytes + 1));
      b.rejected.push_back({line, std::string(shown), why});
      putRejected(job_, shown, why, where, b.out);
      e = findLineEnd(e, end);
    } else {
      const std::string_view item = trimBlanks(std::string_view(p, len));
      switch (processItem(job_, item, where, b.out, why)) {
        case Outcome::kOk: break;
        case Outcome::kBad: ++b.bad; break;
        case Outcome::kInvalid: b.rejected.push_back({line, std::string(item.substr(0, kShownBytes + 1)), why}); break;
      }
    }
    return e == end ? e : e + 1;
  }

  // Lines in a group of the fast path.
  static constexpr std::size_t kGroup = 16;
  // Bytes whose line ends the GTIN path finds at once.
  static constexpr std::size_t kChunk = 2048;
  static_assert(kGroup % 16 == 0, "a group's span is whole 16-byte pieces");
  // The longest line the fast path takes (its copies move 32 bytes at most);
  // the longest fixed-length item, an SSCC with its check digit, has 18.
  static constexpr std::size_t kMaxFixed = 32;

  const Job& job_;
  std::string_view file_;
  std::size_t fixed_ = 0;  // the fast path's line length; 0 = none
  bool gtin_ = false;      // the fast path for GTINs of mixed lengths
  uint32_t pattern_[kGroup * (kMaxFixed + 1) / 16] = {};
};

}  // namespace

std::unique_ptr<const LineProcessor> makeLineProcessor(const Job& job, std::string_view file) {
  return std::make_unique<const Lines>(job, file);
}

}  // namespace bcx::tool::stream
