// The feed table: the store, the brand of the bundle id and the television build pick the feed.

#include "houseads/IASFeedChoice.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

// Checks ChooseFeed against a table in which each row holds the three inputs and the feed number
// and brand expected from them. One loop walks the rows; a feed of 0 stands for an empty result,
// and such a row skips the checks on the contents. A second test covers the store names that
// AppStoreFromName accepts.
struct Row {
  AppStore store;
  const char* bundleId;
  bool television;
  int feed;  // 0: none
  bool secondBrand;
};

TEST(IASFeedChoiceTest, EveryStorePicksItsFeed) {
  const char* own = "com.tamsel.sirenvale";
  const char* other = "com.dorvanegames.trucks";
  // The television flag matters for GooglePlay, where 1 becomes 6 and 4 becomes 8, but
  // AppStore::Other keeps feed 3 for the own bundle. The other bundle id alone does not make a
  // second brand: with AmazonAppstore it still gives feed 2 and false.
  const Row rows[] = {
      {AppStore::GooglePlay, own, false, 1, false},       {AppStore::GooglePlay, own, true, 6, false},
      {AppStore::GooglePlay, other, false, 4, true},      {AppStore::GooglePlay, other, true, 8, true},
      {AppStore::AmazonAppstore, own, false, 2, false},   {AppStore::AmazonAppstore, other, true, 2, false},
      {AppStore::SamsungGalaxyStore, own, false, 11, false}, {AppStore::QooApp, own, false, 15, false},
      {AppStore::OneStore, own, false, 12, false},        {AppStore::Apptutti, own, false, 19, false},
      {AppStore::XiaomiGlobal, own, false, 13, false},    {AppStore::XiaomiChina, own, false, 13, false},
      {AppStore::XiaomiGetApps, own, false, 13, false},   {AppStore::Huawei, own, false, 14, false},
      {AppStore::Uptodown, own, false, 17, false},        {AppStore::LegionRealm, own, false, 18, false},
      {AppStore::Shareit, own, false, 20, false},         {AppStore::JioGames, own, false, 16, false},
      {AppStore::Jio, own, false, 16, false},             {AppStore::OtherMultiStore, own, false, 0, false},
      {AppStore::Other, own, false, 3, false},            {AppStore::Other, own, true, 3, false},
      {AppStore::Other, other, false, 9, true},
  };
  for (const Row& row : rows) {
    const auto feed = ChooseFeed(row.store, row.bundleId, row.television);
    // All rows share the checks below, so the trace is what tells which row failed.
    SCOPED_TRACE(testing::Message() << static_cast<int>(row.store) << " " << row.bundleId << " tv=" << row.television);
    if (row.feed == 0) {
      EXPECT_FALSE(feed);
      continue;
    }
    // Has to be an ASSERT, because the next lines dereference the result.
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->number, row.feed);
    EXPECT_EQ(feed->secondBrand, row.secondBrand);
  }
}

TEST(IASFeedChoiceTest, StoresAreNamedInTheSettings) {
  EXPECT_EQ(AppStoreFromName("GooglePlay"), AppStore::GooglePlay);
  EXPECT_EQ(AppStoreFromName("Other"), AppStore::Other);
  // The match is case-sensitive, and an unknown name gives an empty result, not AppStore::Other.
  EXPECT_FALSE(AppStoreFromName("googleplay"));
}

}  // namespace
}  // namespace sv
