// bcx: the library's check characters and functions from the command line.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <iostream>
#include <string>
#include <vector>

#include "batch.h"
#include "call.h"
#include "items.h"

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

std::string symbologyTable() {
  std::string t = "Symbologies (any case), their data digits, and an example of data and check:\n";
  for (const auto& s : symbologies()) {
    std::string row = "  " + std::string(s.name);
    row.resize(11, ' ');
    row += s.title;
    row.resize(29, ' ');
    row += s.dataLength == 0 ? "any length" : std::to_string(s.dataLength) + " digits";
    row.resize(42, ' ');
    const std::string example(s.example);
    row += example + " -> " + std::to_string(s.checkDigit(example.c_str()));
    if (!s.checkInCode) row += " (check only)";
    t += row + "\n";
  }
  return t;
}

constexpr const char* kItems =
    "With no DATA, items are read from standard input, one per line (LF or CRLF).\n"
    "An item must be digits only, of the symbology's length; a rejected item gets a\n"
    "message on standard error and exit status 2, and the others are still done.\n";

struct ItemCommand {
  Command command;
  const char* description;
  const char* example;
};

struct ItemArgs {
  std::string symbology;
  std::vector<std::string> data;
  unsigned jobs = 0;
  CLI::App* app = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"bcx " BCX_VERSION ": check characters and the bcxlib functions from the command line", "bcx"};
  app.formatter(std::make_shared<Formatter>());
  app.set_version_flag("--version", "bcx " BCX_VERSION);
  app.require_subcommand(1);

  ItemCommand items[] = {
      {Command::kCheck, "Print the check digit of each DATA",
       "  bcx check ean13 400638133393        prints 1\n"
       "  bcx check ean2 34                   prints 2\n"
       "  bcx check upca < data.txt > digits.txt\n"},
      {Command::kComplete, "Print each DATA with its check digit appended (not ean2, ean5)",
       "  bcx complete ean13 400638133393     prints 4006381333931\n"
       "  bcx complete sscc 10614141123456789 prints 106141411234567897\n"},
      {Command::kVerify, "Check the last digit of each CODE; exit 1 if any is bad (not ean2, ean5)",
       "  bcx verify ean13 4006381333931      prints 4006381333931 ok\n"
       "  bcx verify ean8 96385070            prints 96385070 bad (expected 4)\n"},
  };
  ItemArgs parsed[std::size(items)];
  for (std::size_t k = 0; k < std::size(items); ++k) {
    const ItemCommand& c = items[k];
    ItemArgs& a = parsed[k];
    const bool verify = c.command == Command::kVerify;
    a.app = app.add_subcommand(std::string(commandName(c.command)), c.description);
    a.app->add_option("SYMBOLOGY", a.symbology, "One of: " + symbologyNames())->required();
    a.app->add_option(verify ? "CODE" : "DATA", a.data, verify ? "Codes ending in their check digit" : "Data digits");
    a.app->add_option("-j,--jobs", a.jobs, "Threads for standard input (0 = one per processor)")
        ->default_val(0)
        ->check(CLI::Range(0, 256));
    a.app->footer(std::string(kItems) + "\n" + symbologyTable() + "\nExamples:\n" + c.example);
  }

  std::vector<std::string> callWords;
  CLI::App* call = app.add_subcommand("call", "Call any exported function by name and print its result");
  call->prefix_command();
  call->footer(callHelp());

  app.footer(symbologyTable() +
             "\nExamples:\n"
             "  bcx check ean13 400638133393                     prints 1\n"
             "  bcx complete ean13 400638133393                  prints 4006381333931\n"
             "  bcx verify ean13 4006381333931 4006381333932     prints ... ok, ... bad (expected 1)\n"
             "  bcx complete ean13 < data.txt > codes.txt        one item per line\n"
             "  bcx call bcxDivStr 12345678901234567890 429496729 prints 28744523689 146054609\n"
             "\nExit status: 0 done, 1 verify found a bad code, 2 a usage error or a rejected item.\n"
             "Run bcx COMMAND --help for each command.\n");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (app.get_subcommands().empty() && dynamic_cast<const CLI::RequiredError*>(&e) != nullptr) {
      const auto rest = app.remaining();
      if (rest.empty()) std::cerr << "bcx: name a command: check complete verify call (bcx --help)\n";
      else std::cerr << "bcx: unknown " << (rest.front()[0] == '-' ? "option" : "command") << " '" << rest.front() << "'; commands: check complete verify call (bcx --help)\n";
      return kExitTrouble;
    }
    return app.exit(e) == 0 ? kExitOk : kExitTrouble;
  }

  if (call->parsed()) return runCall(call->remaining(), STDOUT_FILENO, STDERR_FILENO);

  for (std::size_t k = 0; k < std::size(items); ++k) {
    const ItemCommand& c = items[k];
    const ItemArgs& a = parsed[k];
    if (!a.app->parsed()) continue;
    const Symbology* sym = findSymbology(a.symbology);
    if (sym == nullptr) {
      std::cerr << "bcx " << commandName(c.command) << ": unknown symbology '" << a.symbology
                << "'; symbologies: " << symbologyNames() << "\n";
      return kExitTrouble;
    }
    if (c.command != Command::kCheck && !sym->checkInCode) {
      std::cerr << "bcx " << commandName(c.command) << ": the " << sym->name
                << " check value is not part of the printed data; use bcx check " << sym->name << "\n";
      return kExitTrouble;
    }
    const Job job{c.command, sym};
    if (!a.data.empty()) return runItems(job, a.data, STDOUT_FILENO, STDERR_FILENO);
    StreamOptions options;
    options.jobs = a.jobs;
    return runStream(job, STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO, options);
  }
  return kExitTrouble;
}
