#include "world/HouseAdsWiring.h"

#include "game/GameManager.h"
#include "houseads/HouseAdsSettings.h"
#include "houseads/IAS_Manager.h"
#include "platform/core/Scene.h"

namespace sv {

void WireHouseAds(Scene& scene, GameManager* game, const std::filesystem::path& settingsFile,
                  const std::filesystem::path& dataDir) {
  const HouseAdsSettings settings = LoadHouseAdsSettings(settingsFile);
  if (game) {
    game->MoreGamesUrl = settings.MoreGamesUrl;
    game->RateUrl = settings.RateUrl;
  }
  // Without a data folder there is nowhere to cache the pictures; the tiles show their fallback.
  if (!settings.Enabled || dataDir.empty()) return;
  // A desktop has no store app and no installed games of the maker to list: both lists stay empty.
  scene.CreateGameObject("IAS_Manager")
      ->AddComponent<IAS_Manager>()
      ->Configure(settings, dataDir / "houseads");
}

}  // namespace sv
