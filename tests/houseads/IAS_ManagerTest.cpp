// The house ads end to end against a local HTTPS server: the served tiles show (one animated), reports
// reach the server once each, clicks open the store page, and the cache carries over to the next run.

#include "houseads/IAS_Manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "houseads/AdCacheCodec.h"
#include "houseads/HouseAdsFixture.h"
#include "houseads/IAS_Handler.h"
#include "platform/core/GameObject.h"
#include "platform/ui/ScriptedPointer.h"
#include "platform/ui/UIRoot.h"

namespace sv {
namespace {

using test::FeedAd;

class IAS_ManagerTest : public test::HouseAdsTest {
 protected:
  void SetUp() override {
    ServePictures();
    ServeFeed(StandardFeed());
  }
};

bool ShowsPicture(const IAS_Handler* tile) { return tile->texture->HasTexture() && tile->isTextureAssigned(); }
bool ShowsFallback(const IAS_Handler* tile) {
  return !tile->texture->HasTexture() && tile->fallbackTile->ActiveSelf();
}

TEST_F(IAS_ManagerTest, ServedTilesShowAndReportEachImpressionOnce) {
  IAS_Manager* manager = CreateManager();
  IAS_Handler* main = Tile(IASAdSize::Square, 0, -300);
  IAS_Handler* extra = Tile(IASAdSize::Square, 1, 0);
  IAS_Handler* again = Tile(IASAdSize::Square, 0, 300);  // the same ad as `main`
  IAS_Handler* tall = Tile(IASAdSize::Tall, 0, 500);
  EXPECT_TRUE(ShowsFallback(main));
  ASSERT_TRUE(RunUntilListHandled());

  EXPECT_TRUE(log.Contains("IAS Init [34] com.tamsel.sirenvale (1.0.0) (3.json)"));
  EXPECT_TRUE(log.Contains("First time launch, randomising IAS offset"));
  EXPECT_EQ(manager->activeSlotId(), 3);
  for (IAS_Handler* tile : {main, extra, again, tall}) EXPECT_TRUE(ShowsPicture(tile)) << tile->GetGameObject().Name();
  EXPECT_FALSE(main->fallbackTile->ActiveSelf());
  EXPECT_EQ(main->activeId(), again->activeId());
  EXPECT_NE(main->activeId(), extra->activeId());
  EXPECT_EQ(tall->activeId(), 201);

  for (int id : {main->activeId(), extra->activeId(), 201})
    EXPECT_EQ(server.Hits("/track/3/" + std::to_string(id)), 1) << id;
  EXPECT_EQ(manager->loggedImpressions().size(), 3u);
  EXPECT_EQ(server.Hits("/ad/3.json"), 1);
}

TEST_F(IAS_ManagerTest, AClickIsReportedOnceAndOpensTheStorePage) {
  CreateManager();
  IAS_Handler* tile = Tile(IASAdSize::Square, 0);
  ASSERT_TRUE(RunUntilListHandled());
  ASSERT_TRUE(ShowsPicture(tile));
  const std::string store = "https://store.example/1" + std::string(1, static_cast<char>('a' + tile->activeId() - 101));
  EXPECT_EQ(tile->activeUrl(), store);

  pointer->Tap(uiRoot->RootToScreen({0.0f, 0.0f}));
  RunUntil([&] { return server.Hits("/click/3/" + std::to_string(tile->activeId())) == 1; }, 500);
  RunUntil([&] { return log.Contains("net: opened"); }, 500);
  tile->OnControllerSelect();  // the controller confirm goes the same way
  RunUntil([&] { return log.Count("net: opened") == 2; }, 500);

  EXPECT_EQ(server.Hits("/click/3/" + std::to_string(tile->activeId())), 1) << "reported once per run";
  EXPECT_EQ(opener.Opened(2), (std::vector<std::string>{store, store}));
}

TEST_F(IAS_ManagerTest, AnAnimatedTileShowsItsFramesAtTheirDelays) {
  CreateManager();
  // With one square ad, animated, the main position shows it.
  ServeFeed({{"1a", 103, Picture("1c/still.png"), Picture("1c/moving.png")}});
  IAS_Handler* tile = Tile(IASAdSize::Square, 0);
  ASSERT_TRUE(RunUntilListHandled());
  ASSERT_TRUE(RunUntil([&] { return tile->isActiveTextureAnimated(); }, 200));
  for (int n = 1; n <= 4; ++n) EXPECT_NE(std::find(CacheFiles().begin(), CacheFiles().end(),
                                                  "IAS_1a_animated_frame_" + std::to_string(n) + ".png"),
                                        CacheFiles().end()) << n;

  // Frame delays 0.1, 0.25, 0.5 and 0.03 s: count the frames each stays up (the first run seen may
  // have begun earlier, so it is not counted).
  std::vector<std::pair<int, int>> runs;  // frame index, frames shown
  int shown = tile->activeFrameIndex(), length = 0;
  for (int i = 0; i < 60 * 3 && runs.size() < 6; ++i) {
    Frames(1);
    ++length;
    if (tile->activeFrameIndex() != shown) {
      runs.push_back({shown, length});
      EXPECT_EQ(tile->activeFrameIndex(), (shown + 1) % 4);
      shown = tile->activeFrameIndex();
      length = 0;
    }
  }
  ASSERT_EQ(runs.size(), 6u);
  const double delays[] = {0.1, 0.25, 0.5, 0.03};
  for (size_t i = 1; i < runs.size(); ++i)
    EXPECT_NEAR(runs[i].second, delays[runs[i].first] * 60.0, 1.5) << "frame " << runs[i].first;
}

TEST_F(IAS_ManagerTest, ARepeatedLaunchReusesUnchangedPicturesAndFetchesChangedOnes) {
  CreateManager();
  Tile(IASAdSize::Square, 0);
  Tile(IASAdSize::Square, 1);
  Tile(IASAdSize::Tall, 0);
  ASSERT_TRUE(RunUntilListHandled());
  Restart();  // saved on the way out
  std::map<std::string, int> fetched;
  for (const FeedAd& ad : StandardFeed()) {
    const std::string path = ad.imgurl.substr(server.Origin().size());
    if (server.Hits(path) > 0) fetched[path] = server.Hits(path);
  }
  ASSERT_EQ(fetched.size(), 3u);

  std::vector<FeedAd> feed = StandardFeed();
  feed[3].updatetime = 101;  // the tall ad changed on the server
  ServeFeed(feed);
  log.Clear();
  CreateManager();
  IAS_Handler* tall = Tile(IASAdSize::Tall, 0);
  IAS_Handler* square = Tile(IASAdSize::Square, 0);
  ASSERT_TRUE(RunUntilListHandled());
  EXPECT_TRUE(log.Contains("First time launch")) << "a changed ad counts as new";
  EXPECT_TRUE(ShowsPicture(tall));
  EXPECT_TRUE(ShowsPicture(square));
  EXPECT_EQ(server.Hits("/uploads/adverts/2a/tall.png"), 2);
  for (const auto& [path, hits] : fetched) {
    if (path == "/uploads/adverts/2a/tall.png") continue;
    EXPECT_EQ(server.Hits(path), hits) << path << " came from the cache";
  }
  EXPECT_FALSE(log.Contains("IAS Failed to load cached ad"));
}

TEST_F(IAS_ManagerTest, AnUnchangedListContinuesTheRotation) {
  // Two square ads and one extra position: every picture is loaded, so the next run finds them all.
  const std::vector<FeedAd> feed = {StandardFeed()[0], StandardFeed()[1], StandardFeed()[3]};
  ServeFeed(feed);
  CreateManager()->squareBackscreenAds = 1;
  ASSERT_TRUE(RunUntilListHandled());
  const AdJsonFileData before = IAS_Manager::instance->advertData();
  Restart();
  log.Clear();
  CreateManager()->squareBackscreenAds = 1;
  ASSERT_TRUE(RunUntilListHandled());
  EXPECT_TRUE(log.Contains("Repeated launch, continuing from last IAS offset"));
  // The refresh after the list advanced each slot by one from where the last run left it.
  const AdSlotData& square = IAS_Manager::instance->advertData().slotInts[0];
  EXPECT_NE(square.lastSlotId, before.slotInts[0].lastSlotId);
}

}  // namespace
}  // namespace sv
