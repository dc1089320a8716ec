/*
 * Turns the settings file into a HouseAdsSettings, checking keys, ranges and addresses on the way.
 * Values go into a scratch copy that starts from the defaults, so an absent key keeps its default.
 * A reported error discards the whole scratch copy, not just the faulty value.
 */
#include "houseads/HouseAdsSettings.h"

#include "platform/content/ContentValue.h"
#include "platform/core/Log.h"

namespace sv {
namespace {

std::string Origin(const ContentValue& root, std::string_view key, const std::string& fallback) {
  const auto value = root.Find(key);
  if (!value) return fallback;
  std::string origin = value->String();
  if (!origin.starts_with("https://") || origin.size() <= 8 || origin.find_first_of(" \t\r\n?#") != std::string::npos)
    value->Fail("must be an https:// origin");
  while (origin.ends_with('/')) origin.pop_back();
  return origin;
}

// Looser than Origin: a query, a fragment and a trailing slash are kept, since the page is used as
// written.
std::string WebPage(const ContentValue& root, std::string_view key, const std::string& fallback) {
  const auto value = root.Find(key);
  if (!value) return fallback;
  const std::string page = value->String();
  if (!page.starts_with("https://") || page.size() <= 8 || page.find_first_of(" \t\r\n") != std::string::npos)
    value->Fail("must be an https:// address");
  return page;
}

}  // namespace

HouseAdsSettings LoadHouseAdsSettings(const std::filesystem::path& file) {
  HouseAdsSettings settings;
  HouseAdsSettings read;
  const std::string error = ReadContentFile(file, [&](const ContentValue& root) {
    root.OnlyKeys({"version", "enabled", "feedHost", "secondBrandFeedHost", "appStore", "bundleId",
                   "appVersion", "television", "cacheSizeCapMegabytes", "squareBackscreenAds",
                   "tallBackscreenAds", "advancedLogging", "moreGamesUrl", "rateUrl"});
    root["version"].Int(1, 1);
    read.Enabled = root.Bool("enabled", read.Enabled);
    read.FeedHost = Origin(root, "feedHost", read.FeedHost);
    read.SecondBrandFeedHost = Origin(root, "secondBrandFeedHost", read.SecondBrandFeedHost);
    if (const auto store = root.Find("appStore")) {
      const auto parsed = AppStoreFromName(store->String());
      // The next line dereferences the parsed store, so this relies on Fail not returning.
      if (!parsed) store->Fail("unknown store \"" + store->String() + "\"");
      read.Store = *parsed;
    }
    read.BundleId = root.String("bundleId", read.BundleId);
    read.AppVersion = root.String("appVersion", read.AppVersion);
    read.Television = root.Bool("television", read.Television);
    // The file counts megabytes, the field bytes: 32 becomes 32 << 20 = 33554432. The fallback 32
    // is spelled out here and has to match the struct's default.
    read.CacheSizeCapBytes = static_cast<uint64_t>(root.Int("cacheSizeCapMegabytes", 32, 1, 1024)) << 20;
    read.SquareBackscreenAds = root.Int("squareBackscreenAds", read.SquareBackscreenAds, 0, 8);
    read.TallBackscreenAds = root.Int("tallBackscreenAds", read.TallBackscreenAds, 0, 8);
    read.AdvancedLogging = root.Bool("advancedLogging", read.AdvancedLogging);
    read.MoreGamesUrl = WebPage(root, "moreGamesUrl", read.MoreGamesUrl);
    read.RateUrl = WebPage(root, "rateUrl", read.RateUrl);
  });
  if (!error.empty()) {
    Log::Warning("houseads: " + error);
    return settings;
  }
  return read;
}

}  // namespace sv
