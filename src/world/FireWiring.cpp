/*
 * Builds the fire jobs into a scene: refill points and fire locations below each map's root, a
 * hose on each fire engine, and the mission manager and hose controls on one managers object.
 * WireFireJobs sets the order. The manager comes first because the locations are appended to its
 * FireGroups, and the refill points are gathered before the hoses because each hose gets the
 * finished list. HUD objects are found by role name through the binder, which gives null for a
 * role that no widget carries.
 */
#include "world/FireWiring.h"

#include <string>

#include "fire/FireAtlas.h"
#include "fire/FireGroupHandler.h"
#include "fire/FireHose.h"
#include "fire/FireMissionManager.h"
#include "fire/FirePlaces.h"
#include "fire/HoseControls.h"
#include "fire/HoseStreamBuilder.h"
#include "fire/WaterParticleCollisionHandler.h"
#include "game/ControllerPrompt.h"
#include "input/ControllerButtonPromptTutorial.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "vehicles/VehicleManager.h"
#include "world/GameContent.h"
#include "world/InterfaceBinder.h"
#include "world/SceneAssembler.h"
#include "world/WorldContent.h"

namespace sv {

namespace {

using PromptType = ControllerButtonPromptTutorial::PromptType;

/// The hint panels by index (the ones the jobs show: 0, 1, 3 and 4), and on the controller's the
/// button each names.
void WireHints(FireMissionManager& fire, const InterfaceBinder& b) {
  // Five slots let a hint's id serve directly as its index. No hint below has id 2, so slot 2
  // keeps its empty default in both lists.
  fire.TutorialsTouch.resize(5);
  fire.TutorialsController.resize(5);
  const std::pair<int, PromptType> hints[] = {
      {0, PromptType::GetOut}, {1, PromptType::TurnOnHose}, {3, PromptType::GetBackInPass}, {4, PromptType::GetBackInFail}};
  for (const auto& [id, type] : hints) {
    // The id completes the role name: id 3 looks up "FireMissionManager.TutorialTouch3" and
    // "FireMissionManager.TutorialController3".
    fire.TutorialsTouch[static_cast<size_t>(id)] = b.OneObject("FireMissionManager.TutorialTouch" + std::to_string(id));
    GameObject* pad = b.OneObject("FireMissionManager.TutorialController" + std::to_string(id));
    fire.TutorialsController[static_cast<size_t>(id)] = pad;
    // The null stays stored for a missing panel, and there are no labels to mark.
    if (!pad) continue;
    for (UILabel* label : pad->GetComponentsInChildren<UILabel>(true))
      label->GetGameObject().AddComponent<ControllerButtonPromptTutorial>()->Type = type;
  }
}

// A prompt whose role has no widget is skipped, so a layout may leave it out.
void WirePrompt(const InterfaceBinder& b, const char* role, ControllerPrompt::ButtonAction action) {
  if (GameObject* label = b.OneObject(role)) label->AddComponent<ControllerPrompt>()->Action = action;
}

// The role strings tie this code to the layout file. A misspelt one still compiles and shows up
// only at run time, as a null link and a logged warning from OneObject.
FireMissionManager* WireManager(GameObject& managers, const InterfaceBinder& b) {
  auto* fire = managers.AddComponent<FireMissionManager>();
  fire->MissionTimeContainer = b.OneObject("FireMissionManager.MissionTimeContainer");
  fire->MissionTimeRemainingLabel = b.One<UILabel>("FireMissionManager.MissionTimeRemainingLabel");
  fire->MissionTimeRemainingInner = b.One<UIWidget>("FireMissionManager.MissionTimeRemainingInner");
  fire->MissionArrowContainer = b.OneObject("FireMissionManager.MissionArrowContainer");
  // The field wants the transform, not the object, so a missing arrow has to be caught before
  // GetTransform and leaves the field at its default.
  if (GameObject* arrow = b.OneObject("FireMissionManager.MissionArrowTransform"))
    fire->MissionArrowTransform = &arrow->GetTransform();
  fire->MissionDistanceLabel = b.One<UILabel>("FireMissionManager.MissionDistanceLabel");
  fire->MissionBriefContainer = b.OneObject("FireMissionManager.MissionBriefContainer");
  fire->MissionBriefLabel = b.One<UILabel>("FireMissionManager.MissionBriefLabel");
  fire->MissionBriefIcon = b.One<UISprite>("FireMissionManager.MissionBriefIcon");
  fire->MissionPromptContainer = b.OneObject("FireMissionManager.MissionPromptContainer");
  fire->MissionPromptLabel = b.One<UILabel>("FireMissionManager.MissionPromptLabel");
  fire->MissionPromptIcon = b.One<UISprite>("FireMissionManager.MissionPromptIcon");
  WirePrompt(b, "FireMissionManager.AcceptPrompt", ControllerPrompt::ButtonAction::AcceptMission);
  WirePrompt(b, "FireMissionManager.DeclinePrompt", ControllerPrompt::ButtonAction::DeclineMission);
  WireHints(*fire, b);
  return fire;
}

/// The hose of a fire engine: a monitor on the roof with the stream, and the rush of the water.
FireHose* BuildHose(Scene& scene, const VehicleRosterEntry& entry, VehicleData& vehicle, const FireEffects& effects,
                    SoundSynth* synth, Transform& playerView) {
  // Container is dereferenced unchecked: WireFireJobs passes only vehicles that have one.
  GameObject& container = *vehicle.Container;
  // As a child of the container the monitor moves with the vehicle. A body 2.5 m high and 8 m long
  // puts it at y = 0.3 + 2.5 + 0.5 = 3.3 and z = 8 * 0.12 = 0.96.
  GameObject* monitor = scene.CreateGameObject("HoseMonitor", &container.GetTransform());
  // Above the ladder, a little ahead of the middle of the roof (the body sits 0.3 m above the road).
  monitor->GetTransform().SetLocalPosition({0.0f, 0.3f + entry.BodySize.y + 0.5f, entry.BodySize.z * 0.12f});
  // The stream is built with the container's transform, not the monitor's, so FireHose needs both
  // links to bring the two together.
  WaterParticleCollisionHandler* stream = BuildHoseStream(scene, effects, container.GetTransform());
  auto* hose = container.AddComponent<FireHose>();
  hose->WaterCapacity = vehicle.WaterCapacity;
  hose->Body = vehicle.SelfRigidbody;
  hose->Monitor = &monitor->GetTransform();
  hose->Stream = stream;
  hose->PlayerView = &playerView;
  // Without a synth FlowSound stays unset and the hose works silently.
  if (synth) {
    auto* sound = stream->GetGameObject().AddComponent<AudioSourceComponent>(synth->GetClip("HoseWaterLoop"));
    sound->Source().SetLoop(true);
    // The source sits on the stream's own object, so a spatial sound is heard from where the
    // stream is.
    sound->Source().SetSpatial(true);
    hose->FlowSound = sound;
  }
  return hose;
}

// Takes the hose list by value and moves it into the component, so it has to run once the list is
// complete.
void WireHoseControls(GameObject& managers, const InterfaceBinder& b, std::vector<Ref<FireHose>> hoses) {
  auto* controls = managers.AddComponent<HoseControls>();
  controls->HoseButton = b.OneObject("HoseControls.HoseButton");
  controls->HoseButtonLabel = b.One<UILabel>("HoseControls.HoseButtonLabel");
  controls->WaterBarContainer = b.OneObject("HoseControls.WaterBarContainer");
  controls->WaterBarInner = b.One<UIWidget>("HoseControls.WaterBarInner");
  controls->WaterLabel = b.One<UILabel>("HoseControls.WaterLabel");
  controls->AimPad = b.OneObject("HoseControls.AimPad");
  controls->AimHint = b.OneObject("HoseControls.AimHint");
  controls->Hoses = std::move(hoses);
}

}  // namespace

// The interface must be built before this runs as well: roles are resolved to objects here, once,
// and a widget made later would not be linked.
void WireFireJobs(Scene& scene, GameObject& managers, const GameContent& content, const InterfaceBinder& b,
                  const Maps& maps, const GameServices& services, VehicleManager& vehicles, Camera& mainCamera) {
  if (b.Root()) FireAtlas::Install(*b.Root(), scene);
  FireMissionManager* fire = WireManager(managers, b);
  // One clip is shared by the locations of all maps. Without a synth it is null, and the locations
  // are built with that null.
  const std::shared_ptr<const AudioClip> burning = services.Synth ? services.Synth->GetClip("FireBurningLoop") : nullptr;
  std::vector<Ref<Transform>> refills;
  // Root and places are paired by index, and the loop ends with the shorter list: two roots with
  // one set of places give only map 0 its fires.
  for (size_t map = 0; map < maps.Roots.size() && map < content.Places.size(); ++map) {
    Transform& root = maps.Roots[map]->GetTransform();
    // Under the map's root: only the map in play has them.
    for (const Vector3& point : FireRefillPoints(content.Places[map])) {
      GameObject* refill = scene.CreateGameObject("FireRefill", &root);
      // The point is set as a world position after parenting, so an offset of the map's root does
      // not shift it.
      refill->GetTransform().SetPosition(point);
      refills.emplace_back(&refill->GetTransform());
    }
    // Locations are appended map by map, so FireGroups holds those of map 0 first, then those of
    // map 1, each in the order of its places.
    for (const FireLocationSpec& spec : FireLocationsFromPlaces(content.Places[map]))
      fire->FireGroups.emplace_back(BuildFireLocation(scene, spec, content.Fire, burning, &root));
  }
  std::vector<Ref<FireHose>> hoses;
  // Roster entry i is taken to describe vehicle i, so the vehicles must have been built in the
  // roster's order. Otherwise a hose would land on the wrong vehicle, at a height taken from
  // another body.
  for (size_t i = 0; i < content.Roster.size() && i < vehicles.Vehicles.size(); ++i) {
    if (!content.Roster[i].IsFireEngine || !vehicles.Vehicles[i].Container) continue;
    FireHose* hose = BuildHose(scene, content.Roster[i], vehicles.Vehicles[i], content.Fire, services.Synth,
                               mainCamera.GetTransform());
    // Each hose gets its own copy with the refill points of all maps, so a change of map needs no
    // new wiring.
    hose->RefillPoints = refills;
    hoses.emplace_back(hose);
  }
  WireHoseControls(managers, b, std::move(hoses));
}

}  // namespace sv
