// The rotation: where each position of a slot lands, from the offsets the slot keeps.

#include "houseads/AdRotation.h"

#include <gtest/gtest.h>

#include <string>

namespace sv {
namespace {

AdSlotData Slot(const std::string& letters) {
  AdSlotData slot;
  slot.slotInt = 1;
  for (char c : letters) {
    AdData ad;
    ad.slotChar = static_cast<char16_t>(c);
    ad.isActive = true;
    ad.packageName = std::string("com.tamsel.") + c;
    slot.advert.push_back(ad);
  }
  return slot;
}

char Letter(const AdSlotData& slot, int offset, int extra) {
  return static_cast<char>(ChooseAdLetter(slot, offset, extra, 'a'));
}

TEST(AdRotationTest, TheMainPositionShowsTheAdAfterTheLastOne) {
  AdSlotData slot = Slot("abc");
  const std::pair<int, char> cases[] = {{-1, 'a'}, {0, 'b'}, {1, 'c'}, {2, 'a'}, {5, 'a'}, {-97, 'a'}};
  for (const auto& [last, expected] : cases) {
    slot.lastSlotId = last;
    EXPECT_EQ(Letter(slot, 0, 0), expected) << "lastSlotId " << last;
  }
}

TEST(AdRotationTest, TheGameItselfAndInstalledGamesAreSkippedWhileOthersRemain) {
  AdSlotData slot = Slot("abcd");
  slot.advert[0].isSelf = true;       // 'a'
  slot.advert[2].isInstalled = true;  // 'c'
  std::string main;
  for (int last = 0; last < 4; ++last) {
    slot.lastSlotId = last;
    main += Letter(slot, 0, 3);
  }
  EXPECT_EQ(main, "bddb");
  // Fewer than four qualify, so the extra positions fall back to the list with installed games.
  slot.lastBackscreenId = 1;
  EXPECT_EQ(Letter(slot, 1, 3), 'c');
  EXPECT_EQ(Letter(slot, 2, 3), 'd');
  EXPECT_EQ(Letter(slot, 3, 3), 0) << "only three ads are not the game itself";
}

TEST(AdRotationTest, ExtraPositionsWalkFromTheBackscreenOffsetWhenEnoughQualify) {
  AdSlotData slot = Slot("abcde");
  slot.advert[4].isInstalled = true;  // four left, enough for 3 extra positions + 1
  slot.lastBackscreenId = 2;
  EXPECT_EQ(std::string() + Letter(slot, 1, 3) + Letter(slot, 2, 3) + Letter(slot, 3, 3), "dab");
}

TEST(AdRotationTest, InactiveAdsRepeatedPackagesAndGapsAreSkipped) {
  AdSlotData slot = Slot("abd");  // no 'c'
  slot.advert[1].isActive = false;
  slot.advert[2].packageName = slot.advert[0].packageName;
  slot.lastSlotId = -1;
  EXPECT_EQ(Letter(slot, 0, 0), 'a');
  EXPECT_EQ(Letter(slot, 1, 0), 0);
  EXPECT_EQ(Letter(Slot(""), 0, 3), 0);
}

}  // namespace
}  // namespace sv
