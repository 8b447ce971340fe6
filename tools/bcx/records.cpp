#include "records.h"

#include <string>

#include "messages.h"

namespace bcx::tool {
namespace {

// A record's line number; within a block of a stream it is not known yet,
// and the place is marked for the writer to fill in.
void putLine(OutBuf& out, const Where& where) {
  if (where.lineMarks != nullptr) where.lineMarks->push_back({out.size(), where.line});
  else out.append(std::to_string(where.line));
}

// One field of a record, escaped for the format.
void putField(Format f, OutBuf& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  switch (f) {
    case Format::kText:
      out.append(s);
      return;
    case Format::kTsv: {
      // Backslash escapes for the bytes a TSV field cannot hold.
      char* p = out.room(2 * s.size());
      for (char c : s) {
        if (c == '\t' || c == '\\' || c == '\n' || c == '\r') {
          *p++ = '\\';
          *p++ = c == '\t' ? 't' : c == '\n' ? 'n' : c == '\r' ? 'r' : '\\';
        } else {
          *p++ = c;
        }
      }
      out.commit(p);
      return;
    }
    case Format::kCsv: {
      // RFC 4180: a field with a comma, quote, CR or LF is quoted and its
      // quotes doubled; so is one with blanks at either end, which some
      // readers would strip.
      const bool quote = s.find_first_of(",\"\r\n") != std::string_view::npos ||
                         (!s.empty() && (isBlank(s.front()) || isBlank(s.back())));
      if (!quote) {
        out.append(s);
        return;
      }
      char* p = out.room(2 * s.size() + 2);
      *p++ = '"';
      for (char c : s) {
        if (c == '"') *p++ = '"';
        *p++ = c;
      }
      *p++ = '"';
      out.commit(p);
      return;
    }
    case Format::kJsonl: {
      // A JSON string; bytes beyond ASCII are read as Latin-1, so that any
      // input gives valid UTF-8 output.
      char* p = out.room(6 * s.size() + 2);
      *p++ = '"';
      for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
          *p++ = '\\';
          *p++ = ch;
        } else if (c < 0x20 || c >= 0x7f) {
          *p++ = '\\';
          *p++ = 'u';
          *p++ = '0';
          *p++ = '0';
          *p++ = kHex[c >> 4];
          *p++ = kHex[c & 0xf];
        } else {
          *p++ = ch;
        }
      }
      *p++ = '"';
      out.commit(p);
      return;
    }
  }
}

}  // namespace

void putRecord(const Job& job, OutBuf& out, const Where& where, std::string_view item, std::string_view answer,
               Outcome o, std::string_view reason) {
  const std::string_view status = o == Outcome::kOk ? "ok" : o == Outcome::kBad ? "bad" : "error";
  const Format f = job.format;
  if (f == Format::kText) {
    if (job.badOnly) {
      if (!where.file.empty()) {
        out.append(where.file);
        out.append(":");
      }
      putLine(out, where);
      out.append(": ");
    }
    if (o == Outcome::kInvalid) {
      out.append(item);
      out.append("\terror: ");
      out.append(reason);
    } else if (job.command == Command::kVerify) {
      out.append(item);
      out.append(o == Outcome::kOk ? " ok" : " bad (");
      // A GS1 item read from scan data or a Digital Link shows the element
      // strings it holds.
      if (o == Outcome::kOk && isGs1(*job.symbology) && answer != item) {
        out.append(" ");
        out.append(answer);
      }
      if (o == Outcome::kBad) {
        out.append(answer.empty() ? reason : "expected " + std::string(answer));
        out.append(")");
      }
    } else {
      out.append(answer);
    }
    out.append("\n");
    return;
  }
  const std::string_view sep = f == Format::kTsv ? "\t" : f == Format::kCsv ? "," : ",";
  const bool json = f == Format::kJsonl;
  auto field = [&](std::string_view key, std::string_view value, bool first, bool null) {
    if (!first) out.append(sep);
    if (json) {
      out.append("\"");
      out.append(key);
      out.append("\":");
      if (null) out.append("null");
      else putField(f, out, value);
    } else {
      putField(f, out, value);
    }
  };
  if (json) out.append("{");
  bool first = true;
  if (job.badOnly) {
    field("file", where.file, true, false);
    out.append(json ? ",\"line\":" : sep);
    putLine(out, where);
    first = false;
  }
  field("item", item, first, false);
  field("answer", answer, false, json && answer.empty());
  field("status", status, false, false);
  if (!json || !reason.empty()) field("reason", reason, false, false);
  out.append(json ? "}\n" : f == Format::kCsv ? "\r\n" : "\n");
}

bool parseFormat(std::string_view name, Format& f) {
  for (const auto& [n, v] : kFormats)
    if (n == name) {
      f = v;
      return true;
    }
  return false;
}

void putRejected(const Job& job, std::string_view item, const Problem& why, const Where& where, OutBuf& out) {
  std::string_view shown = item;
  std::string cut;
  if (why.kind == Problem::kTooLong) {
    cut = std::string(item.substr(0, kShownBytes)) + "...";
    shown = cut;
  }
  putRecord(job, out, where, shown, "", Outcome::kInvalid, describeProblem(job, why));
}

}  // namespace bcx::tool
