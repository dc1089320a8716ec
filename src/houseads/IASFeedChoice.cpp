/*
 * Maps a store, bundle id and device kind to a feed, and a store name from the settings to its
 * enum value. Both are plain lookups without state. When ChooseFeed returns nothing, the manager
 * marks house ads as unsupported.
 */
#include "houseads/IASFeedChoice.h"

#include <array>
#include <utility>

namespace sv {
namespace {

// The size has to match the rows: spare room would hold zeroed pairs, which read as GooglePlay
// with an empty name. A new store needs a row here and a case in ChooseFeed.
constexpr std::array<std::pair<AppStore, std::string_view>, 17> StoreNames = {{
    {AppStore::GooglePlay, "GooglePlay"},
    {AppStore::AmazonAppstore, "AmazonAppstore"},
    {AppStore::SamsungGalaxyStore, "SamsungGalaxyStore"},
    {AppStore::QooApp, "QooApp"},
    {AppStore::OneStore, "OneStore"},
    {AppStore::Apptutti, "Apptutti"},
    {AppStore::XiaomiGlobal, "XiaomiGlobal"},
    {AppStore::XiaomiChina, "XiaomiChina"},
    {AppStore::XiaomiGetApps, "XiaomiGetApps"},
    {AppStore::Huawei, "Huawei"},
    {AppStore::Uptodown, "Uptodown"},
    {AppStore::LegionRealm, "LegionRealm"},
    {AppStore::Shareit, "Shareit"},
    {AppStore::JioGames, "JioGames"},
    {AppStore::Jio, "Jio"},
    {AppStore::OtherMultiStore, "OtherMultiStore"},
    {AppStore::Other, "Other"},
}};

}  // namespace

// The brand matters for Google Play and Other, television for Google Play alone.
std::optional<IASFeed> ChooseFeed(AppStore store, std::string_view bundleId, bool television) {
  const bool ownBrand = bundleId.find("com.tamsel.") != std::string_view::npos;
  switch (store) {
    case AppStore::GooglePlay:
      // A "com.tamsel." id gets feed 1, or 6 on television; another id gets 4 or 8 from the second
      // brand's server.
      if (ownBrand) return IASFeed{television ? 6 : 1, false};
      return IASFeed{television ? 8 : 4, true};
    case AppStore::AmazonAppstore: return IASFeed{2, false};
    case AppStore::SamsungGalaxyStore: return IASFeed{11, false};
    case AppStore::QooApp: return IASFeed{15, false};
    case AppStore::OneStore: return IASFeed{12, false};
    case AppStore::Apptutti: return IASFeed{19, false};
    case AppStore::XiaomiGlobal:
    case AppStore::XiaomiChina:
    case AppStore::XiaomiGetApps: return IASFeed{13, false};
    case AppStore::Huawei: return IASFeed{14, false};
    case AppStore::Uptodown: return IASFeed{17, false};
    case AppStore::LegionRealm: return IASFeed{18, false};
    case AppStore::Shareit: return IASFeed{20, false};
    case AppStore::JioGames:
    case AppStore::Jio: return IASFeed{16, false};
    case AppStore::OtherMultiStore: return std::nullopt;
    // Leaves the switch for the general feeds below: 3 for the own brand, 9 for the other.
    case AppStore::Other: break;
  }
  return ownBrand ? IASFeed{3, false} : IASFeed{9, true};
}

std::optional<AppStore> AppStoreFromName(std::string_view name) {
  for (const auto& [store, storeName] : StoreNames)
    if (storeName == name) return store;
  return std::nullopt;
}

}  // namespace sv
