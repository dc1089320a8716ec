#pragma once
// The scene side of one map's jobs: a zone at each place a step waits for (shared by the jobs that
// use it), each job's set-up built inactive (the patients lying at their places, real fires, wrecks to ram,
// things to break open), and every job's place links bound to them. A place the map does not have is
// logged once and its link left empty; the content checker reports it before a release.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

namespace sv {

class AmbulanceDestructable;
class AmbulanceMission;
class AudioClip;
class GameObject;
class InjuredNPC;
class LoadMission;
class MapPlaces;
class MissionTrigger;
class PeopleLibrary;
class PlayerDestructable;
class Scene;
class Transform;
struct FireEffects;
struct MapPlace;
struct PlaceSpot;

class JobScene {
 public:
  /// Builds under `mapRoot`; `people` may be null (the patients are then left out).
  JobScene(Scene& scene, GameObject& mapRoot, const MapPlaces& places, const PeopleLibrary* people);

  /// How the jobs' fires look and sound (the built-in looks and no sound until told).
  void UseFireLooks(const FireEffects& looks, std::shared_ptr<const AudioClip> burning) {
    fireLooks = &looks;
    burningClip = std::move(burning);
  }
  /// Builds the set-ups of `job`'s LoadMission steps and binds every step's links.
  void Bind(AmbulanceMission& job);
  /// The drop-off zone of every hospital of the map.
  std::vector<Ref<MissionTrigger>> Hospitals();

 private:
  /// What one job's set-ups hold, by place name.
  struct Setup {
    std::map<std::string, InjuredNPC*> patients;
    std::map<std::string, AmbulanceDestructable*> wrecks;
    std::map<std::string, PlayerDestructable*> breakables;
    std::map<std::string, Transform*> fires;
  };

  const MapPlace* Place(std::string_view name, const AmbulanceMission& job);
  /// The zone at place `name`, its volume centred on the place or (`ahead`) lying ahead of it.
  MissionTrigger* Zone(const std::string& name, bool driving, const AmbulanceMission& job,
                       bool ahead = false);
  /// An object at `spot` under `parent`, turned to face as its place does; null when the place is unknown.
  GameObject* Spot(const PlaceSpot& spot, const std::string& objectName, Transform& parent,
                   const AmbulanceMission& job);
  void BuildSetup(LoadMission& step, const AmbulanceMission& job, Setup& built);
  void BuildFires(const std::vector<PlaceSpot>& fires, const AmbulanceMission& job, Transform& setup,
                  Setup& built);
  void BindSteps(AmbulanceMission& job, const Setup& built);

  Scene& scene;
  GameObject& root;
  const MapPlaces& places;
  const PeopleLibrary* people;
  const FireEffects* fireLooks = nullptr;
  std::shared_ptr<const AudioClip> burningClip;
  GameObject* zonesRoot = nullptr;
  std::map<std::string, MissionTrigger*, std::less<>> zones;
  int figures = 0;
};

}  // namespace sv
