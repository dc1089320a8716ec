/*
 * Loads the content, then builds the game into a scene step by step: interface, maps, managers,
 * house ads, jobs and transport. The binder and maps made early are handed to later steps, and the
 * GameWorld is filled along the way and returned.
 */
#include "world/WorldBuilder.h"

#include <string>

#include "game/GameManager.h"
#include "game/SystemToastPanel.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/services/DeviceServices.h"
#include "world/GameContent.h"
#include "world/HouseAdsWiring.h"
#include "world/InterfaceBinder.h"
#include "world/JobsAssembler.h"
#include "world/SceneAssembler.h"
#include "world/TransportAssembly.h"

#ifndef SV_CONTENT_DIR
// Without a definition from the build, this relative path resolves against the working directory.
#define SV_CONTENT_DIR "content"
#endif

namespace sv {

std::filesystem::path DefaultContentDirectory() { return SV_CONTENT_DIR; }

std::optional<GameWorld> BuildGame(Scene& scene, const std::filesystem::path& contentDir,
                                   const GameServices& services) {
  std::string error;
  std::optional<GameContent> content = GameContent::Load(contentDir, error);
  if (!content) {
    Log::Error(error + "; the game does not start");
    return std::nullopt;
  }

  InterfaceBinder binder;
  binder.Build(scene, content->World);
  const Maps maps = BuildMaps(scene, *content);
  GameWorld world;
  world.Root = binder.Root();
  world.Events = binder.Events();
  AssembleManagers(scene, *content, binder, maps, services, world);
  WireHouseAds(scene, GameManager::Instance, contentDir / "houseads.json", services.DataDir);
  AssembleJobs(scene, contentDir, content->World, content->Fire, binder, maps, services)->SetActive(true);
  // People is optional; the pointer refers into the local `content`, which lasts only until this
  // function returns.
  AssembleTransport(scene, content->People ? &*content->People : nullptr, binder, services, world);
  // Switched on last, after the steps above have done their wiring.
  binder.RootObject()->SetActive(true);

  // A system message on a desktop shows on its own panel, over any screen and while paused too.
  SystemToast::SetPresenter([](std::string_view text) {
    // Looked up at each message, so the lambda keeps no pointer to the panel.
    if (SystemToastPanel::Instance)
      SystemToastPanel::Instance->Show(text);
    else
      Log::Info(std::string("toast: ") + std::string(text));
  });
  return world;
}

}  // namespace sv
