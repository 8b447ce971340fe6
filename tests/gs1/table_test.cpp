// The AI table made from the dictionary file: its entries, the lookup by
// AI, and the facts the rules rely on.
#include <gtest/gtest.h>

#include <string>

#include "bcx/gs1.h"
#include "rules.h"

namespace bcx::gs1 {
namespace {

TEST(AiTable, FindsEveryAiOfEveryRangeAndNothingElse) {
  std::size_t ais = 0;
  for (const AiEntry& e : aiEntries()) {
    const int first = std::stoi(std::string(e.first)), last = std::stoi(std::string(e.last));
    for (int v = first; v <= last; ++v) {
      std::string ai = std::to_string(v);
      ai.insert(0, e.first.size() - ai.size(), '0');
      EXPECT_EQ(findAi(ai), &e) << ai;
      ++ais;
    }
  }
  // 3100-3105 ... 91-99: the dictionary's 219 entries hold this many AIs.
  EXPECT_EQ(aiEntries().size(), 219u);
  EXPECT_EQ(ais, 536u);
  EXPECT_EQ(aiCount(), ais);
  for (std::string_view none : {"04", "23", "3106", "3960", "7260", "8113", "9", "12345", "1a"})
    EXPECT_EQ(findAi(none), nullptr) << none;
}

TEST(AiTable, NoAiBeginsAnother) {
  // Scan data has no brackets: an AI is found by its first digits alone.
  for (const AiEntry& a : aiEntries())
    for (const AiEntry& b : aiEntries())
      if (&a != &b && a.first.size() < b.first.size()) {
        for (std::string_view ai : {a.first, a.last})
          EXPECT_FALSE(b.first.starts_with(ai) || b.last.starts_with(ai)) << a.first << " " << b.first;
      }
}

TEST(AiTable, HoldsTheDictionarysFacts) {
  const AiEntry* gtin = findAi("01");
  ASSERT_NE(gtin, nullptr);
  EXPECT_TRUE(gtin->predefinedLength);
  EXPECT_EQ(gtin->format, "N14,csum,keyoff1");
  EXPECT_EQ(gtin->title, "GTIN");
  ASSERT_EQ(componentsOf(*gtin).size(), 1u);
  EXPECT_EQ(componentsOf(*gtin)[0].minLength, 14);
  EXPECT_EQ(componentsOf(*gtin)[0].linters[0], Linter::kCsum);

  const AiEntry* gdti = findAi("253");
  ASSERT_NE(gdti, nullptr);
  EXPECT_FALSE(gdti->predefinedLength);
  ASSERT_EQ(componentsOf(*gdti).size(), 2u);
  EXPECT_TRUE(componentsOf(*gdti)[1].optional);
  EXPECT_EQ(componentsOf(*gdti)[1].cset, Cset::kCset82);
  EXPECT_EQ(componentsOf(*gdti)[1].maxLength, 17);

  EXPECT_EQ(componentsOf(*findAi("8010"))[0].cset, Cset::kCset39);
  EXPECT_EQ(componentsOf(*findAi("8030"))[0].cset, Cset::kCset64);
  EXPECT_EQ(findAi("3105")->title, "NET WEIGHT (kg)");
  EXPECT_EQ(findAi("8110")->title, "");  // the dictionary gives none
  EXPECT_TRUE(findAi("17")->dlAttribute);
  EXPECT_FALSE(findAi("21")->dlAttribute);
}

TEST(AiTable, ReadsTheAssociations) {
  const EntryRules& count = rulesOf(*findAi("37"));  // req=00 req=02,8026
  ASSERT_EQ(count.requires_.size(), 2u);
  EXPECT_EQ(count.requires_[1].size(), 2u);
  const EntryRules& digsig = rulesOf(*findAi("8030"));
  ASSERT_EQ(digsig.requires_.size(), 1u);
  EXPECT_EQ(digsig.requires_[0][1].size(), 2u);  // 01+21
  const EntryRules& gtin = rulesOf(*findAi("01"));
  EXPECT_TRUE(gtin.primaryKey);
  ASSERT_EQ(gtin.qualifierOrders.size(), 2u);
  EXPECT_EQ(gtin.qualifierOrders[0], (std::vector<std::string>{"22", "10", "21"}));
  EXPECT_FALSE(rulesOf(*findAi("10")).primaryKey);
  // Every pattern ends in its "n"s, so that it is one range of AIs.
  for (const AiEntry& e : aiEntries()) {
    const EntryRules& r = rulesOf(e);
    for (std::string_view a : {std::string_view("req="), std::string_view("ex=")})
      for (std::size_t at = e.attributes.find(a); at != std::string_view::npos; at = e.attributes.find(a, at + 1)) {
        std::string_view list = e.attributes.substr(at + a.size());
        list = list.substr(0, list.find(' '));
        for (std::size_t i = 0; i < list.size(); ++i) {
          if (list[i] != 'n') continue;
          EXPECT_TRUE(i + 1 == list.size() || list[i + 1] == 'n' || list[i + 1] == ',' || list[i + 1] == '+')
              << e.first << " " << list;
        }
      }
    for (const auto& p : r.excludes) EXPECT_EQ(AiPattern(p.text()).text(), p.text());
  }
  EXPECT_EQ(AiPattern("31nn").text(), "31nn");
  EXPECT_EQ(AiPattern("390n").text(), "390n");
  EXPECT_EQ(AiPattern("01").text(), "01");
  EXPECT_TRUE(AiPattern{"31nn"}.matches("3103"));
  EXPECT_TRUE(AiPattern{"31nn"}.matches("3199"));
  EXPECT_FALSE(AiPattern{"31nn"}.matches("3200"));
  EXPECT_FALSE(AiPattern{"31nn"}.matches("310"));
  EXPECT_FALSE(AiPattern{"310n"}.matches("3110"));
}

// Every AI's value checked against its components: a value made to fit
// each component passes the character sets and lengths (linters aside),
// and one character more or less is refused.
TEST(AiTable, EveryAiTakesItsLengthsOnly) {
  for (const AiEntry& e : aiEntries()) {
    std::string longest, shortest;
    for (const Component& c : componentsOf(e)) {
      const char filler = c.cset == Cset::kNumeric ? '1' : 'A';
      longest.append(c.maxLength, filler);
      if (!c.optional) shortest.append(c.minLength, filler);
    }
    const std::string ai(e.first);
    auto lengthFault = [&](const std::string& v) {
      // The length reasons: ": 15 characters, needs 14", ": 21 characters, at most 20".
      const std::string why = checkValue(e, ai, v);
      const std::string count = ": " + std::to_string(v.size()) + (v.size() == 1 ? " character, " : " characters, ");
      const std::size_t at = why.find(count);
      return at != std::string::npos &&
             (why.compare(at + count.size(), 6, "needs ") == 0 || why.compare(at + count.size(), 8, "at most ") == 0);
    };
    EXPECT_FALSE(lengthFault(longest)) << ai << " " << checkValue(e, ai, longest);
    EXPECT_FALSE(lengthFault(shortest)) << ai << " " << checkValue(e, ai, shortest);
    EXPECT_TRUE(lengthFault(longest + "1")) << ai;
    if (shortest.size() > 1) {
      EXPECT_TRUE(lengthFault(shortest.substr(1))) << ai;
    }
  }
}

}  // namespace
}  // namespace bcx::gs1
