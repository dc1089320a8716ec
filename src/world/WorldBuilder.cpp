#include "world/WorldBuilder.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/services/DeviceServices.h"
#include "screens/IngameMessageManager.h"
#include "world/GameContent.h"
#include "world/InterfaceBinder.h"
#include "world/JobsAssembler.h"
#include "world/SceneAssembler.h"
#include "world/TransportAssembly.h"

#ifndef SV_CONTENT_DIR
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
  AssembleJobs(scene, contentDir, content->World, binder, maps, services, world)->SetActive(true);
  AssembleTransport(scene, content->People ? &*content->People : nullptr, binder, services, world);
  binder.RootObject()->SetActive(true);

  // A system message on a desktop appears where the game's own toasts do, over any screen.
  SystemToast::SetPresenter([](std::string_view text) {
    if (IngameMessageManager::Instance) IngameMessageManager::Instance->ShowMessage(text);
  });
  return world;
}

}  // namespace sv
