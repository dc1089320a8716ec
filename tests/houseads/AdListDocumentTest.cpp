// The ad list's success rule and its checks: a body is used only when it is the document the server
// should send, and any other body is refused whole with the reason its log line names.

#include "houseads/AdListDocument.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace sv {
namespace {

// Builds one valid entry. `extra` is pasted in verbatim before the closing brace, so it has to
// start with a comma and hold complete members.
std::string Entry(const std::string& slotid, const std::string& extra = "") {
  return "{\"slotid\": \"" + slotid +
         "\", \"adid\": 7, \"updatetime\": 1700000000123, \"active\": true, \"adurl\": \"https://store/x\", "
         "\"imgurl\": \"https://cdn/uploads/adverts/a/p.png\"" + extra + "}";
}

std::string List(const std::string& entries) { return "{\"slots\": [" + entries + "]}"; }

struct Case {
  const char* name;
  std::string body;
  AdListFault fault;
};

// GoogleTest finds this by argument-dependent lookup and prints the short name for a parameter,
// where some bodies run to thousands of characters.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class AdListRuleTest : public testing::TestWithParam<Case> {};

TEST_P(AdListRuleTest, RefusesWhatIsNotTheList) {
  const AdList list = ReadAdList(GetParam().body);
  EXPECT_EQ(list.fault, GetParam().fault) << list.reason;
  // One fault empties the whole result: in OneBadAmongGood the valid 1a before the bad entry is
  // dropped as well.
  if (list.fault != AdListFault::None) {
    EXPECT_TRUE(list.entries.empty());
  }
}

// Nested(2) gives "[[]]". The brackets balance, so depth is the only thing wrong with the value.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Repeats one valid entry, with a comma before each but the first, so the count alone can cause a
// refusal.
std::string ManyEntries(size_t count) {
  std::string entries;
  for (size_t i = 0; i < count; ++i) entries += (i ? "," : "") + Entry("1a");
  return List(entries);
}

// For slot ids the fault tells which part failed: no number or one too large ("x", "99999999999a")
// is SlotInt, anything but a single letter beside the digits ("1ab", "../1a") is SlotChar, and a
// number other than 1 or 2 ("0a", "3a") is SlotIndex. AdidString relies on the first "7" in
// Entry("1a") being the adid, as updatetime comes later in the text. The lambda turns case names
// into test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Bodies, AdListRuleTest,
    testing::Values(
        Case{"Good", List(Entry("1a") + "," + Entry("2b", ", \"animated_imgurl\": \"https://cdn/a.png\"")),
             AdListFault::None},
        Case{"ServerError", "<html>There was an error connecting</html>", AdListFault::ServerError},
        Case{"Empty", "", AdListFault::Empty},
        Case{"NotJson", "<html>404</html>", AdListFault::Invalid},
        Case{"InvalidUtf8", List(Entry("1a", ", \"note\": \"\xC3\x28\xFF\"")), AdListFault::Invalid},
        Case{"Null", "null", AdListFault::NoDocument},
        Case{"NoSlotsKey", "{\"ads\": []}", AdListFault::NoSlots},
        Case{"EmptySlots", "{\"slots\": []}", AdListFault::NoSlots},
        Case{"SlotsNotArray", "{\"slots\": {\"slotid\": \"1a\"}}", AdListFault::Invalid},
        Case{"RootArray", "[1, 2]", AdListFault::Invalid},
        Case{"AdidString", List(Entry("1a").replace(Entry("1a").find("7"), 1, "\"7\"")), AdListFault::Invalid},
        Case{"MissingImgurl", List("{\"slotid\": \"1a\", \"adid\": 1, \"updatetime\": 1, \"active\": true, "
                                   "\"adurl\": \"x\"}"),
             AdListFault::Invalid},
        Case{"ActiveNumber", List(Entry("1a").replace(Entry("1a").find("true"), 4, "1")), AdListFault::Invalid},
        Case{"HugeArray", ManyEntries(MaxAdListEntries + 1), AdListFault::Invalid},
        Case{"DeepNesting", List(Entry("1a", ", \"x\": " + Nested(200))), AdListFault::Invalid},
        Case{"LongUrl", List(Entry("1a", ", \"animated_imgurl\": \"https://" + std::string(3000, 'a') + "\"")),
             AdListFault::Invalid},
        Case{"NoDigits", List(Entry("x")), AdListFault::SlotInt},
        Case{"TwoLetters", List(Entry("1ab")), AdListFault::SlotChar},
        Case{"Traversal", List(Entry("../1a")), AdListFault::SlotChar},
        Case{"SlotZero", List(Entry("0a")), AdListFault::SlotIndex},
        Case{"SlotThree", List(Entry("3a")), AdListFault::SlotIndex},
        Case{"HugeSlotNumber", List(Entry("99999999999a")), AdListFault::SlotInt},
        Case{"OneBadAmongGood", List(Entry("1a") + "," + Entry("b") + "," + Entry("1c")), AdListFault::SlotInt}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Digit and letter may come in either order, so "2b" and "b2" both split into 2 and b. A null
// animated_imgurl is accepted and reads as an empty string.
TEST(AdListDocumentTest, EntriesCarryTheirFieldsAndSplitSlotIds) {
  const AdList list = ReadAdList(List(Entry("2b") + "," + Entry("b2", ", \"animated_imgurl\": null") + "," +
                                      Entry("1a", ", \"animated_imgurl\": \"https://cdn/x.png\"")));
  ASSERT_EQ(list.fault, AdListFault::None) << list.reason;
  ASSERT_EQ(list.entries.size(), 3u);
  EXPECT_EQ(list.entries[0].slot.slotInt, 2);
  EXPECT_EQ(list.entries[0].slot.slotChar, u'b');
  EXPECT_EQ(list.entries[1].slot.slotInt, 2);
  EXPECT_EQ(list.entries[1].slot.slotChar, u'b');
  EXPECT_EQ(list.entries[1].animated_imgurl, "");
  EXPECT_EQ(list.entries[2].animated_imgurl, "https://cdn/x.png");
  EXPECT_EQ(list.entries[0].updatetime, 1700000000123);
  EXPECT_EQ(list.entries[0].adid, 7);
  EXPECT_TRUE(list.entries[0].active);
}

// The valid 1a comes first, so the reason has to come from the entry that failed and not from the
// start of the list.
TEST(AdListDocumentTest, ABadSlotIdNamesItself) {
  EXPECT_EQ(ReadAdList(List(Entry("1a") + "," + Entry("x"))).reason, "x");
}

}  // namespace
}  // namespace sv
