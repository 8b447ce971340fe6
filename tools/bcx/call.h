// `bcx call FUNCTION ARG...`: any exported function by its exported name,
// through the same call-by-name layer that the case-table suites use. The
// function table is the library's export list (frame/exports.inc), and each
// function's arguments are read off its declared type.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bcx::tool {

enum class ArgKind { kText, kBuffer, kUnsigned, kDouble };

struct FunctionInfo {
  std::string_view name;
  std::size_t argBytes;  // on a 32-bit stack, as exports.inc lists it
  std::span<const ArgKind> args;
};

std::span<const FunctionInfo> functions();
const FunctionInfo* findFunction(std::string_view name);

// "bcxDivStr TEXT TEXT [BUFFER [BUFFER]]": the usage line of one function.
std::string usageOf(const FunctionInfo& f);

// The help text that explains how arguments are written, and the table of
// functions.
std::string callHelp();

// Runs the call and prints its result; returns the exit status.
int runCall(const std::vector<std::string>& words, int outFd, int errFd);

}  // namespace bcx::tool
