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

class Message {
 public:
  Verdict verdict = Verdict::kInvalid;
  Syntax syntax = Syntax::kBracketed;
  std::string reason;        // kBad, kInvalid: what is wrong
  std::size_t position = 0;  // kInvalid: offset in the item of the fault

  std::size_t size() const { return elements_.size(); }
  std::string_view ai(std::size_t i) const { return {elements_[i].ai, elements_[i].aiLength}; }
  std::string_view value(std::size_t i) const {
    return std::string_view(values_).substr(elements_[i].valueOffset, elements_[i].valueLength);
  }
  // The AI's dictionary entry; nullptr for an AI the dictionary lacks.
  const AiEntry* entry(std::size_t i) const { return elements_[i].entry; }

  // The elements in bracketed form, "(" and ")" in values escaped.
  std::string bracketed() const;
  void appendBracketed(std::string& out) const;

  // For the readers: empty the message, keeping its storage.
  void clear();
  void add(std::string_view ai, const AiEntry* entry, std::string_view value);
  // Appends to the value of the last element (decoded text, piece by piece).
  void addElement(std::string_view ai, const AiEntry* entry);
  void appendToLast(std::string_view piece);
  void appendToLast(char c);
  void invalid(std::size_t at, std::string why);
  // Sets kBad with this reason, unless the message already has one.
  void bad(std::string why);

 private:
  struct Element {
    char ai[4];
    uint8_t aiLength;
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

}  // namespace bcx::gs1
