// The record each item prints, in each output format.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "items.h"

namespace bcx::tool {

// The output formats by the names --format takes, in the order the help
// lists them.
inline constexpr std::pair<std::string_view, Format> kFormats[] = {
    {"text", Format::kText}, {"tsv", Format::kTsv}, {"csv", Format::kCsv}, {"jsonl", Format::kJsonl}};

// "text, tsv, csv or jsonl", for the help.
std::string formatList();

// The format of that name; false if the name is none of them.
bool parseFormat(std::string_view name, Format& f);

// One record: item, answer, status, reason (and first file and line for
// --bad-only), in the job's format. The text format is the plain answer
// line of each command.
void putRecord(const Job& job, OutBuf& out, const Where& where, std::string_view item, std::string_view answer,
               Outcome o, std::string_view reason);

// The row that names the fields, for a job that asks for one in csv or
// tsv; empty otherwise.
std::string headerRecord(const Job& job);

// The record of an item that was rejected before it was screened (a line
// too long to hold).
void putRejected(const Job& job, std::string_view item, const Problem& why, const Where& where, OutBuf& out);

}  // namespace bcx::tool
