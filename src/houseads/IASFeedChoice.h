#pragma once
// Which house-advert feed a build reads: it depends on the store the game was installed from, the
// bundle id (the maker's own games or the second brand's) and whether it is a television build.

#include <optional>
#include <string_view>

namespace sv {

enum class AppStore {
  GooglePlay,
  AmazonAppstore,
  SamsungGalaxyStore,
  QooApp,
  OneStore,
  Apptutti,
  XiaomiGlobal,
  XiaomiChina,
  XiaomiGetApps,
  Huawei,
  Uptodown,
  LegionRealm,
  Shareit,
  JioGames,
  Jio,
  /// A multi-store publishing target without a feed of its own.
  OtherMultiStore,
  /// Any other store; a desktop build is one.
  Other,
};

struct IASFeed {
  /// The feed number: the list is "/ad/" + number + ".json".
  int number = 0;
  /// Served by the second brand's house-ad server instead of the main one.
  bool secondBrand = false;
};

/// The feed for a store, or none when that store shows no house ads.
std::optional<IASFeed> ChooseFeed(AppStore store, std::string_view bundleId, bool television);

/// The store named as in the settings file ("GooglePlay", "Other", ...), or none.
std::optional<AppStore> AppStoreFromName(std::string_view name);

}  // namespace sv
