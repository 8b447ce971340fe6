// The associations and Digital Link rules of the dictionary's entries,
// read once from their attribute text: req= (at least one of the listed
// AIs or "+" groups present), ex= (none of them present), dlpkey (a
// Digital Link primary key and the orders its qualifiers may take).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bcx/gs1.h"
#include "bcx/gs1_ai_table.h"

namespace bcx::gs1 {

// An AI or a pattern of one: digits, then "n" for any digit ("31nn"). The
// dictionary's patterns end in their "n"s, so each is a range of AIs of
// one length, compared as numbers.
struct AiPattern {
  explicit AiPattern(std::string_view pattern);
  uint16_t low = 0, high = 0;
  uint8_t length = 0;
  bool matches(unsigned code, std::size_t digits) const { return digits == length && code >= low && code <= high; }
  bool matches(std::string_view ai) const;
  // As the dictionary writes it: "31nn".
  std::string text() const;
};

struct EntryRules {
  std::vector<std::vector<std::vector<AiPattern>>> requires_;  // each req=: alternatives, each a "+" group
  std::vector<AiPattern> excludes;
  bool primaryKey = false;
  std::vector<std::vector<std::string>> qualifierOrders;  // dlpkey=22,10,21|235
};

// Read once, when the program starts.
extern const std::vector<EntryRules> kEntryRules;
inline const EntryRules& rulesOf(const AiEntry& e) { return kEntryRules[e.index]; }

// "(10) needs one of (01) (02)" for a failing req=, "(01) and (37) may not
// stand together" for ex=, "(10) given twice with different values: AB and
// CD" for a repeated AI; empty if all hold.
bool checkAssociations(const Message& m, std::string& why);

}  // namespace bcx::gs1
