// The texts of bcx's help: each command's, and the man page made from the
// same texts and the same option tables, so that the two never differ.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "items.h"

namespace CLI {
class App;
}

namespace bcx::tool {

// True if the command takes the symbology (check: not gs1; complete: not
// gs1 nor the add-ons; verify: not the add-ons).
bool accepts(Command c, const Symbology& s);
// The names of the symbologies the command takes, for its option and messages.
std::string acceptedNames(Command c);

// How items are given and what is printed, for the command.
std::string inputsHelp(Command c);
// The symbologies the command takes (all of them), with their lengths and
// examples.
std::string symbologyTable(Command c, bool all = false);
// The forms of convert.
std::string conversionTable();

struct Example {
  std::string_view line;    // the command line
  std::string_view result;  // what it prints, or a note; may be empty
};
// The examples of a command (kConvert included), and of bcx as a whole.
std::span<const Example> examples(Command c);
std::span<const Example> overviewExamples();
// Examples as help text: one a line, results aligned.
std::string exampleLines(std::span<const Example> list);

inline constexpr std::string_view kExitStatusHelp =
    "Exit status: 0 done, 1 verify found a bad code, 2 a usage error, a rejected\n"
    "item or a failure to read or write.\n";

// The man page, in roff, of the whole command line app: every command with
// its options, the footers of their help, the examples one a line.
std::string manPage(const CLI::App& app, std::string_view version);

}  // namespace bcx::tool
