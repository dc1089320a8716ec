#include "world/JobScene.h"

#include <cmath>

#include "fire/FireEffects.h"
#include "fire/FireGroupHandler.h"
#include "fire/FireHandler.h"
#include "fire/FireLocationBuilder.h"
#include "jobtargets/AmbulanceDestructable.h"
#include "jobtargets/PlayerDestructable.h"
#include "maps/MapPlaces.h"
#include "missions/AmbulanceDestinationComponent.h"
#include "missions/AmbulanceDestructableComponent.h"
#include "missions/AmbulanceMission.h"
#include "missions/EnterInteriorComponent.h"
#include "missions/ExitInteriorComponent.h"
#include "missions/FPSDestinationComponent.h"
#include "missions/InjuredInfo.h"
#include "missions/InjuredNPC.h"
#include "missions/JobPlaces.h"
#include "missions/LoadMission.h"
#include "missions/MissionTrigger.h"
#include "missions/PlayerDestructableComponent.h"
#include "missions/StretcherObstacles.h"
#include "people/PeopleLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "world/JobProps.h"

namespace sv {

namespace {
using Type = MissionComponent::ComponentType;
constexpr const char* PatientLooks[] = {"Civilian1", "Civilian2", "Civilian3", "Civilian4", "Civilian5"};

// A spot's key among the fires: its place and its offset to the centimetre.
std::string Key(const std::string& place, Vector3 offset) {
  auto cm = [](float v) { return std::to_string(static_cast<long>(std::lround(v * 100.0f))); };
  return place + "@" + cm(offset.x) + "," + cm(offset.y) + "," + cm(offset.z);
}
}  // namespace

JobScene::JobScene(Scene& scene, GameObject& mapRoot, const MapPlaces& places, const PeopleLibrary* people)
    : scene(scene), root(mapRoot), places(places), people(people) {
  zonesRoot = scene.CreateGameObject("JobZones", &root.GetTransform());
}

const MapPlace* JobScene::Place(std::string_view name, const AmbulanceMission& job) {
  const MapPlace* place = places.Find(name);
  if (!place)
    Log::Error("missions: job \"" + job.name + "\": " + places.MapName + " has no place \"" +
               std::string(name) + "\"; that step cannot be reached");
  return place;
}

MissionTrigger* JobScene::Zone(const std::string& name, bool driving, const AmbulanceMission& job,
                               bool ahead) {
  if (auto found = zones.find(name); found != zones.end()) return found->second;
  const MapPlace* place = Place(name, job);
  if (!place) return nullptr;
  GameObject* go = scene.CreateGameObject("Zone " + name, &zonesRoot->GetTransform());
  go->SetLayer(Layers::NameToLayer("Trigger"));
  // A zone on foot is at least big enough to step into; one to drive into is the place's own size.
  const Vector3 size = driving ? place->Size : Vector3::Max(place->Size, {2.0f, 2.0f, 2.0f});
  // The zone's object stands on the ground at its place, turned as the place is (a doorway carries the
  // player through keeping their pose to it); its volume rises from there.
  go->GetTransform().SetPosition(place->Position);
  go->GetTransform().SetEulerAngles({0.0f, place->Facing, 0.0f});
  auto* box = go->AddComponent<BoxCollider>();
  box->SetSize(size);
  box->SetCenter({0.0f, size.y * 0.5f, ahead ? size.z * 0.5f : 0.0f});
  box->SetIsTrigger(true);
  AddZoneMarker(*go, size, driving, ahead ? size.z * 0.5f : 0.0f);
  auto* zone = go->AddComponent<MissionTrigger>();
  // A driver who overshoots the scene a little is still there.
  zone->keepTriggerForLongerDist = driving;
  zone->SetMarkerVisible(false);
  zones.emplace(name, zone);
  return zone;
}

GameObject* JobScene::Spot(const PlaceSpot& spot, const std::string& objectName, Transform& parent,
                           const AmbulanceMission& job) {
  const MapPlace* place = Place(spot.place, job);
  if (!place) return nullptr;
  GameObject* go = scene.CreateGameObject(objectName, &parent);
  go->GetTransform().SetPosition(PlaceSpotPosition(*place, spot.offset));
  go->GetTransform().SetEulerAngles({0.0f, place->Facing, 0.0f});
  return go;
}

void JobScene::BuildSetup(LoadMission& step, const AmbulanceMission& job, Setup& built) {
  GameObject* setup = scene.CreateGameObject("JobSetup " + job.name, &root.GetTransform());
  Transform& at = setup->GetTransform();
  for (const MissionSetup::Patient& patient : step.setup.patients) {
    GameObject* spot = Spot({patient.place, patient.offset}, "Patient", at, job);
    if (!spot || !people) continue;
    const std::string look = patient.look.empty() ? PatientLooks[figures++ % 5] : patient.look;
    Figure figure =
        people->Build(scene, &spot->GetTransform(), "Figure", look, PeopleNames::PatientController);
    if (!figure.Root) continue;
    auto* npc = figure.Root->AddComponent<InjuredNPC>();
    npc->injuredPersonIndex = patient.personIndex;
    built.patients[patient.place] = npc;
  }
  BuildFires(step.setup.fires, job, at, built);
  for (const PlaceSpot& wreck : step.setup.wrecks)
    if (GameObject* spot = Spot(wreck, "Wreck", at, job)) built.wrecks[wreck.place] = AddWreck(*spot);
  for (const PlaceSpot& thing : step.setup.breakables)
    if (GameObject* spot = Spot(thing, "Breakable", at, job))
      built.breakables[thing.place] = AddBreakable(*spot);
  setup->SetActive(false);
  step.missionObject = setup;
}

void JobScene::BuildFires(const std::vector<PlaceSpot>& fires, const AmbulanceMission& job, Transform& setup,
                          Setup& built) {
  if (fires.empty()) return;
  // Real fires, the ones a fire engine puts out: their flames burn whoever of the player's party
  // walks into them.
  FireLocationSpec spec{"JobFires " + job.name, {}};
  std::vector<std::string> keys;
  for (const PlaceSpot& fire : fires)
    if (const MapPlace* place = Place(fire.place, job)) {
      spec.Fires.push_back(
          {spec.Name + "/" + std::to_string(spec.Fires.size()), PlaceSpotPosition(*place, fire.offset)});
      keys.push_back(Key(fire.place, fire.offset));
    }
  FireGroupHandler* group =
      BuildFireLocation(scene, spec, fireLooks ? *fireLooks : FireEffects::Defaults(), burningClip, &setup);
  // Lit with the rest of its job's set-up.
  group->GetGameObject().SetActive(true);
  for (size_t i = 0; i < keys.size(); ++i) built.fires[keys[i]] = &group->Fires[i]->GetTransform();
}

void JobScene::Bind(AmbulanceMission& job) {
  Setup built;
  for (const auto& component : job.missionComponents)
    if (component && component->type == Type::LoadMission)
      BuildSetup(static_cast<LoadMission&>(*component), job, built);
  BindSteps(job, built);
}

void JobScene::BindSteps(AmbulanceMission& job, const Setup& built) {
  auto find = [](const auto& table, const std::string& place) {
    auto it = table.find(place);
    return it == table.end() ? nullptr : it->second;
  };
  std::string inside;  // the interior of the last EnterInterior step
  for (const auto& component : job.missionComponents) {
    MissionComponent& c = *component;
    switch (c.type) {
      case Type::AmbulanceDestination: {
        auto& drive = static_cast<AmbulanceDestinationComponent&>(c);
        drive.setDestination.Target = Zone(drive.setDestination.Place, true, job);
        break;
      }
      case Type::FPSDesination:
      case Type::PersonDestination: {
        auto& walk = static_cast<FPSDestinationComponent&>(c);
        walk.setDestination.Target = Zone(walk.setDestination.Place, false, job);
        break;
      }
      case Type::EnterInterior: {
        auto& enter = static_cast<EnterInteriorComponent&>(c);
        enter.entranceTrigger.Target = Zone(enter.entranceTrigger.Place, false, job);
        // The room itself is bound once the town is built (JobInteriors).
        inside = enter.interior.Place;
        break;
      }
      case Type::ExitInterior: {
        // Out through the door of the interior the job went into, from just inside it.
        auto& exit = static_cast<ExitInteriorComponent&>(c);
        // The zone lies ahead of the entrance, towards the door: whoever reaches it stands no farther
        // in than the entrance and comes out in front of the street door, not in the wall.
        if (!inside.empty()) exit.exitTrigger = Zone(inside + "/entrance", false, job, true);
        break;
      }
      case Type::InjuredInfo: {
        auto& injured = static_cast<InjuredInfo&>(c);
        injured.Human.Target = find(built.patients, injured.Human.Place);
        break;
      }
      case Type::StretcherObstacles:
        for (StretcherObstacles::Obstacle& o : static_cast<StretcherObstacles&>(c).obstacles) {
          o.obstacle.Target = find(built.fires, Key(o.obstacle.Place, o.offset));
          // An obstacle without a fire of its own is still a place to keep away from.
          if (!o.obstacle.Target)
            if (GameObject* spot =
                    Spot({o.obstacle.Place, o.offset}, "Obstacle", zonesRoot->GetTransform(), job))
              o.obstacle.Target = &spot->GetTransform();
        }
        break;
      case Type::AmbulanceDestructable: {
        auto& ram = static_cast<AmbulanceDestructableComponent&>(c);
        ram.destructable.Target = find(built.wrecks, ram.destructable.Place);
        break;
      }
      case Type::PlayerDestructable: {
        auto& breakFree = static_cast<PlayerDestructableComponent&>(c);
        breakFree.destructable.Target = find(built.breakables, breakFree.destructable.Place);
        break;
      }
      default: break;
    }
  }
}

std::vector<Ref<MissionTrigger>> JobScene::Hospitals() {
  std::vector<Ref<MissionTrigger>> hospitals;
  const AmbulanceMission none;
  for (const MapPlace* place : places.Children("hospital"))
    if (places.Find(place->Name + "/dropoff"))
      if (MissionTrigger* zone = Zone(place->Name + "/dropoff", true, none)) hospitals.emplace_back(zone);
  return hospitals;
}

}  // namespace sv
