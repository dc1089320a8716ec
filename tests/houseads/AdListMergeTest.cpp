// Merging a new list with last run's cache: unchanged pictures stay cached, changed ones are fetched
// again, the rotation continues on a repeated launch and starts at random on a first one, and only the
// files some ad still needs are kept.

#include "houseads/AdListMerge.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/core/Random.h"

namespace sv {
namespace {

// Makes a list entry from a slot id such as "1a". The id must be one ParseSlotId accepts, since
// its result is dereferenced unchecked. The links start with http so that the tests can see them
// upgraded.
AdListEntry Entry(const std::string& slotid, int64_t updatetime, const std::string& animated = "") {
  AdListEntry entry;
  entry.slotid = slotid;
  entry.slot = *ParseSlotId(slotid);
  // Uses the character codes: "1a" gives 49 * 100 + 97 = 4997 and "1b" 4998, so ids of a digit and
  // a lower-case letter do not collide.
  entry.adid = static_cast<int32_t>(slotid[0]) * 100 + slotid[1];
  entry.updatetime = updatetime;
  entry.active = true;
  entry.adurl = "http://play.google.com/store/apps/details?id=com.tamsel." + slotid + "&hl=en";
  entry.imgurl = "http://cdn/uploads/adverts/" + slotid + "/still.png?v=1";
  entry.animated_imgurl = animated;
  return entry;
}

// Matches the package names Entry() writes into its store links: 1b is the running game itself and
// 1c is a game already installed.
AdListContext Context() {
  AdListContext context;
  context.googlePlay = true;
  context.bundleId = "com.tamsel.1b";
  context.installedApps = {"com.tamsel.1c"};
  return context;
}

TEST(AdListMergeTest, EntriesFillTheirAds) {
  const MergedAdList merged =
      MergeAdList({Entry("1a", 5), Entry("1b", 5), Entry("1c", 5), Entry("2a", 5, "http://cdn/uploads/adverts/m.png")},
                  nullptr, Context());
  // One element per slot, with slot 1 at index 0 and slot 2 at index 1.
  ASSERT_EQ(merged.data.slotInts.size(), 2u);
  const AdSlotData& square = merged.data.slotInts[0];
  ASSERT_EQ(square.advert.size(), 3u);
  const AdData& a = square.advert[0];
  EXPECT_EQ(a.slotChar, u'a');
  EXPECT_EQ(a.packageName, "com.tamsel.1a");
  EXPECT_EQ(a.imgUrl, "https://cdn/uploads/adverts/1a/still.png?v=1");
  EXPECT_EQ(a.adUrl, "https://play.google.com/store/apps/details?id=com.tamsel.1a&hl=en");
  EXPECT_EQ(a.fileName, "1a.png");
  EXPECT_EQ(a.newUpdateTime, 5);
  EXPECT_EQ(a.adTextureId, -1);
  EXPECT_TRUE(square.advert[1].isSelf);
  EXPECT_TRUE(square.advert[2].isInstalled);
  const AdData& animated = merged.data.slotInts[1].advert[0];
  EXPECT_TRUE(animated.hasAnimatedImage);
  // The name is the slot id plus a marker for the animated picture, so it cannot collide with the
  // still "2a.png".
  EXPECT_EQ(animated.fileName, "2a_animated.png");
  EXPECT_EQ(animated.imgUrl, "https://cdn/uploads/adverts/m.png");
  EXPECT_TRUE(merged.anyNew);
}

TEST(AdListMergeTest, WithoutAnimatedSupportTheStillPictureIsUsed) {
  AdListContext context = Context();
  context.animatedSupport = false;
  const MergedAdList merged = MergeAdList({Entry("2a", 5, "http://cdn/uploads/adverts/m.png")}, nullptr, context);
  // Index 1 is still slot 2 although the list has no entry for slot 1, so an empty slot keeps its
  // place.
  EXPECT_FALSE(merged.data.slotInts[1].advert[0].hasAnimatedImage);
  EXPECT_EQ(merged.data.slotInts[1].advert[0].fileName, "2a.png");
}

TEST(AdListMergeTest, UnchangedPicturesStayCachedAndTheRotationContinues) {
  AdJsonFileData cached = MergeAdList({Entry("1a", 5), Entry("1b", 5)}, nullptr, Context()).data;
  // A first merge leaves the pictures uncached. Setting the flag and the time by hand stands for a
  // finished download of version 5.
  for (AdData& ad : cached.slotInts[0].advert) {
    ad.isTextureFileCached = true;
    ad.lastUpdated = 5;
  }
  cached.slotInts[0].lastSlotId = 1;
  cached.slotInts[0].lastBackscreenId = 0;

  // 1b arrives with time 4, older than the cached 5, and still counts as unchanged.
  const MergedAdList same = MergeAdList({Entry("1a", 5), Entry("1b", 4)}, &cached, Context());
  EXPECT_FALSE(same.anyNew);
  EXPECT_TRUE(same.data.slotInts[0].advert[0].isTextureFileCached);
  EXPECT_TRUE(same.data.slotInts[0].advert[1].isTextureFileCached);
  EXPECT_EQ(same.data.slotInts[0].lastSlotId, 1);
  EXPECT_EQ(same.data.slotInts[0].lastBackscreenId, 0);

  // Only 1b has a later time, 6 against 5, so it alone loses its cached flag while 1a keeps its
  // picture.
  const MergedAdList newer = MergeAdList({Entry("1a", 5), Entry("1b", 6)}, &cached, Context());
  EXPECT_TRUE(newer.anyNew);
  EXPECT_TRUE(newer.data.slotInts[0].advert[0].isTextureFileCached);
  EXPECT_FALSE(newer.data.slotInts[0].advert[1].isTextureFileCached) << "the server changed it";
}

TEST(AdListMergeTest, AFirstLaunchStartsEachSlotAtARandomAd) {
  // A fixed seed makes the 40 draws below the same on each run.
  Random::InitState(11);
  std::vector<AdListEntry> entries;
  for (char c : std::string("abcde")) entries.push_back(Entry(std::string("1") + c, 1));
  std::set<int> starts;
  for (int run = 0; run < 40; ++run) {
    const AdSlotData slot = MergeAdList(entries, nullptr, Context()).data.slotInts[0];
    EXPECT_GE(slot.lastSlotId, 0);
    EXPECT_LT(slot.lastSlotId, 4) << "drawn from [0, count - 1)";
    // With five ads the start is 0 to 3 and the backscreen offset is the next ad: a start of 3
    // gives 4.
    EXPECT_EQ(slot.lastBackscreenId, (slot.lastSlotId + 1) % 5);
    starts.insert(slot.lastSlotId);
  }
  // Each of the four possible starts has to turn up, so a constant start would fail here.
  EXPECT_EQ(starts.size(), 4u);
  // Slot 2 has no ads in this list, so there is nothing to draw from and both offsets stay 0.
  const AdSlotData empty = MergeAdList(entries, nullptr, Context()).data.slotInts[1];
  EXPECT_EQ(empty.lastSlotId, 0);
  EXPECT_EQ(empty.lastBackscreenId, 0);
}

TEST(AdListMergeTest, OnlyFilesNoAdNeedsAreUnneeded) {
  const AdJsonFileData data =
      MergeAdList({Entry("1a", 1), Entry("2a", 1, "https://cdn/uploads/adverts/m.png")}, nullptr, Context()).data;
  const std::vector<std::string> names = {"IAS_1a.png",          "IAS_1b.png",      "IAS_2a_animated.png",
                                          "IAS_2a_animated_frame_1.png", "IAS_1a_frame_1.png", "IAS_1a.png.part",
                                          "prefs.sqlite3"};
  // Names come back in the order given. 1a is a still picture, so its frame file goes, as does the
  // unfinished .part file, while the frame of the animated 2a stays. prefs.sqlite3 is not listed,
  // although no ad uses it.
  EXPECT_EQ(UnneededCacheFiles(names, data),
            (std::vector<std::string>{"IAS_1b.png", "IAS_1a_frame_1.png", "IAS_1a.png.part"}));
}

}  // namespace
}  // namespace sv
