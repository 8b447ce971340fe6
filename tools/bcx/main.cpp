// bcx: the library's check characters and functions from the command line.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <new>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "batch.h"
#include "call.h"
#include "exit_status.h"
#include "gs1.h"
#include "items.h"
#include "output.h"
#include "records.h"

#ifndef BCX_VERSION
#error "BCX_VERSION is set by the build"
#endif

namespace {

using namespace bcx::tool;

// The usage line of `call`, whose arguments CLI11 passes on untouched.
class Formatter : public CLI::Formatter {
 public:
  std::string make_usage(const CLI::App* app, std::string name) const override {
    if (app->get_name() == "call") return "Usage: bcx call FUNCTION [ARG...]\n";
    return CLI::Formatter::make_usage(app, std::move(name));
  }
};

std::string pad(std::string s, std::size_t n) {
  if (s.size() < n) s.resize(n, ' ');
  else s += ' ';
  return s;
}

std::string symbologyTable() {
  std::string t =
      "Symbologies and the names operators use (any case), the digits they take,\n"
      "and an example of data and check:\n";
  for (const auto& s : symbologies()) {
    if (isGs1(s)) continue;
    std::string row = pad("  " + std::string(s.name), 11) + pad(std::string(s.title), 18);
    row = pad(row + (s.dataLength == 0 ? "any length" : std::to_string(s.dataLength) + "+1 digits"), 42);
    if (!s.checkInCode) row = pad(row.substr(0, 29) + std::to_string(s.dataLength) + " digits", 42);
    const std::string example(s.example);
    row += example + " -> " + std::to_string(s.checkDigit(example.c_str()));
    if (!s.checkInCode) row += " (check only)";
    if (!s.computedBy.empty() || !s.prefixes.empty()) {
      row += "\n" + std::string(31, ' ') + "by the " + std::string(s.computedBy) + " calculator";
      if (!s.prefixes.empty()) row += ", data begins " + std::string(s.prefixes);
    }
    t += row + "\n";
  }
  t +=
      "  gs1      GS1 element string (verify only): (AI)data..., e.g.\n"
      "           (01)09501101530003(17)261231(10)AB12. The AIs";
  for (const auto& a : gs1CheckedAis()) t += " " + std::string(a.ai);
  t +=
      "\n"
      "           must have their length and a right check digit; others pass.\n";
  return t;
}

std::string inputsHelp() {
  return
    "Items: the words after SYMBOLOGY are items; with -i FILE (repeatable, - for\n"
    "standard input) items are the lines of the files; with neither, the lines of\n"
    "standard input. A line ends at LF, CRLF or CR; blanks that end an item, and a\n"
    "byte-order mark that starts a file, are ignored; --compact also drops spaces,\n"
    "hyphens and dots (978-3-16-148410-0). A line longer than " + std::to_string(kMaxItem) + " bytes is\n"
    "rejected as too long.\n"
    "\n"
    "Output: one line per item, in order. A rejected item prints ITEM<TAB>error:\n"
    "REASON (no answer has a tab) and a message on standard error naming FILE:LINE.\n"
    "--format tsv|csv|jsonl prints the fields item, answer, status (ok, bad or\n"
    "error) and reason; --bad-only puts file and line first. csv is RFC 4180 (CRLF\n"
    "line ends); tsv escapes tab, backslash, CR and LF as \\t \\\\ \\r \\n; jsonl writes\n"
    "answer null for a rejected item, reason only when there is one, and bytes\n"
    "beyond ASCII as \\u00XX.\n";
}

// "text, tsv, csv or jsonl".
std::string formatList() {
  std::string s;
  for (std::size_t i = 0; i < std::size(kFormats); ++i)
    s += (i == 0 ? "" : i + 1 == std::size(kFormats) ? " or " : ", ") + std::string(kFormats[i].first);
  return s;
}

struct ItemCommand {
  Command command;
  const char* description;
  const char* example;
};

struct ItemArgs {
  std::string symbology;
  std::vector<std::string> data;
  std::vector<std::string> inputs;
  std::string format = "text";
  bool compact = false;
  bool badOnly = false;
  bool silent = false;
  bool summary = false;
  unsigned jobs = 0;
  CLI::App* app = nullptr;
};

// Writes what the help or a parse error printed; a failed write is exit 2.
int flushed(const std::string& out, const std::string& err, int status) {
  if (!writeAll(STDOUT_FILENO, out)) {
    reportOutputFailure(STDERR_FILENO, errno);
    return kExitTrouble;
  }
  writeAll(STDERR_FILENO, err);
  return status;
}

int run(int argc, char** argv) {
  CLI::App app{"bcx " BCX_VERSION ": check characters and the bcxlib functions from the command line", "bcx"};
  app.formatter(std::make_shared<Formatter>());
  app.set_version_flag("--version", "bcx " BCX_VERSION);
  app.require_subcommand(1);
  app.failure_message([](const CLI::App*, const CLI::Error& e) {
    return std::string("bcx: ") + e.what() + " (bcx --help)\n";
  });

  ItemCommand items[] = {
      {Command::kCheck, "Print the check digit of each DATA",
       "  bcx check ean13 400638133393        prints 1\n"
       "  bcx check ean2 34                   prints 2\n"
       "  bcx check upca -i data.txt > digits.txt\n"},
      {Command::kComplete, "Print each DATA with its check digit appended (not ean2, ean5)",
       "  bcx complete ean13 400638133393     prints 4006381333931\n"
       "  bcx complete --compact isbn13 978-3-16-148410  prints 9783161484100\n"
       "  bcx complete sscc -i a.txt -i - --format csv < b.txt\n"},
      {Command::kVerify, "Check the last digit of each CODE; exit 1 if any is bad (not ean2, ean5)",
       "  bcx verify ean13 4006381333931      prints 4006381333931 ok\n"
       "  bcx verify ean8 96385070            prints 96385070 bad (expected 4)\n"
       "  bcx verify gs1 '(01)09501101530003(17)261231(10)AB12'\n"
       "  bcx verify gtin14 -q -i feed.txt    prints only the bad and rejected, with FILE:LINE\n"},
  };
  ItemArgs parsed[std::size(items)];
  for (std::size_t k = 0; k < std::size(items); ++k) {
    const ItemCommand& c = items[k];
    ItemArgs& a = parsed[k];
    const bool verify = c.command == Command::kVerify;
    a.app = app.add_subcommand(std::string(commandName(c.command)), c.description);
    a.app->add_option("SYMBOLOGY", a.symbology, "One of: " + symbologyNames())->required();
    a.app->add_option(verify ? "CODE" : "DATA", a.data,
                      verify ? "Codes ending in their check digit" : "Data digits, without a check digit");
    a.app->add_option("-i,--input", a.inputs, "Read items from FILE, one per line (- for standard input); repeatable")
        ->type_name("FILE")
        ->allow_extra_args(false);
    std::vector<std::string> formatNames;
    for (const auto& [name, format] : kFormats) formatNames.emplace_back(name);
    a.app->add_option("-f,--format", a.format, "Output format: " + formatList())
        ->type_name("FORMAT")
        ->check(CLI::IsMember(formatNames));
    a.app->add_flag("--compact", a.compact, "Drop spaces, hyphens and dots from each item first");
    if (verify) a.app->add_flag("-q,--bad-only", a.badOnly, "Print only bad and rejected codes, with file and line");
    a.app->add_flag("--summary", a.summary,
                    "After the last input, print on standard error each input's and the total count of lines, ok, "
                    "bad and rejected");
    a.app->add_flag("-s,--silent", a.silent, "No message for each rejected item (the summary and failures still appear)");
    a.app->add_option("-j,--jobs", a.jobs, "Threads for files and standard input (0 = one per CPU this process may use)")
        ->type_name("N")
        ->default_val(0)
        ->check(CLI::Range(0, 256));
    a.app->footer(inputsHelp() + "\n" + symbologyTable() + "\nExamples:\n" + c.example);
  }

  CLI::App* call = app.add_subcommand("call", "Call any exported function by name and print its result");
  call->prefix_command();
  call->footer(callHelp());

  app.footer(symbologyTable() +
             "\nExamples:\n"
             "  bcx check ean13 400638133393                     prints 1\n"
             "  bcx complete ean13 400638133393                  prints 4006381333931\n"
             "  bcx verify ean13 4006381333931 4006381333932     prints ... ok, ... bad (expected 1)\n"
             "  bcx complete ean13 -i data.txt > codes.txt       one line per input line\n"
             "  bcx verify gtin13 -q --format csv -i a.txt -i b.txt\n"
             "  bcx verify gs1 '(01)09501101530003(17)261231(10)AB12'\n"
             "  bcx call bcxDivStr 12345678901234567890 429496729 prints 28744523689 146054609\n"
             "\nExit status: 0 done, 1 verify found a bad code, 2 a usage error, a rejected\n"
             "item or a failure to read or write.\n"
             "Run bcx COMMAND --help for each command.\n");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (app.get_subcommands().empty() && dynamic_cast<const CLI::RequiredError*>(&e) != nullptr) {
      const auto rest = app.remaining();
      if (rest.empty()) return flushed("", "bcx: name a command: check complete verify call (bcx --help)\n", 2);
      return flushed("", "bcx: unknown " + std::string(rest.front()[0] == '-' ? "option" : "command") + " '" +
                             rest.front() + "'; commands: check complete verify call (bcx --help)\n",
                     kExitTrouble);
    }
    std::ostringstream out, err;
    const int status = app.exit(e, out, err);
    return flushed(out.str(), err.str(), status == 0 ? kExitOk : kExitTrouble);
  }

  if (call->parsed()) return runCall(call->remaining(), STDOUT_FILENO, STDERR_FILENO);

  for (std::size_t k = 0; k < std::size(items); ++k) {
    const ItemCommand& c = items[k];
    const ItemArgs& a = parsed[k];
    if (!a.app->parsed()) continue;
    const std::string who = "bcx " + std::string(commandName(c.command)) + ": ";
    const Symbology* sym = findSymbology(a.symbology);
    if (sym == nullptr)
      return flushed("", who + "unknown symbology '" + a.symbology + "'; symbologies: " + symbologyNames() + "\n",
                     kExitTrouble);
    if (c.command != Command::kCheck && !sym->checkInCode)
      return flushed("", who + "the " + std::string(sym->name) +
                             " check value is not part of the printed data; use bcx check " + std::string(sym->name) +
                             "\n",
                     kExitTrouble);
    if (c.command != Command::kVerify && isGs1(*sym))
      return flushed("", who + "GS1 element strings carry their check digits; use bcx verify gs1\n", kExitTrouble);
    if (a.compact && isGs1(*sym))
      return flushed("", who + "--compact does not apply to gs1: hyphens and dots are GS1 data\n", kExitTrouble);
    if (!a.data.empty() && !a.inputs.empty())
      return flushed("", who + "give items or -i FILE, not both\n", kExitTrouble);
    Job job{c.command, sym};
    parseFormat(a.format, job.format);
    job.compact = a.compact;
    job.badOnly = a.badOnly;
    job.silent = a.silent;
    job.summary = a.summary;
    if (!a.data.empty()) return runItems(job, a.data, STDOUT_FILENO, STDERR_FILENO);
    StreamOptions options;
    options.jobs = a.jobs;
    if (a.inputs.empty()) return runStream(job, STDIN_FILENO, "(standard input)", STDOUT_FILENO, STDERR_FILENO, options);
    return runFiles(job, a.inputs, STDOUT_FILENO, STDERR_FILENO, options);
  }
  return kExitTrouble;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // The batch's block buffers (a few hundred KiB each) from the heap, and
  // kept there when freed: mapped and unmapped one by one, each unmapping
  // interrupts every CPU the workers ran on (about a tenth of a run on 15
  // CPUs).
  mallopt(M_MMAP_THRESHOLD, 16 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
  // With standard output closed, the first file bcx opened would take its
  // place (and be refused as both input and output): nothing can be
  // written, so nothing is done.
  if (::fcntl(STDOUT_FILENO, F_GETFD) < 0 && errno == EBADF) {
    writeAll(STDERR_FILENO, "bcx: standard output is closed: nothing can be written\n");
    return kExitTrouble;
  }
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    writeAll(STDERR_FILENO, "bcx: out of memory\n");
  } catch (const std::system_error& e) {
    writeAll(STDERR_FILENO, std::string("bcx: ") + e.what() + "\n");
  }
  return kExitTrouble;
}
