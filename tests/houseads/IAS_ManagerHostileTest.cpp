// A hostile house-ad server: every bad list or picture is refused with one log line, nothing is
// written outside the cache folder, the cached list stays in use, and the frame loop never waits.

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>

#include "houseads/AdCacheCodec.h"
#include "houseads/HouseAdsFixture.h"
#include "houseads/IAS_Handler.h"
#include "houseads/IAS_Manager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/image/TestPictures.h"
#include "platform/net/WebClient.h"

namespace sv {
namespace {

using test::FeedAd;
using test::Reply;

// Turns the local server against the house ads and judges the outcome by the log, the tile, the
// cache folder and the server's hit counts. Each parameter holds a function that makes one bad
// reply: a list test serves it as the feed over a seeded cache, and a picture test serves a good
// list that points at it. The remaining tests put links, odd addresses and dead ports in the way.
// Manager fields are changed right after CreateManager, before any frame runs, so that the first
// download already sees them.
std::string AsText(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Counts every entry that is not Info, so a complaint with unexpected wording is noticed too.
int WarningsAndErrors(const LogCapture& log) {
  int count = 0;
  for (const LogEntry& entry : log.Entries()) count += entry.level != LogLevel::Info;
  return count;
}

// The reply is a function and not a finished Reply because some replies need the fixture's server
// port or feed, and the parameters are made before any fixture exists.
struct Hostile {
  const char* name;
  std::function<Reply(test::HouseAdsTest&)> reply;
  bool animated = false;  // the hostile picture is the ad's animated one
};

// GoogleTest finds this by argument-dependent lookup and prints the case name; otherwise it would
// dump the struct's raw bytes.
void PrintTo(const Hostile& h, std::ostream* out) { *out << h.name; }

class HostileTest : public test::HouseAdsTest, public testing::WithParamInterface<Hostile> {
 protected:
  void SetUp() override { ServePictures(); }

  // Last run left a list of one square ad whose picture the server still has.
  void SeedCache() {
    AdJsonFileData cached;
    cached.slotInts.resize(2);
    cached.slotInts[0].slotInt = 1;
    cached.slotInts[1].slotInt = 2;
    AdData ad;
    // The served square ads have ids from 101 to 103, so 555 on a tile can only have come from
    // this cached list.
    ad.adUniqueId = 555;
    ad.slotChar = u'a';
    ad.fileName = "1a.png";
    ad.isActive = true;
    ad.newUpdateTime = 100;
    ad.imgUrl = Picture("1a/square.png");
    ad.adUrl = "https://store.example/cached";
    cached.slotInts[0].advert.push_back(ad);
    prefs->SetString("IASAdvertData", EncodeAdCache(cached));
  }
};

// ---- lists ----------------------------------------------------------------------------------------

class HostileListTest : public HostileTest {};

TEST_P(HostileListTest, IsRefusedAndTheCachedListStays) {
  SeedCache();
  server.Serve("/ad/3.json", GetParam().reply(*this));
  IAS_Manager* manager = CreateManager();
  // Must stay well below the 5 seconds that SlowAnswer waits, or that list would arrive in time
  // and be accepted.
  manager->listTimeoutSeconds = 0.5;
  IAS_Handler* tile = Tile(IASAdSize::Square, 0);
  ASSERT_TRUE(RunUntilListHandled());

  // The list error is an analytics line at Info level, which is why the count of warnings and
  // errors below is 0 and not 1.
  EXPECT_EQ(log.Count("analytics: ias_error"), 1) << "one line, and no other complaint";
  EXPECT_EQ(WarningsAndErrors(log), 0);
  EXPECT_FALSE(log.Contains("IAS Done"));
  // These size checks are ASSERTs because the lines after them index into both vectors.
  ASSERT_EQ(manager->advertData().slotInts.size(), 2u);
  ASSERT_EQ(manager->advertData().slotInts[0].advert.size(), 1u);
  EXPECT_EQ(manager->advertData().slotInts[0].advert[0].adUniqueId, 555);
  EXPECT_EQ(tile->activeId(), 555) << "the cached list still shows";
  EXPECT_TRUE(tile->texture->HasTexture());
  EXPECT_TRUE(OutsideCache().empty());
}

// Puts extra text in front of the first "slotid" key, so it lands inside the first ad. The text
// must end with a comma to keep the JSON well formed, as "\"note\": ..., " does. A feed without
// that key would make insert throw, since find would return npos.
std::string FeedWith(test::HouseAdsTest& t, const std::string& extra) {
  std::string feed = test::FeedJson(t.StandardFeed());
  feed.insert(feed.find("\"slotid\""), extra);
  return feed;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, HostileListTest,
    testing::Values(
        Hostile{"InvalidUtf8", [](test::HouseAdsTest& t) { return test::Ok(FeedWith(t, "\"note\": \"\xC3\x28\", ")); }},
        Hostile{"WrongTypes",
                [](test::HouseAdsTest& t) {
                  std::string feed = test::FeedJson(t.StandardFeed());
                  feed.replace(feed.find("\"adid\":102"), 11, "\"adid\":\"102\"");
                  return test::Ok(feed);
                }},
        Hostile{"MissingKeys",
                [](test::HouseAdsTest&) {
                  return test::Ok("{\"slots\": [{\"slotid\": \"1a\", \"adid\": 1, \"updatetime\": 1}]}");
                }},
        Hostile{"HugeArray",
                [](test::HouseAdsTest& t) {
                  std::vector<FeedAd> ads;
                  // One ad repeated, so the thousand entries also share a single slot id.
                  for (int i = 0; i < 1000; ++i) ads.push_back(t.StandardFeed()[0]);
                  return test::Ok(test::FeedJson(ads));
                }},
        Hostile{"DeepNesting",
                [](test::HouseAdsTest& t) {
                  // The brackets balance, 5000 opened and 5000 closed, so the document is valid
                  // JSON and only its depth is wrong.
                  return test::Ok(FeedWith(t, "\"x\": " + std::string(5000, '[') + std::string(5000, ']') + ", "));
                }},
        Hostile{"TraversalSlotId",
                [](test::HouseAdsTest& t) {
                  std::vector<FeedAd> ads = t.StandardFeed();
                  // Only the second ad is bad. The whole list is refused all the same: the tile
                  // must show 555 and not one of the good ads beside it.
                  ads[1].slotid = "../../../1b";
                  return test::Ok(test::FeedJson(ads));
                }},
        Hostile{"ServerError", [](test::HouseAdsTest&) { return test::Ok("There was an error: database down"); }},
        Hostile{"EmptyBody", [](test::HouseAdsTest&) { return test::Ok(""); }},
        Hostile{"NullDocument", [](test::HouseAdsTest&) { return test::Ok("null"); }},
        Hostile{"NoSlots", [](test::HouseAdsTest&) { return test::Ok("{\"slots\": []}"); }},
        Hostile{"SlowAnswer",
                [](test::HouseAdsTest& t) { return test::Slow(test::FeedJson(t.StandardFeed()), 5.0); }},
        Hostile{"RedirectToHttp",
                [](test::HouseAdsTest& t) {
                  // Host, port and path are those of the real list; the scheme alone differs.
                  return test::Redirect("http://127.0.0.1:" + std::to_string(t.server.Port()) + "/ad/3.json");
                }},
        Hostile{"GigabyteBody", [](test::HouseAdsTest&) { return test::Claiming(1ull << 30, "{\"slots\": ["); }},
        Hostile{"EndlessBody", [](test::HouseAdsTest&) { return test::EndlessBody(); }}),
    [](const testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

// ---- pictures -------------------------------------------------------------------------------------

class HostilePictureTest : public HostileTest {};

TEST_P(HostilePictureTest, IsNeverShownOrKept) {
  server.Serve("/uploads/adverts/evil/picture.png", GetParam().reply(*this));
  const std::string evil = Picture("evil/picture.png");
  // In the animated case the still picture is a good one and only the animated address is bad, yet
  // the tile must end up without either. In the other cases the bad picture is the ad's only one.
  ServeFeed({GetParam().animated ? FeedAd{"1a", 301, Picture("1a/square.png"), evil} : FeedAd{"1a", 301, evil}});
  CreateManager()->pictureTimeoutSeconds = 0.5;
  IAS_Handler* tile = Tile(IASAdSize::Square, 0);
  ASSERT_TRUE(RunUntilListHandled());

  // Unlike a refused list, a refused picture is logged above Info level, so this same line
  // accounts for the 1 in the next check.
  EXPECT_EQ(log.Count("IAS image download error - "), 1);
  EXPECT_EQ(WarningsAndErrors(log), 1) << "one line, and no other complaint";
  EXPECT_FALSE(tile->texture->HasTexture());
  EXPECT_TRUE(tile->fallbackTile->ActiveSelf());
  EXPECT_EQ(server.Hits("/track/3/301"), 0) << "an ad never shown has no impression";
  // The prefix without ".png" also catches frames of an animated ad, which are stored under names
  // such as IAS_1a_animated_frame_1.png.
  for (const std::string& name : CacheFiles()) EXPECT_FALSE(name.starts_with("IAS_1a")) << name;
  EXPECT_TRUE(OutsideCache().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, HostilePictureTest,
    testing::Values(
        Hostile{"GigabyteClaim",
                [](test::HouseAdsTest&) { return test::Claiming(1ull << 30, AsText(test::SolidPng(64, 64, 1, 2, 3))); }},
        Hostile{"HugeDimensions",
                [](test::HouseAdsTest&) { return test::Ok(AsText(test::PngStream(100000, 100000, std::vector<uint8_t>(64)))); }},
        Hostile{"DecompressionBomb",
                [](test::HouseAdsTest&) { return test::Ok(AsText(test::DecompressionBomb(30000, 30000, 8u << 20))); }},
        Hostile{"HundredThousandFrames",
                [](test::HouseAdsTest&) { return test::Ok(AsText(test::ApngStream(4, 4, 100000))); }, true},
        Hostile{"NotAPicture", [](test::HouseAdsTest&) { return test::Ok("<html>moved</html>", "text/html"); }},
        Hostile{"NotFound", [](test::HouseAdsTest&) { return test::WithStatus(404, "<html>404</html>"); }},
        Hostile{"Truncated",
                [](test::HouseAdsTest&) {
                  // The reply itself is complete, so the transfer succeeds and the damage shows
                  // only when the picture is decoded.
                  std::string png = AsText(test::SolidPng(64, 64, 1, 2, 3));
                  return test::Ok(png.substr(0, png.size() / 2));
                }},
        Hostile{"RedirectToHttp",
                [](test::HouseAdsTest& t) {
                  return test::Redirect("http://127.0.0.1:" + std::to_string(t.server.Port()) + "/uploads/adverts/1a/square.png");
                }},
        Hostile{"SlowAnswer",
                [](test::HouseAdsTest&) { return test::Slow(AsText(test::SolidPng(64, 64, 1, 2, 3)), 5.0); }}),
    [](const testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

TEST_F(HostileTest, APathInThePictureAddressNamesNothingOnDisk) {
  // The address below climbs past the root, and the surplus ".." segments drop away, so the
  // request arrives at /tmp/evil.png on the server. That is why the picture is served there.
  server.Serve("/tmp/evil.png", test::Ok(AsText(test::SolidPng(64, 64, 9, 9, 9))));
  ServeFeed({{"1a", 301, server.Origin() + "/uploads/adverts/../../../../tmp/evil.png"}});
  CreateManager();
  IAS_Handler* tile = Tile(IASAdSize::Square, 0);
  ASSERT_TRUE(RunUntilListHandled());
  EXPECT_TRUE(tile->texture->HasTexture()) << "the address is only an address";
  // The name on disk is built from the slot id 1a; nothing of the address goes into it.
  EXPECT_EQ(CacheFiles(), std::vector<std::string>{"IAS_1a.png"});
  EXPECT_TRUE(OutsideCache().empty());
  EXPECT_FALSE(std::filesystem::exists("/tmp/evil.png"));
}

TEST_F(HostileTest, LinksPlantedInTheCacheAreReplacedNotFollowed) {
  ServeFeed(StandardFeed());
  // Last run cached 1a's picture; the file there is now a link to something precious.
  AdJsonFileData cached;
  cached.slotInts = {AdSlotData{1, {}, 0, 0}, AdSlotData{2, {}, 0, 0}};
  AdData ad;
  ad.slotChar = u'a';
  ad.fileName = "1a.png";
  // The record claims that the picture is already on disk. If the link passed for that file,
  // nothing would be fetched, and the hit count at the end would be 0.
  ad.isTextureFileCached = true;
  ad.lastUpdated = 100;
  cached.slotInts[0].advert.push_back(ad);
  prefs->SetString("IASAdvertData", EncodeAdCache(cached));
  std::filesystem::create_directories(cacheDir);
  const auto victim = root.Path() / "victim.txt";
  std::ofstream(victim) << "precious";
  std::filesystem::create_symlink(victim, cacheDir / "IAS_1a.png");

  // The main position and two extra ones cover all three square ads, so 1a is fetched wherever the
  // rotation starts.
  CreateManager()->squareBackscreenAds = 2;  // every square ad is loaded
  Tile(IASAdSize::Square, 0);
  ASSERT_TRUE(RunUntilListHandled());

  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
  EXPECT_EQ(std::filesystem::symlink_status(cacheDir / "IAS_1a.png").type(), std::filesystem::file_type::regular);
  EXPECT_EQ(server.Hits("/uploads/adverts/1a/square.png"), 1) << "the link was not taken for a cached picture";
}

TEST_F(HostileTest, ASilentServerNeverHoldsAFrame) {
  // The server takes the connection and never answers. Had any call waited on it, the first frame
  // would have sat there until the timeout and the download would be over by now.
  test::SilentPort silent;
  IAS_Manager* manager = CreateManager();
  manager->feedHost = "https://127.0.0.1:" + std::to_string(silent.Port());
  // 120 frames are 2 seconds at 60 frames a second, far inside this timeout, so the download must
  // still be running when it is checked.
  manager->listTimeoutSeconds = 30.0;
  IAS_Handler* tile = Tile(IASAdSize::Square, 0);
  const int64_t first = Time::FrameCount();
  Frames(120);
  EXPECT_EQ(Time::FrameCount() - first, 120);
  EXPECT_TRUE(manager->IsDownloadingList());
  EXPECT_TRUE(tile->fallbackTile->ActiveSelf());
}

TEST_F(HostileTest, AnUnreachableHostFailsOnceAndTheGameGoesOn) {
  IAS_Manager* manager = CreateManager();
  manager->feedHost = "https://127.0.0.1:" + std::to_string(test::ClosedPort());
  IAS_Handler* tile = Tile(IASAdSize::Square, 0);
  // A failed download counts as handled too, so this wait ends without a list.
  ASSERT_TRUE(RunUntilListHandled());
  EXPECT_EQ(log.Count("analytics: ias_error message=IAS JSON download error - "), 1);
  // The refused connection is what turned reachability off; GoOffline in the state tests relies on
  // the same effect.
  EXPECT_FALSE(manager->Web()->IsInternetReachable());
  IAS_Manager::RefreshBanners(IASAdSize::Square, false);  // no list, but a download was already tried
  Frames(30);
  EXPECT_FALSE(log.Contains("retrying IAS data download"));
  EXPECT_TRUE(tile->fallbackTile->ActiveSelf());
}

}  // namespace
}  // namespace sv
