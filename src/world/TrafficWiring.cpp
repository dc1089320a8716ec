/*
 * Assembles the traffic of the running game on one object that stays switched off until it is
 * complete. The runtime component is filled first with content settings, one lane network per map,
 * sounds and particle looks. Street navigation, pedestrians and job-site bystanders then join the
 * same object or a child of it, and the view feed goes on the camera. Activation comes last, so
 * the components on that object wake with their data in place.
 */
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

namespace {

/// The cars' damage looks, made from the fire jobs' own: a bonnet's smoke and flames are a small fire's,
/// the blast a short ball of flame, the sparks a spray of small bright points.
void SetEffectLooks(TrafficLaneManagerRuntime& traffic, const FireEffects& fire) {
  // Copies, not references, so scaling them here leaves the fire jobs' own effects as they were.
  ParticleSystemSettings smoke = fire.Smoke;
  smoke.radius *= 0.4f;
  smoke.emissionRate *= 0.5f;
  ParticleSystemSettings flames = fire.Flames;
  flames.radius *= 0.5f;
  flames.collision.enabled = false;  // a burning car does not burn the crew standing by
  ParticleSystemSettings blast = fire.Flames;
  blast.looping = false;
  blast.emissionRate = 0.0f;
  blast.shape = ParticleSystemSettings::ShapeType::Sphere;
  blast.startSpeedMin = 4.0f;
  blast.startSpeedMax = 9.0f;
  // The two ends grow by different factors, which widens the spread: sizes of 0.2 to 0.4 become
  // 0.4 to 1.2.
  blast.startSizeMin *= 2.0f;
  blast.startSizeMax *= 3.0f;
  blast.collision.enabled = false;
  ParticleSystemSettings sparks;
  sparks.looping = false;
  sparks.emissionRate = 0.0f;
  sparks.shape = ParticleSystemSettings::ShapeType::Sphere;
  sparks.startLifetimeMin = 0.2f;
  sparks.startLifetimeMax = 0.5f;
  sparks.startSpeedMin = 3.0f;
  sparks.startSpeedMax = 7.0f;
  sparks.startSizeMin = 0.05f;
  sparks.startSizeMax = 0.1f;
  sparks.startColor = Color(1.0f, 0.85f, 0.4f, 1.0f);
  sparks.gravityModifier = 1.0f;
  sparks.blend = ParticleSystemSettings::BlendMode::Additive;
  const std::pair<const std::string&, ParticleSystemSettings> looks[] = {{traffic.smokeParticlesTemplate, smoke},
                                                                         {traffic.fireParticlesTemplate, flames},
                                                                         {traffic.explosionParticlesTemplate, blast},
                                                                         {traffic.hitParticle, sparks}};
  // The traffic content names the effects, so it has to be loaded before this runs. An unnamed
  // effect gets no look, and if two share a name the later one in the list wins.
  for (const auto& [name, look] : looks)
    if (!name.empty()) traffic.effectLooks[name] = look;
}

}  // namespace

GameObject* WireTraffic(Scene& scene, const std::filesystem::path& contentDir, const GameContent& content,
                        const GameServices& services, GameObject& mainCamera) {
  GameObject* go = scene.CreateGameObject("Traffic");
  // Inactive while set up: the runtime's Awake counts the maps it was given.
  go->SetActive(false);
  auto* traffic = go->AddComponent<TrafficLaneManagerRuntime>();
  TrafficContentFile::LoadInto(*traffic, contentDir / "traffic");
  // Each map adds exactly one entry, empty if its file gave no network, so positions keep matching
  // map IDs: with the second of three unreadable, the third still lands at index 2.
  for (const MapSpec& map : content.World.maps) {
    LaneNetworkLoad load = LaneNetworkFile::Load(contentDir / "traffic" / (map.name + ".lanes.json"));
    traffic->trafficData.push_back(load.Network ? std::move(load.Network->Map) : MapTrafficData{});
  }
  traffic->carSounds = services.Synth;
  SetEffectLooks(*traffic, content.Fire);
  go->AddComponent<TrafficWatch>();

  auto* streets = go->AddComponent<StreetNavigation>();
  for (const RoadGraph& roads : content.Roads) streets->mapSurfaces.push_back(RoadSurfaceBuilder::Build(roads));
  // Kept, so a drive past the same place does not build its mesh again.
  if (!services.DataDir.empty()) streets->cacheDir = services.DataDir / "navmesh";

  auto* walkers = scene.CreateGameObject("Pedestrians", &go->GetTransform())->AddComponent<Pedestrians>();
  PeopleLibraryLoad people = PeopleLibrary::Load(contentDir);
  if (people.Library) {
    // Searching back from position 0 tests only the start of the name, so the word must be its
    // prefix. The names are collected before the library is moved away below.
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
