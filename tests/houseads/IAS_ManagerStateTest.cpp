// The manager's life around the list: cached mode offline, the retry once the network is back,
// reports that failed, saving, the installed-games report, forced changes, and what an unreadable
// cache or a second manager costs.

#include <gtest/gtest.h>

#include <fstream>

#include "houseads/AdCacheCodec.h"
#include "houseads/HouseAdsFixture.h"
#include "houseads/IAS_Handler.h"
#include "houseads/IAS_Manager.h"
#include "platform/core/GameObject.h"
#include "platform/image/TestPictures.h"
#include "platform/net/WebClient.h"

namespace sv {
namespace {

// Takes a manager through its states while the good feed and pictures are served, unless a test
// replaces them. Reachability belongs to the manager's web client and follows the outcome of its
// requests, so tests switch it with probe requests. What outlives a run sits in the IASAdvertData
// preference and the cache folder, which tests fill beforehand or empty to see when the manager
// writes again. Time moves only through Frames and the RunUntil helpers, so fields set straight
// after CreateManager are in place before Start.
class ManagerStateTest : public test::HouseAdsTest {
 protected:
  void SetUp() override {
    ServePictures();
    ServeFeed(StandardFeed());
  }

  // Makes the manager's client believe the network is gone, as a failed connection would.
  void GoOffline(IAS_Manager* manager) {
    Frames(1);  // Start made the client
    WebRequest probe = manager->Web()->Get("https://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/");
    // A failed ASSERT leaves only this helper; the test that called it carries on.
    ASSERT_TRUE(RunUntil([&] { return probe.IsDone(); }, 15));
    ASSERT_FALSE(manager->Web()->IsInternetReachable());
  }

  // Writes both halves of a cached picture: the record in the preferences and the file it speaks
  // of. They have to agree, with the file named "IAS_" plus the record's fileName, or the manager
  // would have no picture to show offline.
  void SeedCachedPicture() {
    AdJsonFileData cached;
    cached.slotInts = {AdSlotData{1, {}, 0, 0}, AdSlotData{2, {}, 0, 0}};
    AdData ad;
    ad.adUniqueId = 101;
    ad.slotChar = u'a';
    ad.fileName = "1a.png";
    ad.isActive = true;
    ad.isTextureFileCached = true;
    ad.lastUpdated = ad.newUpdateTime = 100;
    ad.adUrl = "https://store.example/1a";
    cached.slotInts[0].advert.push_back(ad);
    prefs->SetString("IASAdvertData", EncodeAdCache(cached));
    std::filesystem::create_directories(cacheDir);
    const std::vector<uint8_t> png = test::SolidPng(64, 64, 1, 2, 3);
    std::ofstream(cacheDir / "IAS_1a.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
  }
};

TEST_F(ManagerStateTest, OfflineTheCachedListAndPicturesAreUsed) {
  SeedCachedPicture();
  IAS_Manager* manager = CreateManager();
  IAS_Handler* tile = Tile(IASAdSize::Square, 0);
  GoOffline(manager);
  ASSERT_TRUE(RunUntil([&] { return log.Contains("IAS Done (Cached mode)"); }, 100));
  Frames(5);
  EXPECT_TRUE(tile->texture->HasTexture());
  EXPECT_EQ(tile->activeId(), 101);
  // Cached mode does not count as a download, which leaves a later refresh free to fetch the list.
  EXPECT_FALSE(manager->hasStartedIASDataDownloadThisSession());
  EXPECT_EQ(server.Hits("/ad/3.json"), 0);
  EXPECT_EQ(server.Hits("/uploads/adverts/1a/square.png"), 0);
}

TEST_F(ManagerStateTest, ARefreshDownloadsTheListOnceTheNetworkIsBack) {
  IAS_Manager* manager = CreateManager();
  IAS_Handler* tile = Tile(IASAdSize::Square, 0);
  GoOffline(manager);
  ASSERT_TRUE(RunUntil([&] { return log.Contains("IAS Done (Cached mode)"); }, 100));
  IAS_Manager::RefreshBanners(IASAdSize::Square, false);
  EXPECT_FALSE(log.Contains("retrying")) << "still offline";

  // Any request that gets through turns reachability back on. It must go through the manager's own
  // client, as that is where the state is kept.
  WebRequest probe = manager->Web()->Get(server.Url("/track/0/0"));
  ASSERT_TRUE(RunUntil([&] { return probe.IsDone(); }));
  // Cleared so that the retry line found below can only come from the second refresh.
  log.Clear();
  IAS_Manager::RefreshBanners(IASAdSize::Square, false);
  EXPECT_TRUE(log.Contains("Internet reachable, retrying IAS data download.."));
  ASSERT_TRUE(RunUntilListHandled());
  EXPECT_TRUE(tile->texture->HasTexture());
  EXPECT_EQ(server.Hits("/ad/3.json"), 1);
}

TEST_F(ManagerStateTest, FailedReportsWaitForARetry) {
  server.Serve("/track/*", test::WithStatus(500));
  IAS_Manager* manager = CreateManager();
  IAS_Handler* tile = Tile(IASAdSize::Square, 0);
  ASSERT_TRUE(RunUntilListHandled());
  // No active pings means that the answers are in, so the table of failed addresses can be read.
  ASSERT_TRUE(RunUntil([&] { return manager->activePings() == 0; }));
  const std::string url = server.Url("/track/3/" + std::to_string(tile->activeId()));
  EXPECT_TRUE(log.Contains("Ping failed, it will retry soon: " + url));
  ASSERT_EQ(manager->failedPingURLs().count(url), 1u);
  EXPECT_EQ(manager->failedPingURLs().at(url), 1);

  manager->RetryFailedPings();
  ASSERT_TRUE(RunUntil([&] { return manager->activePings() == 0; }));
  EXPECT_TRUE(log.Contains("Invalid response retrying URL ping - " + url + " response code: 500"));
  // A failed retry keeps the entry, and its value stays 1 instead of growing to 2.
  EXPECT_EQ(manager->failedPingURLs().at(url), 1);

  server.Serve("/track/*", test::Ok("ok"));
  manager->RetryFailedPings();
  ASSERT_TRUE(RunUntil([&] { return manager->activePings() == 0; }));
  EXPECT_TRUE(log.Contains("Successful response retrying URL ping - " + url));
  EXPECT_TRUE(manager->failedPingURLs().empty());
  // This ad's impression was already reported in this run, so the call sends nothing and the total
  // stays at 1 + 2 = 3.
  manager->OnImpression(tile->activeId());
  Frames(5);
  EXPECT_EQ(server.Hits("/track/3/" + std::to_string(tile->activeId())), 3) << "once, then two retries";
}

TEST_F(ManagerStateTest, TheDataIsSavedTwoHundredFramesLaterAndAtQuit) {
  IAS_Manager* manager = CreateManager();
  ASSERT_TRUE(RunUntilListHandled());
  EXPECT_FALSE(prefs->HasKey("IASAdvertData"));
  // The countdown is already running when the list has been handled, so the test reads what is
  // left. With 150 left, 149 frames must save nothing and the 150th must save; -1 afterwards means
  // that no save is pending.
  const int left = manager->framesUntilIASSave();
  ASSERT_GT(left, 1);
  Frames(left - 1);
  EXPECT_FALSE(prefs->HasKey("IASAdvertData"));
  Frames(1);
  ASSERT_TRUE(prefs->HasKey("IASAdvertData"));
  EXPECT_EQ(manager->framesUntilIASSave(), -1);
  const AdCacheLoad saved = DecodeAdCache(prefs->GetString("IASAdvertData"));
  ASSERT_EQ(saved.result, AdCacheLoad::Result::Loaded);
  EXPECT_EQ(saved.data.slotInts[0].advert.size(), 3u);

  // Deleting the key first makes its return proof of a fresh write, not a leftover of the timed
  // save.
  prefs->DeleteKey("IASAdvertData");
  scene->SendApplicationQuit();
  EXPECT_TRUE(prefs->HasKey("IASAdvertData"));
  prefs->DeleteKey("IASAdvertData");
  scene->SendApplicationQuit();
  EXPECT_FALSE(prefs->HasKey("IASAdvertData")) << "quit saves once";
}

TEST_F(ManagerStateTest, InstalledGamesAreSkippedAndCountedOnce) {
  IAS_Manager* manager = CreateManager();
  manager->installedTamselPackages = "store.example/1a, store.example/1b,";
  ASSERT_TRUE(RunUntilListHandled());
  EXPECT_TRUE(log.Contains("analytics: set_user_property name=tamsel_games_installed value=2"));
  EXPECT_EQ(prefs->GetInt("IASTotalGamesLogged"), 1);
  EXPECT_TRUE(manager->advertData().slotInts[0].advert[0].isInstalled);
  EXPECT_FALSE(manager->advertData().slotInts[0].advert[2].isInstalled);
  EXPECT_EQ(IAS_Manager::GetAdId(IASAdSize::Square, 0), 103) << "the one square game not installed";

  Restart();
  log.Clear();
  CreateManager();
  ASSERT_TRUE(RunUntilListHandled());
  EXPECT_FALSE(log.Contains("tamsel_games_installed"));
}

TEST_F(ManagerStateTest, AForcedChangeShowsTheNextAdAndAPlainRefreshDoesNot) {
  CreateManager()->squareBackscreenAds = 2;  // all three square pictures load with the first refresh
  IAS_Handler* tile = Tile(IASAdSize::Square, 0);
  ASSERT_TRUE(RunUntilListHandled());
  const int first = tile->activeId();
  IAS_Manager::RefreshBanners(IASAdSize::Square, false);
  Frames(5);
  EXPECT_NE(IAS_Manager::GetAdId(IASAdSize::Square, 0), first) << "the rotation moved on";
  EXPECT_EQ(tile->activeId(), first) << "but a tile keeps its picture";
  IAS_Manager::RefreshBanners(IASAdSize::Square, true);
  // The result of the wait is not checked here; the next line reports a tile that never changed.
  RunUntil([&] { return tile->activeId() != first; }, 500);
  EXPECT_NE(tile->activeId(), first);
  EXPECT_EQ(tile->activeId(), IAS_Manager::GetAdId(IASAdSize::Square, 0));
  EXPECT_TRUE(tile->texture->HasTexture());
}

TEST_F(ManagerStateTest, AnUnsupportedStoreSendsNothing) {
  IAS_Manager* manager = CreateManager();
  // ChooseFeed has no feed for this store, so there is no address to ask. RunUntilListHandled
  // still returns true, because giving up counts as handled.
  manager->appStore = AppStore::OtherMultiStore;
  IAS_Handler* tile = Tile(IASAdSize::Square, 0);
  ASSERT_TRUE(RunUntilListHandled());
  EXPECT_TRUE(log.Contains("IAS not supported on this app store!"));
  // Even a forced refresh and a direct impression must stay silent: the request list is checked as
  // a whole, so a single ping or picture would fail the test.
  IAS_Manager::RefreshBanners(IASAdSize::Square, true);
  manager->OnImpression(101);
  Frames(30);
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_FALSE(manager->storeSupportsIAS());
  EXPECT_TRUE(tile->fallbackTile->ActiveSelf());
}

TEST_F(ManagerStateTest, AnUnreadableCacheIsRebuilt) {
  // The first value is not base64 at all; the second keeps the first 8 characters of a real
  // encoding and carries another body. Each pass ends with Restart, so the next value meets a new
  // manager.
  for (const std::string& stored :
       {std::string("%%% not base64"), EncodeAdCache({}).substr(0, 8) + std::string("eyJ2ZXJzaW9uIjogOX0=")}) {
    prefs->SetString("IASAdvertData", stored);
    log.Clear();
    CreateManager();
    ASSERT_TRUE(RunUntilListHandled());
    // Adding the two counts accepts either message but demands exactly one line in all.
    EXPECT_EQ(log.Count("IAS data corrupt - it will be rebuilt | ") + log.Count("IAS data format has changed - it will be rebuilt"),
              1)
        << stored;
    EXPECT_TRUE(log.Contains("First time launch")) << stored;
    Restart();
  }
}

TEST_F(ManagerStateTest, ASecondManagerStepsAside) {
  IAS_Manager* first = CreateManager();
  // Held in a Ref because the object is destroyed during the next frame: a Ref then tests false,
  // while a raw pointer would dangle.
  const Ref<IAS_Manager> second = CreateManager();
  EXPECT_EQ(IAS_Manager::instance, first);
  Frames(1);
  EXPECT_FALSE(second) << "destroyed itself";
  EXPECT_EQ(IAS_Manager::instance, first);
  ASSERT_TRUE(RunUntilListHandled());
  // One hit for two managers shows that the second went away before it asked for a list.
  EXPECT_EQ(server.Hits("/ad/3.json"), 1);
}

}  // namespace
}  // namespace sv
