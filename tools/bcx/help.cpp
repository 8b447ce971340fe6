#include "help.h"

#include <CLI/CLI.hpp>

#include "convert.h"
#include "output.h"
#include "records.h"
#include "verify_gs1.h"

namespace bcx::tool {
namespace {

std::string pad(std::string s, std::size_t n) {
  if (s.size() < n) s.resize(n, ' ');
  else s += ' ';
  return s;
}

constexpr Example kCheckExamples[] = {
    {"bcx check ean13 400638133393", "prints 1"},    {"bcx check ean2 34", "prints 2"},
    {"bcx check isbn10 030640615", "prints 2"},      {"bcx check gtin 9638507 400638133393", "prints 4 and 1"},
    {"bcx check upca -i data.txt > digits.txt", ""},
};
constexpr Example kCompleteExamples[] = {
    {"bcx complete ean13 400638133393", "prints 4006381333931"},
    {"bcx complete --compact isbn13 978-3-16-148410", "prints 9783161484100"},
    {"bcx complete issn 0378595", "prints 03785955"},
    {"bcx complete sscc -i a.txt -i - --format csv --header < b.txt", ""},
};
constexpr Example kVerifyExamples[] = {
    {"bcx verify ean13 4006381333931", "prints 4006381333931 ok"},
    {"bcx verify ean8 96385070", "prints 96385070 bad (expected 4)"},
    {"bcx verify isbn10 080442957x", "prints 080442957X ok"},
    {"bcx verify gtin -i feed.txt.gz --summary -s", "GTINs of any length, compressed, counts only"},
    {"bcx verify gs1 '(01)09501101530003(17)261231(10)AB12'", ""},
    {"bcx verify gs1 https://example.com/01/09501101530003/10/AB12?17=261231", ""},
    {"bcx verify gs1 \"$(printf ']d20109501101530003\\03510AB12')\"", "scan data with a GS"},
    {"bcx verify gtin14 -q -i feed.txt", "prints only the bad and rejected, with FILE:LINE"},
};
constexpr Example kConvertExamples[] = {
    {"bcx convert gtin14 96385074 036000291452", "prints 00000096385074 and 00036000291452"},
    {"bcx convert isbn13 0306406152", "prints 9780306406157"},
    {"bcx convert isbn10 9780306406157", "prints 0306406152"},
    {"bcx convert issn13 0378-5955 --compact", "prints 9770378595002"},
    {"bcx convert isbn13 -i isbn10.txt --format csv", ""},
};
constexpr Example kOverviewExamples[] = {
    {"bcx check ean13 400638133393", "prints 1"},
    {"bcx complete ean13 400638133393", "prints 4006381333931"},
    {"bcx verify ean13 4006381333931 4006381333932", "prints ... ok, ... bad (expected 1)"},
    {"bcx complete ean13 -i data.txt > codes.txt", "one line per input line"},
    {"bcx verify gtin13 -q --format csv -i a.txt -i b.txt", ""},
    {"bcx verify gtin --summary -s -i feed.txt.gz", ""},
    {"bcx convert isbn13 0306406152", "prints 9780306406157"},
    {"bcx verify gs1 '(01)09501101530003(17)261231(10)AB12'", ""},
    {"bcx call bcxDivStr 12345678901234567890 429496729", "prints 28744523689 146054609"},
};

// A paragraph cut into lines of at most 79 columns, at spaces.
std::string wrap(std::string_view text) {
  std::string out, line;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t sp = text.find(' ', at);
    if (sp == std::string_view::npos) sp = text.size();
    const std::string_view word = text.substr(at, sp - at);
    if (!line.empty() && line.size() + 1 + word.size() > 79) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + std::string(word);
    at = sp + 1;
  }
  return out + line + "\n";
}

// Text for roff: backslashes and hyphens escaped, a leading dot or quote
// kept from being read as a request.
std::string roff(std::string_view s) {
  std::string r;
  bool lineStart = true;
  for (char c : s) {
    if (lineStart && (c == '.' || c == '\'')) r += "\\&";
    if (c == '\\') r += "\\e";
    else if (c == '-') r += "\\-";
    else r += c;
    lineStart = c == '\n';
  }
  return r;
}

// A block of help text as it stands, its lines kept.
std::string roffBlock(std::string_view s) {
  std::string r = ".nf\n" + roff(s);
  if (!r.empty() && r.back() != '\n') r += '\n';
  return r + ".fi\n";
}

}  // namespace

bool accepts(Command c, const Symbology& s) {
  switch (c) {
    case Command::kCheck: return !isGs1(s);
    case Command::kComplete: return !isGs1(s) && s.checkInCode;
    case Command::kVerify: return s.checkInCode;
    case Command::kConvert: return false;
  }
  return false;
}

std::string acceptedNames(Command c) {
  std::string names;
  for (const auto& s : symbologies())
    if (accepts(c, s)) names += (names.empty() ? "" : " ") + std::string(s.name);
  return names;
}

std::string inputsHelp(Command c) {
  const bool convert = c == Command::kConvert;
  const bool verify = c == Command::kVerify;
  const std::string items =
      std::string("Items: the words after ") + (convert ? "FORM" : "SYMBOLOGY") +
      " are items; with -i FILE (repeatable, - for standard input) items are the lines of the files; with "
      "neither, the lines of standard input. A file or standard input compressed with gzip, zstd or xz is read as "
      "its text, whatever its name. A line ends at LF or CRLF (a lone CR is data); blanks that end an item, and a "
      "byte-order mark that starts a file, are ignored; --compact also drops spaces, hyphens and dots "
      "(978-3-16-148410-0). A line longer than " +
      std::to_string(kMaxItem) + " bytes is rejected as too long.";
  const std::string output =
      std::string(
          "Output: one line per item, in order. A rejected item prints ITEM<TAB>error: REASON (no answer "
          "has a tab) and a message on standard error naming FILE:LINE; -s leaves the messages out, "
          "--summary counts each input's lines, ok, bad and rejected. --format tsv|csv|jsonl prints the "
          "fields item, answer, status (") +
      (verify ? "ok, bad or error) and reason; --bad-only puts file and line first." : "ok or error) and reason.") +
      " csv is RFC 4180 (CRLF line ends); --header names the fields in a first row of csv and tsv. tsv escapes "
      "tab, backslash, CR and LF as \\t \\\\ \\r \\n; jsonl writes answer null for a rejected item and reason only "
      "when there is one. tsv, csv and jsonl are valid UTF-8: an item's valid UTF-8 comes out as it is, any other "
      "byte as \\xNN.";
  return wrap(items) + "\n" + wrap(output);
}

std::string symbologyTable(Command c, bool all) {
  std::string t =
      "Symbologies and the names operators use (any case), the digits they take,\n"
      "and an example of data and check:\n";
  for (const auto& s : symbologies()) {
    if ((!all && !accepts(c, s)) || isGs1(s)) continue;
    std::string row = pad("  " + std::string(s.name), 11) + pad(std::string(s.title), 18);
    const std::string lengths = s.anyGtin ? "any GTIN"
                                : s.dataLength == 0
                                    ? "any length"
                                    : std::to_string(s.dataLength) + "+1 " + (s.checkX ? "(0-9, X)" : "digits");
    row = pad(row + lengths, 42);
    if (!s.checkInCode) row = pad(row.substr(0, 29) + std::to_string(s.dataLength) + " digits", 42);
    const std::string example(s.example);
    row += example + " -> " + checkText(s, s.checkDigit(example.c_str()));
    if (!s.checkInCode) row += " (check only)";
    if (!s.computedBy.empty() || !s.prefixes.empty()) {
      row += "\n" + std::string(31, ' ') + "by the " + std::string(s.computedBy) + " calculator";
      if (!s.prefixes.empty()) row += ", data begins " + std::string(s.prefixes);
    }
    if (s.anyGtin) row += "\n" + std::string(31, ' ') + "7, 11, 12 or 13+1 digits, each the GTIN of its length";
    if (s.checkX) row += "\n" + std::string(31, ' ') + "mod 11; a check of 10 is X (x taken on input)";
    t += row + "\n";
  }
  if (all || c == Command::kVerify) {
    t += "  gs1      GS1 element strings (verify only), in any of three syntaxes:\n"
         "           bracketed  (01)09501101530003(17)261231(10)AB12  (\\( \\) in data)\n"
         "           scan data  ]d201095011015300031726123110AB12     (]C1 ]e0 ]d2 ]Q3\n"
         "                      ]J1, then AIs and data, GS (0x1D) after each variable field)\n"
         "           Digital Link  https://example.com/01/09501101530003/10/AB12?17=261231\n"
         "           Checked against the GS1 Barcode Syntax Dictionary: " +
         std::to_string(gs1AiCount()) +
         " AIs,\n"
         "           their lengths, character sets, check digits, dates and other content\n"
         "           rules, and which AIs need or exclude others. The answer: the bracketed form.\n";
  }
  return t;
}

std::string conversionTable() {
  std::string t = "Forms: each item is checked, then converted; an invalid one is rejected.\n";
  for (const auto& c : conversions()) t += pad("  " + std::string(c.name), 10) + "from " + std::string(c.takes) + "\n";
  return t;
}

std::span<const Example> examples(Command c) {
  switch (c) {
    case Command::kCheck: return kCheckExamples;
    case Command::kComplete: return kCompleteExamples;
    case Command::kVerify: return kVerifyExamples;
    case Command::kConvert: return kConvertExamples;
  }
  return {};
}

std::span<const Example> overviewExamples() { return kOverviewExamples; }

std::string exampleLines(std::span<const Example> list) {
  std::string t;
  for (const auto& e : list) {
    std::string line = "  " + std::string(e.line);
    if (!e.result.empty()) line = pad(line, 50) + std::string(e.result);
    t += line + "\n";
  }
  return t;
}

std::string manPage(const CLI::App& app, std::string_view version) {
  // The date is left for the build to fill in (write_man.cmake).
  std::string m = ".TH BCX \"1\" \"\" \"bcx " + std::string(version) + "\" \"User Commands\"\n";
  m += ".SH NAME\nbcx \\- check characters and the bcxlib functions from the command line\n";
  m += ".SH SYNOPSIS\n";
  const auto commands = app.get_subcommands([](const CLI::App*) { return true; });
  for (const CLI::App* c : commands) {
    std::string usage = ".B bcx " + c->get_name() + "\n";
    if (c->get_name() == "call") {
      usage += "FUNCTION [ARG...]\n";
    } else {
      std::string words = "[OPTIONS]";
      for (const CLI::Option* o : c->get_options())
        if (o->get_positional())
          words += " " + std::string(o->get_required() ? "" : "[") + o->get_name() + (o->get_required() ? "" : "...]");
      usage += roff(words) + "\n";
    }
    m += usage + ".br\n";
  }
  m += ".SH DESCRIPTION\n.B bcx\nanswers the check characters of the symbologies below for items given as arguments, "
       "in files or on standard input, one output line per input line, and calls any function of the bcxlib "
       "library by name.\n";
  m += ".SH COMMANDS\n";
  for (const CLI::App* c : commands) {
    m += ".SS " + c->get_name() + "\n" + roff(c->get_description()) + "\n";
    for (const CLI::Option* o : c->get_options())
      if (o->get_positional()) m += ".TP\n\\fI" + roff(o->get_name()) + "\\fR\n" + roff(o->get_description()) + "\n";
    for (const CLI::Option* o : c->get_options()) {
      if (o->get_positional()) continue;
      std::string names;
      for (const auto& s : o->get_snames()) names += (names.empty() ? "" : ", ") + std::string("\\fB\\-") + s + "\\fR";
      for (const auto& l : o->get_lnames())
        names += (names.empty() ? "" : ", ") + std::string("\\fB\\-\\-") + roff(l) + "\\fR";
      const std::string type = o->get_type_name();
      if (!type.empty() && o->get_items_expected_max() != 0) names += " \\fI" + roff(type) + "\\fR";
      m += ".TP\n" + names + "\n" + roff(o->get_description()) + "\n";
    }
    if (c->get_name() == "call") m += ".PP\n" + roffBlock(c->get_footer());
  }
  m += ".SH ITEMS AND OUTPUT\n" + roffBlock(inputsHelp(Command::kVerify));
  m += ".SH SYMBOLOGIES\n" + roffBlock(symbologyTable(Command::kVerify, true));
  m += "Of these, check takes all but gs1; complete all but gs1, ean2 and ean5; verify\nall but ean2 and ean5.\n";
  m += ".SH CONVERSIONS\n" + roffBlock(conversionTable());
  m += ".SH EXAMPLES\n.nf\n";
  for (Command c : {Command::kCheck, Command::kComplete, Command::kVerify, Command::kConvert})
    for (const auto& e : examples(c)) m += roff(e.line) + (e.result.empty() ? "" : "    # " + roff(e.result)) + "\n";
  m += roff("bcx call bcxDivStr 12345678901234567890 429496729    # prints 28744523689 146054609") + "\n";
  m += ".fi\n";
  m += ".SH EXIT STATUS\n" + roff(kExitStatusHelp);
  m += ".SH SEE ALSO\nThe library's header\n.I bcxlib.h\nand its API reference describe each of the functions that\n"
       ".B bcx call\nreaches.\n";
  m += ".SH COPYRIGHT\nCopyright (c) 2026 The bcxlib developers.\nbcxlib and bcx are free software under the MIT "
       "licence.\n";
  return m;
}

}  // namespace bcx::tool
