// GS1 element strings in the three forms printers, scanners and the web
// write them, read into their application identifiers (AIs) and values and
// checked against every rule of the GS1 Barcode Syntax Dictionary:
//
//   bracketed    (01)09506000134352(17)261231(10)AB12    "\(" and "\)" in data
//   scan data    ]d201095060001343521726123110AB12       symbology identifier
//                ]C1 ]e0 ]d2 ]Q3 ]J1, GS (0x1D) after each variable field but the last
//   Digital Link https://example.com/01/09506000134352/10/AB12?17=261231
//
// A reading never throws: its outcome, reason and elements are values of
// the Message it fills.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bcx/gs1_ai_table.h"

namespace bcx::gs1 {

enum class Syntax : uint8_t { kBracketed, kScanData, kDigitalLink };

// kOk: every rule holds. kBad: the item reads as AIs and values, and a rule
// is broken (reason names the AI, the component and the rule). kInvalid:
// the item cannot be read as AIs and values (reason says why, position
// where).
enum class Verdict : uint8_t { kOk, kBad, kInvalid };

// The dictionary entry of an AI given as its 2 to 4 digits; nullptr if the
// dictionary has none. The AIs are prefix-free: at most one of an item's
// first 2, 3 or 4 digits is an AI.
const AiEntry* findAi(std::string_view ai);
// The same for an AI of that many digits (2 to 4) read as a number.
const AiEntry* findAi(unsigned code, std::size_t digits);
// How many AIs the entries hold, their ranges counted AI by AI.
std::size_t aiCount();
// A linter's name as the dictionary writes it ("csum").
std::string_view linterName(Linter l);

class Message {
 public:
  Verdict verdict = Verdict::kInvalid;
  Syntax syntax = Syntax::kBracketed;
  std::string reason;        // kBad, kInvalid: what is wrong
  std::size_t position = 0;  // kInvalid: offset in the item of the fault

  std::size_t size() const { return elements_.size(); }
  std::string_view ai(std::size_t i) const { return {elements_[i].ai, elements_[i].aiLength}; }
  std::string_view value(std::size_t i) const {
    return {values_.data() + elements_[i].valueOffset, elements_[i].valueLength};
  }
  // The AI's dictionary entry; nullptr for an AI the dictionary lacks.
  const AiEntry* entry(std::size_t i) const { return elements_[i].entry; }
  // The AI as a number, and its digits: AI "3103" is 3103 with 4 digits.
  unsigned aiCode(std::size_t i) const { return elements_[i].code; }

  // The elements in bracketed form, "(" and ")" in values escaped.
  std::string bracketed() const;
  void appendBracketed(std::string& out) const;

  // For the readers: empty the message, keeping its storage.
  void clear();
  // A new element (ai: 2 to 4 digits) with an empty value, then its value
  // piece by piece (decoded text).
  void addElement(std::string_view ai, const AiEntry* entry) {
    // Filled in place: a whole element written after its fields were
    // would load what the stores have not yet passed on.
    Element& e = elements_.emplace_back();
    unsigned code = 0;
    for (std::size_t i = 0; i < ai.size() && i < sizeof e.ai; ++i) {
      e.ai[i] = ai[i];
      code = code * 10 + static_cast<unsigned>(ai[i] - '0');
    }
    e.aiLength = static_cast<uint8_t>(std::min(ai.size(), sizeof e.ai));
    e.code = static_cast<uint16_t>(code);
    e.valueOffset = static_cast<uint32_t>(values_.size());
    e.valueLength = 0;
    e.entry = entry;
  }
  void appendToLast(std::string_view piece) {
    values_.append(piece);
    elements_.back().valueLength += static_cast<uint32_t>(piece.size());
  }
  void appendToLast(char c) {
    values_.push_back(c);
    ++elements_.back().valueLength;
  }
  void add(std::string_view ai, const AiEntry* entry, std::string_view value) {
    addElement(ai, entry);
    appendToLast(value);
  }
  // The item's text held whole, so that values that are pieces of it as
  // they stand need no copy of their own (addHeld); decoded values follow it.
  void holdText(std::string_view text) { values_.assign(text); }
  void addHeld(std::string_view ai, const AiEntry* entry, std::size_t offset, std::size_t length) {
    addElement(ai, entry);
    elements_.back().valueOffset = static_cast<uint32_t>(offset);
    elements_.back().valueLength = static_cast<uint32_t>(length);
  }
  void invalid(std::size_t at, std::string why);
  // Sets kBad with this reason, unless the message already has one.
  void bad(std::string why);

 private:
  struct Element {
    char ai[4];
    uint8_t aiLength;
    uint16_t code;
    uint32_t valueOffset;
    uint32_t valueLength;
    const AiEntry* entry;
  };
  std::string values_;
  std::vector<Element> elements_;
};

// Reads the item in the syntax its first character names ("(" bracketed,
// "]" scan data, "http" a Digital Link URI) and checks it: each value
// against its AI's components and linters, the same AI twice with
// different values, every req= and ex= association.
void check(std::string_view item, Message& into);
Message check(std::string_view item);

// One AI's value checked against its components and linters alone: an
// empty string if it holds, else the reason ("(17) 261331: month 13").
std::string checkValue(const AiEntry& entry, std::string_view ai, std::string_view value);
// The same: true if it holds, else false with the reason in why.
bool checkValue(const AiEntry& entry, std::string_view ai, std::string_view value, std::string& why);

}  // namespace bcx::gs1
