// The settings file the game ships, and what a broken one costs.

#include "houseads/HouseAdsSettings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Log.h"
#include "platform/net/TestHttpsServer.h"

namespace sv {
namespace {

// Runs LoadHouseAdsSettings on the shipped file and on files written into a scratch folder, then
// judges it by the struct it returns and by the log. A faulty file still yields a usable struct,
// so faults show only as a "houseads: " line and as values equal to those of a default-built
// HouseAdsSettings. A LogCapture is made before each load whose messages are checked.
TEST(HouseAdsSettingsTest, TheShippedFileReadsCleanly) {
  LogCapture log;
  const HouseAdsSettings settings = LoadHouseAdsSettings(std::filesystem::path(SV_CONTENT_DIR) / "houseads.json");
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_TRUE(settings.Enabled);
  EXPECT_EQ(settings.FeedHost, "https://houseads.sirenvale.invalid");
  EXPECT_EQ(settings.Store, AppStore::Other);
  EXPECT_EQ(settings.BundleId, "com.tamsel.sirenvale");
  EXPECT_EQ(settings.MoreGamesUrl, "https://sirenvale.invalid/more-games");
  EXPECT_EQ(settings.RateUrl, "https://sirenvale.invalid/rate");
}

TEST(HouseAdsSettingsTest, AFaultyFileIsOneLineAndTheDefaults) {
  test::ScratchFolder folder;
  const std::string faults[] = {
      "{\"version\": 1, \"feedHost\": \"http://plain.example\"}",
      "{\"version\": 1, \"appStore\": \"Nowhere\"}",
      "{\"version\": 1, \"enabled\": \"yes\"}",
      "{\"version\": 1, \"rateUrl\": \"javascript:alert(1)\"}",
      "{\"version\": 2}",
      "{\"version\": 1, \"surprise\": 1}",
      "not json",
  };
  for (const std::string& text : faults) {
    // The stream is a temporary, closed at the semicolon, so the text is on disk before the load
    // reads it. Opening truncates, so no fault inherits text from the one before.
    std::ofstream(folder.Path() / "houseads.json") << text;
    LogCapture log;
    const HouseAdsSettings settings = LoadHouseAdsSettings(folder.Path() / "houseads.json");
    EXPECT_EQ(log.Count("houseads: "), 1) << text;
    // In the first case this shows that the plain http host was dropped, not kept after the
    // complaint.
    EXPECT_EQ(settings.FeedHost, HouseAdsSettings{}.FeedHost) << text;
  }
  LogCapture log;
  LoadHouseAdsSettings(folder.Path() / "missing.json");
  EXPECT_EQ(log.Count("houseads: "), 1);
}

TEST(HouseAdsSettingsTest, OriginsLoseTrailingSlashes) {
  test::ScratchFolder folder;
  std::ofstream(folder.Path() / "houseads.json")
      << "{\"version\": 1, \"feedHost\": \"https://ads.example:8443/\", \"appStore\": \"GooglePlay\", "
         "\"television\": true}";
  const HouseAdsSettings settings = LoadHouseAdsSettings(folder.Path() / "houseads.json");
  // Only the final slash goes; the scheme and the port 8443 stay part of the origin.
  EXPECT_EQ(settings.FeedHost, "https://ads.example:8443");
  EXPECT_EQ(settings.Store, AppStore::GooglePlay);
  EXPECT_TRUE(settings.Television);
}

}  // namespace
}  // namespace sv
