// The associations and Digital Link rules of the dictionary's entries,
// read once from their attribute text: req= (at least one of the listed
// AIs or "+" groups present), ex= (none of them present), dlpkey (a
// Digital Link primary key and the orders its qualifiers may take).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bcx/gs1_ai_table.h"
#include "bcx/gs1.h"

namespace bcx::gs1 {

// An AI or a pattern of one: digits, "n" for any digit.
struct AiPattern {
  std::string text;
  bool matches(std::string_view ai) const;
};

struct EntryRules {
  std::vector<std::vector<std::vector<AiPattern>>> requires_;  // each req=: alternatives, each a "+" group
  std::vector<AiPattern> excludes;
  bool primaryKey = false;
  std::vector<std::vector<std::string>> qualifierOrders;  // dlpkey=22,10,21|235
};

const EntryRules& rulesOf(const AiEntry& e);

// "(10) needs one of (01) (02)" for a failing req=, "(01) and (37) may not
// stand together" for ex=, "(10) given twice with different values: AB and
// CD" for a repeated AI; empty if all hold.
std::string checkAssociations(const Message& m);

}  // namespace bcx::gs1
