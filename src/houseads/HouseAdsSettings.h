#pragma once
// The house-advert settings a build ships with (content/houseads.json): whether house ads run, where
// the feeds come from, and what this build is to the feed (store, bundle id, television or not).

#include <cstdint>
#include <filesystem>
#include <string>

#include "houseads/IASFeedChoice.h"

namespace sv {

struct HouseAdsSettings {
  /// Off: no manager is made and no request is ever sent.
  bool Enabled = true;
  /// The main and the second brand's house-ad servers, as https origins. The defaults are the
  /// project's own placeholders under ".invalid", a name that never resolves.
  std::string FeedHost = "https://houseads.sirenvale.invalid";
  std::string SecondBrandFeedHost = "https://houseads-partner.sirenvale.invalid";
  AppStore Store = AppStore::Other;
  std::string BundleId = "com.tamsel.sirenvale";
  std::string AppVersion = "1.0.0";
  bool Television = false;
  /// The most the cached pictures may take on disk, bytes.
  uint64_t CacheSizeCapBytes = 32u << 20;
  /// The store pages the menu's "More games" and the back screen's "Rate" buttons open in the browser.
  std::string MoreGamesUrl = "https://sirenvale.invalid/more-games";
  std::string RateUrl = "https://sirenvale.invalid/rate";
  int SquareBackscreenAds = 3;
  int TallBackscreenAds = 0;
  bool AdvancedLogging = false;
};

/// Reads the settings file. A missing or faulty file is one log line ("houseads: <file>: <place>: <what>")
/// and the defaults; the game goes on either way.
HouseAdsSettings LoadHouseAdsSettings(const std::filesystem::path& file);

}  // namespace sv
