// Items in the three syntaxes, checked whole: the values against their
// AIs, the associations, the answers and the reasons.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "bcx/gs1.h"

namespace bcx::gs1 {
namespace {

struct ItemCase {
  std::string item;
  Verdict verdict;
  std::string said;  // kOk: the bracketed answer; else the reason
};

std::ostream& operator<<(std::ostream& os, const ItemCase& c) { return os << c.item; }

class Item : public testing::TestWithParam<ItemCase> {};

TEST_P(Item, AnswersWithItsElementsOrItsFault) {
  const ItemCase& c = GetParam();
  const Message m = check(c.item);
  EXPECT_EQ(m.verdict, c.verdict) << m.reason;
  EXPECT_EQ(c.verdict == Verdict::kOk ? m.bracketed() : m.reason, c.said);
}

constexpr auto kOk = Verdict::kOk;
constexpr auto kBad = Verdict::kBad;
constexpr auto kInvalid = Verdict::kInvalid;
const std::string kGs = "\x1d";

// Worked examples of the GS1 General Specifications and the GS1 Digital
// Link standard.
INSTANTIATE_TEST_SUITE_P(
    PublishedExamples, Item,
    testing::Values(ItemCase{"(01)09506000134352(17)201225(10)ABC123", kOk, "(01)09506000134352(17)201225(10)ABC123"},
                    ItemCase{"(00)106141411234567897", kOk, "(00)106141411234567897"},
                    ItemCase{"(01)09501101530003(3103)000189(17)141120(10)AB-123", kOk,
                             "(01)09501101530003(3103)000189(17)141120(10)AB-123"},
                    ItemCase{"(414)5412345000013(254)32a", kOk, "(414)5412345000013(254)32a"},
                    ItemCase{"(8013)1987654Ad4X4bL5ttr2310c2K", kOk, "(8013)1987654Ad4X4bL5ttr2310c2K"},
                    ItemCase{"(8018)950110153000000014", kOk, "(8018)950110153000000014"},
                    ItemCase{"https://id.gs1.org/01/09520123456788", kOk, "(01)09520123456788"},
                    ItemCase{"https://id.gs1.org/01/09520123456788/10/ABC1/21/12345?17=180426", kOk,
                             "(01)09520123456788(10)ABC1(21)12345(17)180426"},
                    ItemCase{"https://example.com/00/106141412345678908", kOk, "(00)106141412345678908"},
                    ItemCase{"https://id.gs1.org/414/9520123456788/254/32a%2Fb", kOk, "(414)9520123456788(254)32a/b"},
                    ItemCase{"]C1010950110153000317261231" + kGs + "10AB12", kOk,
                             "(01)09501101530003(17)261231(10)AB12"}));

// The faults the operator's run found, each with its reason.
INSTANTIATE_TEST_SUITE_P(
    Faults, Item,
    testing::Values(
        ItemCase{"(402)95011015300000002", kBad, "(402) 95011015300000002: check digit 2, expected 3"},
        ItemCase{"(8003)0950110153000412345", kBad,
                 "(8003) 0950110153000412345: part 2 (N13,csum,key): check digit 4, expected 3"},
        ItemCase{"(8006)095011015300041203(21)X", kBad,
                 "(8006) 095011015300041203: part 1 (N14,csum,keyoff1): check digit 4, expected 3"},
        ItemCase{"(01)09501101530003(17)261331", kBad, "(17) 261331: month 13"},
        ItemCase{"(01)09501101530003(10)ABCDEFGHIJKLMNOPQRSTU", kBad,
                 "(10) ABCDEFGHIJKLMNOPQRSTU: 21 characters, at most 20"},
        ItemCase{"(01)09501101530003(21)AB#1", kBad, "(21) AB#1: character 3 '#' is not in CSET 82"},
        ItemCase{"(01)09501101530003(3103)00018A", kBad, "(3103) 00018A: character 6 'A' is not a digit"},
        ItemCase{"(23)123", kBad, "(23) is not a GS1 application identifier"},
        ItemCase{"(01)09501101530003(10)AB\x1d"
                 "12",
                 kBad, "(10) AB\\x1D12: character 3 byte 0x1D is not in CSET 82"},
        ItemCase{"(01)0950110153000", kBad, "(01) 0950110153000: 13 characters, needs 14"},
        ItemCase{"(01)095011015300030", kBad, "(01) 095011015300030: 15 characters, needs 14"},
        ItemCase{"(4324)2612312460(00)106141411234567897", kBad, "(4324) 2612312460: part 2 (N4,hhmi): hour 24"},
        ItemCase{"(7007)261231261", kBad, "(7007) 261231261: part 2 ([N6],yymmdd): 3 characters, needs 6"}));

INSTANTIATE_TEST_SUITE_P(
    Associations, Item,
    testing::Values(
        ItemCase{"(10)AB12", kBad, "(10) needs one of (01) (02) (03) (8006) (8026)"},
        ItemCase{"(01)09501101530003(37)12", kBad, "(01) and (37) may not stand together"},
        // Two req= on one AI: both must hold.
        ItemCase{"(02)09501101530003(37)12", kBad, "(37) needs (00)"},
        ItemCase{"(00)106141411234567897(02)09501101530003(37)12", kOk,
                 "(00)106141411234567897(02)09501101530003(37)12"},
        ItemCase{"(02)09501101530003", kBad, "(02) needs (37)"},
        ItemCase{"(01)09501101530003(250)X", kBad, "(250) needs (21)"},
        ItemCase{"(01)09501101530003(21)1(250)X", kOk, "(01)09501101530003(21)1(250)X"},
        // ex= with a pattern excludes the others of the range, not the AI itself.
        ItemCase{"(01)09501101530003(3103)000189(3103)000189", kOk, "(01)09501101530003(3103)000189(3103)000189"},
        ItemCase{"(01)09501101530003(3103)000189(3102)001890", kBad, "(3103) and (3102) may not stand together"},
        // req= with patterns and "+" groups.
        ItemCase{"(01)09501101530003(3925)9(3103)000189", kOk, "(01)09501101530003(3925)9(3103)000189"},
        ItemCase{"(01)09501101530003(3925)9", kBad, "(3925) needs one of (30) (31nn) (32nn) (35nn) (36nn)"},
        ItemCase{"(01)09501101530003(21)12(8030)ABC", kOk, "(01)09501101530003(21)12(8030)ABC"},
        ItemCase{"(01)09501101530003(8030)ABC", kBad,
                 "(8030) needs one of (00) (01)+(21) (253) (255) (8003) (8004) (8006)+(21) (8010)+(8011) (8017) "
                 "(8018)"},
        // The same AI twice: the same value is allowed, another is not.
        ItemCase{"(01)09501101530003(10)A(10)A", kOk, "(01)09501101530003(10)A(10)A"},
        ItemCase{"(01)09501101530003(10)A(10)B", kBad, "(10) given twice with different values: A and B"}));

INSTANTIATE_TEST_SUITE_P(
    Bracketed, Item,
    testing::Values(ItemCase{"(01)09501101530003(10)A\\(1\\)", kOk, "(01)09501101530003(10)A\\(1\\)"},
                    ItemCase{"01)x", kInvalid,
                             "expected '(' and an AI (bracketed), ']' and a symbology identifier (scan data), "
                             "or http:// or https:// (a Digital Link URI)"},
                    ItemCase{"(01", kInvalid, "expected ')' after the application identifier"},
                    ItemCase{"(1)x", kInvalid, "an application identifier has 2 to 4 digits"},
                    ItemCase{"(01)(17)1", kInvalid, "(01) has no data"},
                    ItemCase{"(01)09501101530003(10)A)", kInvalid, "')' without '(' (data writes it \\))"},
                    ItemCase{"", kInvalid, "empty item, expected an element string"}));

INSTANTIATE_TEST_SUITE_P(
    ScanData, Item,
    testing::Values(
        // Every symbology identifier that carries GS1 data.
        ItemCase{"]e00109501101530003", kOk, "(01)09501101530003"},
        ItemCase{"]d20109501101530003", kOk, "(01)09501101530003"},
        ItemCase{"]Q30109501101530003", kOk, "(01)09501101530003"},
        ItemCase{"]J10109501101530003", kOk, "(01)09501101530003"},
        ItemCase{"]C00109501101530003", kInvalid,
                 "symbology identifier ]C0 does not carry GS1 element strings (]C1 ]e0 ]d2 ]Q3 ]J1 do)"},
        // A GS after a fixed-length field is allowed; after the last field it is not.
        ItemCase{"]d201095011015300031721123110AB" + kGs + "21X", kOk, "(01)09501101530003(17)211231(10)AB(21)X"},
        ItemCase{"]d20109501101530003" + kGs + "10AB", kOk, "(01)09501101530003(10)AB"},
        ItemCase{"]d20109501101530003" + kGs, kInvalid, "GS (0x1D) at the end, after the last field"},
        // A missing GS runs the next AI into the variable field.
        ItemCase{"]d2010950110153000310ABCDEFGHIJKLMNOP21XYZ12", kBad,
                 "(10) ABCDEFGHIJKLMNOP21XYZ12: 23 characters, at most 20: a GS (0x1D) must end a "
                 "variable-length field that is not last"},
        ItemCase{"]d2010950110153000310AB" + kGs + "17261231", kOk, "(01)09501101530003(10)AB(17)261231"},
        ItemCase{"]d2019501101530003", kBad, "(01) 9501101530003: 13 characters, needs 14"},
        ItemCase{"]d2", kInvalid, "no element strings after the symbology identifier"},
        ItemCase{"]d209501", kInvalid, "no application identifier begins here"}));

INSTANTIATE_TEST_SUITE_P(
    DigitalLink, Item,
    testing::Values(
        // Any host and path stem; the query's AIs after the path's.
        ItemCase{"http://example.com/some/stem/01/09501101530003/21/X%2F1?17=261231&10=AB", kOk,
                 "(01)09501101530003(21)X/1(17)261231(10)AB"},
        ItemCase{"HTTPS://example.com/01/09501101530003/", kOk, "(01)09501101530003"},
        // Parameters that are not AIs are ignored; so is a fragment.
        ItemCase{"https://example.com/01/09501101530003?linkType=all&17=261231#top", kOk,
                 "(01)09501101530003(17)261231"},
        // The qualifiers keep dlpkey's order, from one alternative.
        ItemCase{"https://example.com/01/09501101530003/22/A/10/B/21/C", kOk, "(01)09501101530003(22)A(10)B(21)C"},
        ItemCase{"https://example.com/01/09501101530003/235/T", kOk, "(01)09501101530003(235)T"},
        ItemCase{"https://example.com/01/09501101530003/21/C/10/B", kBad,
                 "the qualifiers of (01) in a Digital Link path go in the order (22) (10) (21), or (235)"},
        ItemCase{"https://example.com/01/09501101530003/10/B/235/T", kBad,
                 "the qualifiers of (01) in a Digital Link path go in the order (22) (10) (21), or (235)"},
        ItemCase{"https://example.com/01/09501101530003/17/261231", kBad,
                 "(17) is not a qualifier of (01) in a Digital Link path; its qualifiers are (22) (10) (21), or "
                 "(235)"},
        ItemCase{"https://example.com/00/106141411234567897/10/B", kBad,
                 "(10) may not follow (00) in a Digital Link path: (00) takes no qualifiers"},
        ItemCase{"https://example.com/01/09501101530003?21=X", kBad,
                 "(21) may not be a Digital Link query attribute: it belongs in the path"},
        ItemCase{"https://example.com/01/09501101530004", kBad, "(01) 09501101530004: check digit 4, expected 3"},
        ItemCase{"https://example.com/10/AB", kInvalid, "no GS1 primary key and value end the Digital Link path"},
        ItemCase{"https://example.com", kInvalid, "no path after the host"},
        ItemCase{"https://example.com/01/0950110153000%3", kInvalid, "'%' without two hex digits"},
        ItemCase{"https://example.com/01/09501101530003?17=", kInvalid, "(17) has no value in the query"}));

TEST(Message, KeepsElementsWhenARuleBreaks) {
  // A caller typing values (as the Python package does) gets the elements
  // of a bad item too.
  const Message m = check("(01)09501101530003(17)261331(10)AB");
  ASSERT_EQ(m.verdict, Verdict::kBad);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m.ai(1), "17");
  EXPECT_EQ(m.value(1), "261331");
  ASSERT_NE(m.entry(1), nullptr);
  EXPECT_EQ(m.entry(1)->title, "USE BY or EXPIRY");
  EXPECT_EQ(m.syntax, Syntax::kBracketed);
}

TEST(Message, ReusedForTheNextItemForgetsTheLast) {
  Message m;
  check("https://example.com/01/09501101530004?10=AB", m);
  EXPECT_EQ(m.verdict, Verdict::kBad);
  check("(01)09501101530003", m);
  EXPECT_EQ(m.verdict, Verdict::kOk);
  EXPECT_EQ(m.reason, "");
  EXPECT_EQ(m.syntax, Syntax::kBracketed);
  EXPECT_EQ(m.bracketed(), "(01)09501101530003");
}

TEST(Message, TheSameElementsReadFromEachSyntax) {
  for (const std::string& item : {std::string("(01)09501101530003(10)A\\(B\\)(17)261231"),
                                  "]C10109501101530003"
                                  "10A(B)" +
                                      kGs + "17261231",
                                  std::string("https://example.com/01/09501101530003/10/A%28B%29?17=261231")}) {
    const Message m = check(item);
    EXPECT_EQ(m.verdict, Verdict::kOk) << item << ": " << m.reason;
    EXPECT_EQ(m.bracketed(), "(01)09501101530003(10)A\\(B\\)(17)261231") << item;
    EXPECT_EQ(m.value(1), "A(B)") << item;
  }
}

}  // namespace
}  // namespace bcx::gs1

namespace bcx::gs1 {
namespace {

// Random mutations of items in each syntax: whatever the verdict, the
// reading stays within the item, and an item that reads (ok or bad) gives
// a bracketed form that reads back to the same elements and verdict.
TEST(Message, MutatedItemsReadBackFromTheirBracketedForm) {
  const std::string seeds[] = {
      "(01)09501101530003(17)261231(10)AB\\(12\\)(21)X",
      "]d20109501101530003\x1d"
      "10AB12\x1d"
      "17261231",
      "https://example.com/a/01/09501101530003/22/V/10/AB%2F1/21/S?17=261231&3103=000189&x=1",
      "(8003)0950110153000312345(8006)095011015300031203(4309)01234567890123456789",
  };
  const std::string bytes =
      "()\\%/?&=]\x1d"
      "0123456789AZaz#-";
  std::mt19937 rng(2501);
  Message m, again;
  for (int round = 0; round < 20000; ++round) {
    std::string item = seeds[rng() % std::size(seeds)];
    for (int k = static_cast<int>(rng() % 4); k >= 0 && !item.empty(); --k) {
      const std::size_t at = rng() % item.size();
      switch (rng() % 3) {
        case 0: item[at] = bytes[rng() % bytes.size()]; break;
        case 1: item.erase(at, 1 + rng() % 3); break;
        default: item.insert(at, 1, bytes[rng() % bytes.size()]); break;
      }
    }
    check(item, m);
    if (m.verdict == Verdict::kInvalid) {
      EXPECT_LE(m.position, item.size()) << item;
      continue;
    }
    // A value ending in "\" before the next "(" has no bracketed form (the
    // syntax escapes brackets alone); "\" is in no GS1 character set, so
    // such an item is never ok.
    bool backslash = false;
    for (std::size_t i = 0; i < m.size(); ++i) backslash = backslash || m.value(i).find('\\') != std::string_view::npos;
    if (backslash) {
      EXPECT_NE(m.verdict, Verdict::kOk) << item;
      continue;
    }
    check(m.bracketed(), again);
    ASSERT_NE(again.verdict, Verdict::kInvalid) << item << " -> " << m.bracketed() << ": " << again.reason;
    ASSERT_EQ(again.size(), m.size()) << item;
    for (std::size_t i = 0; i < m.size(); ++i) {
      EXPECT_EQ(again.ai(i), m.ai(i)) << item;
      EXPECT_EQ(again.value(i), m.value(i)) << item;
    }
    // The Digital Link order of qualifiers is no rule of the bracketed form.
    if (m.syntax != Syntax::kDigitalLink) {
      EXPECT_EQ(again.verdict, m.verdict) << item << ": " << m.reason;
    }
  }
}

}  // namespace
}  // namespace bcx::gs1
