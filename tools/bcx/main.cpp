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
#include <string_view>
#include <system_error>
#include <vector>

#include "batch.h"
#include "call.h"
#include "convert.h"
#include "exit_status.h"
#include "help.h"
#include "items.h"
#include "output.h"
#include "records.h"
#include "verify_gs1.h"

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

struct ItemCommand {
  Command command;
  const char* description;
};

struct ItemArgs {
  std::string symbology;  // convert: the form
  std::vector<std::string> data;
  std::vector<std::string> inputs;
  std::string format = "text";
  bool compact = false;
  bool badOnly = false;
  bool silent = false;
  bool summary = false;
  bool header = false;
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
  app.failure_message(
      [](const CLI::App*, const CLI::Error& e) { return std::string("bcx: ") + e.what() + " (bcx --help)\n"; });

  const ItemCommand items[] = {
      {Command::kCheck, "Print the check digit of each DATA"},
      {Command::kComplete, "Print each DATA with its check digit appended"},
      {Command::kVerify, "Check the last digit of each CODE; exit 1 if any is bad"},
      {Command::kConvert, "Print each code in another form (GTIN-14, ISBN-13, ISBN-10, ISSN's EAN)"},
  };
  std::vector<std::string> formatNames;
  for (const auto& [name, format] : kFormats) formatNames.emplace_back(name);
  ItemArgs parsed[std::size(items)];
  for (std::size_t k = 0; k < std::size(items); ++k) {
    const ItemCommand& c = items[k];
    ItemArgs& a = parsed[k];
    const bool verify = c.command == Command::kVerify;
    const bool convert = c.command == Command::kConvert;
    a.app = app.add_subcommand(std::string(commandName(c.command)), c.description);
    if (convert) {
      a.app->add_option("FORM", a.symbology, "One of: " + conversionNames())->required();
      a.app->add_option("CODE", a.data, "Codes to convert, each ending in its check character");
    } else {
      a.app->add_option("SYMBOLOGY", a.symbology, "One of: " + acceptedNames(c.command))->required();
      a.app->add_option(verify ? "CODE" : "DATA", a.data,
                        verify ? "Codes ending in their check digit" : "Data digits, without a check digit");
    }
    a.app
        ->add_option("-i,--input", a.inputs,
                     "Read items from FILE, one per line (- for standard input; gzip, zstd or xz read as "
                     "their text); repeatable")
        ->type_name("FILE")
        ->allow_extra_args(false);
    a.app->add_option("-f,--format", a.format, "Output format: " + formatList())
        ->type_name("FORMAT")
        ->check(CLI::IsMember(formatNames));
    a.app->add_flag("--header", a.header, "csv and tsv: a first row naming the fields");
    a.app->add_flag("--compact", a.compact, "Drop spaces, hyphens and dots from each item first");
    if (verify) a.app->add_flag("-q,--bad-only", a.badOnly, "Print only bad and rejected codes, with file and line");
    a.app->add_flag("--summary", a.summary,
                    "After the last input, print on standard error each input's and the total count of lines, ok, "
                    "bad and rejected");
    a.app->add_flag("-s,--silent", a.silent,
                    "No message for each rejected item (the summary and failures still appear)");
    a.app
        ->add_option("-j,--jobs", a.jobs, "Threads for files and standard input (0 = one per CPU this process may use)")
        ->type_name("N")
        ->default_val(0)
        ->check(CLI::Range(0, 256));
    a.app->footer(inputsHelp(c.command) + "\n" + (convert ? conversionTable() : symbologyTable(c.command)) +
                  "\nExamples:\n" + exampleLines(examples(c.command)));
  }

  CLI::App* call = app.add_subcommand("call", "Call any exported function by name and print its result");
  call->prefix_command();
  call->footer(callHelp());

  app.footer(symbologyTable(Command::kVerify, true) + "\n" + conversionTable() + "\nExamples:\n" +
             exampleLines(overviewExamples()) + "\n" + std::string(kExitStatusHelp) +
             "Run bcx COMMAND --help for each command; man bcx for all of them.\n");

  // The man page, written by the build: the same texts and options.
  if (argc == 2 && std::string_view(argv[1]) == "--man-page") return flushed(manPage(app, BCX_VERSION), "", kExitOk);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (app.get_subcommands().empty() && dynamic_cast<const CLI::RequiredError*>(&e) != nullptr) {
      const auto rest = app.remaining();
      if (rest.empty()) return flushed("", "bcx: name a command: check complete verify convert call (bcx --help)\n", 2);
      return flushed("",
                     "bcx: unknown " + std::string(rest.front()[0] == '-' ? "option" : "command") + " '" +
                         rest.front() + "'; commands: check complete verify convert call (bcx --help)\n",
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
    const Conversion* form = nullptr;
    const Symbology* sym = nullptr;
    if (c.command == Command::kConvert) {
      form = findConversion(a.symbology);
      if (form == nullptr)
        return flushed("", who + "unknown form '" + a.symbology + "'; forms: " + conversionNames() + "\n",
                       kExitTrouble);
      sym = findSymbology(form->name);  // each form is also a symbology
    } else {
      sym = findSymbology(a.symbology);
      if (sym == nullptr)
        return flushed("",
                       who + "unknown symbology '" + a.symbology + "'; symbologies: " + acceptedNames(c.command) + "\n",
                       kExitTrouble);
      if (c.command != Command::kCheck && !sym->checkInCode)
        return flushed("",
                       who + "the " + std::string(sym->name) +
                           " check value is not part of the printed data; use bcx check " + std::string(sym->name) +
                           "\n",
                       kExitTrouble);
      if (c.command != Command::kVerify && isGs1(*sym))
        return flushed("", who + "GS1 element strings carry their check digits; use bcx verify gs1\n", kExitTrouble);
      if (a.compact && isGs1(*sym))
        return flushed("", who + "--compact does not apply to gs1: hyphens and dots are GS1 data\n", kExitTrouble);
    }
    if (!a.data.empty() && !a.inputs.empty())
      return flushed("", who + "give items or -i FILE, not both\n", kExitTrouble);
    if (a.header && a.format != "csv" && a.format != "tsv")
      return flushed("", who + "--header applies to --format csv and tsv\n", kExitTrouble);
    Job job{c.command, sym};
    job.conversion = form;
    job.header = a.header;
    parseFormat(a.format, job.format);
    job.compact = a.compact;
    job.badOnly = a.badOnly;
    job.silent = a.silent;
    job.summary = a.summary;
    if (!a.data.empty()) return runItems(job, a.data, STDOUT_FILENO, STDERR_FILENO);
    StreamOptions options;
    options.jobs = a.jobs;
    if (a.inputs.empty())
      return runStream(job, STDIN_FILENO, "(standard input)", STDOUT_FILENO, STDERR_FILENO, options);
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
