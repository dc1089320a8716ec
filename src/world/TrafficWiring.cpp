#include "world/TrafficWiring.h"

#include <string>

#include "people/Pedestrians.h"
#include "people/PeopleLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "traffic/LaneNetworkFile.h"
#include "traffic/RoadSurfaceBuilder.h"
#include "traffic/StreetNavigation.h"
#include "traffic/TrafficContentFile.h"
#include "traffic/TrafficLaneManagerRuntime.h"
#include "traffic/TrafficViewFeed.h"
#include "traffic/TrafficWatch.h"
#include "world/GameContent.h"
#include "world/GameWorld.h"
#include "world/JobSiteBystanders.h"

namespace sv {

GameObject* WireTraffic(Scene& scene, const std::filesystem::path& contentDir, const GameContent& content,
                        const GameServices& services, GameObject& mainCamera) {
  GameObject* go = scene.CreateGameObject("Traffic");
  // Inactive while set up: the runtime's Awake counts the maps it was given.
  go->SetActive(false);
  auto* traffic = go->AddComponent<TrafficLaneManagerRuntime>();
  TrafficContentFile::LoadInto(*traffic, contentDir / "traffic");
  for (const MapSpec& map : content.World.maps) {
    LaneNetworkLoad load = LaneNetworkFile::Load(contentDir / "traffic" / (map.name + ".lanes.json"));
    traffic->trafficData.push_back(load.Network ? std::move(load.Network->Map) : MapTrafficData{});
  }
  traffic->carSounds = services.Synth;
  go->AddComponent<TrafficWatch>();

  auto* streets = go->AddComponent<StreetNavigation>();
  for (const RoadGraph& roads : content.Roads) streets->mapSurfaces.push_back(RoadSurfaceBuilder::Build(roads));

  auto* walkers = scene.CreateGameObject("Pedestrians", &go->GetTransform())->AddComponent<Pedestrians>();
  PeopleLibraryLoad people = PeopleLibrary::Load(contentDir);
  if (people.Library) {
    for (const FigureLook& look : people.Library->Looks())
      if (look.Name.rfind("Civilian", 0) == 0) walkers->looks.push_back(look.Name);
    walkers->people = std::move(people.Library);
  }

  go->AddComponent<JobSiteBystanders>();
  mainCamera.AddComponent<TrafficViewFeed>();
  go->SetActive(true);
  return go;
}

}  // namespace sv
