/*
 * Builds one inactive "MissionController" object that carries the controller of the call cycle and
 * the driver of the jobs, and fills both before they can wake. AssembleJobs runs the steps in
 * turn: the binding steps look up objects in the layout by role string and store them in `calls`
 * or `driver`, the two components the steps share. BuildMapJobs then reads the job sets, binds
 * their jobs to the scene and appends one entry per map to the driver. The minimap and the pause
 * map sit on frames of the layout rather than on the new object, and refer back to the driver.
 */
#include "world/JobsAssembler.h"

#include <optional>
#include <string>

#include "fire/FireCollisionDetector.h"
#include "game/ButtonHandler.h"
#include "game/GameManager.h"
#include "game/ControllerPrompt.h"
#include "maps/MapAtlas.h"
#include "medical/HeartRateMonitor.h"
#include "medical/HeartRateMonitorPanel.h"
#include "medical/MedicalAtlas.h"
#include "missions/JobSettingsFile.h"
#include "missions/MapJobsFile.h"
#include "missions/Minimap.h"
#include "missions/PauseMap.h"
#include "missions/MissionController.h"
#include "missions/MissionSet.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "missions/Pointer.h"
#include "missions/RouteLine.h"
#include "people/PeopleLibrary.h"
#include "player/PlayerHandler.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/TweenScale.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITexture.h"
#include "vehicles/VehicleManager.h"
#include "world/InterfaceBinder.h"
#include "world/CityLoader.h"
#include "world/JobInteriors.h"
#include "world/JobScene.h"
#include "world/SceneAssembler.h"
#include "world/WorldContent.h"

namespace sv {
namespace {

/// The failure messages of the call cycle; none (logged) when the file cannot be read.
std::vector<std::string> ReadFailedTexts(const std::filesystem::path& contentDir) {
  JobSettingsLoad load = LoadJobSettingsFile(contentDir / "jobs" / "jobs.json");
  return load.Settings ? std::move(load.Settings->failedTexts) : std::vector<std::string>{};
}

/// Each map's job sets, as objects under the map's root, their jobs bound to the map's scene.
void BuildMapJobs(Scene& scene, const std::filesystem::path& contentDir, const WorldContent& content,
                  const FireEffects& fireLooks, const GameServices& services, const Maps& maps,
                  NewAmbulanceMissionManager& driver) {
  // One library serves all the maps. Each `places` below takes it by pointer and ends with its
  // loop pass, so the library has to be declared outside the loop; when it did not load, they get
  // null.
  const PeopleLibraryLoad people = PeopleLibrary::Load(contentDir);
  const MapAtlas& atlas = MapAtlas::For(scene);
  // Content, root and atlas data are paired by index, so `maps.Roots` has to be in the order of
  // `content.maps`; the shorter list ends the loop.
  for (size_t i = 0; i < content.maps.size() && i < maps.Roots.size(); ++i) {
    const MapJobsLoad load = LoadMapJobs(contentDir / "jobs" / content.maps[i].name);
    GameObject* jobs = scene.CreateGameObject("Jobs", &maps.Roots[i]->GetTransform());
    NewAmbulanceMissionManager::MapJobs map;
    // A map without atlas data gets no JobScene: its jobs are still listed for the rooms and the
    // sets, but they stay unbound and `map.hospitals` is not filled.
    const MapData* data = atlas.Map(static_cast<int>(i));
    auto* rooms = maps.Roots[i]->AddComponent<JobInteriors>();
    // Expects the CityLoader to be on the root already; BuildMaps puts it there.
    rooms->town = maps.Roots[i]->GetComponent<CityLoader>();
    std::optional<JobScene> places;
    if (data) {
      places.emplace(scene, *jobs, data->Places, people.Library ? &*people.Library : nullptr);
      places->UseFireLooks(fireLooks, services.Synth ? services.Synth->GetClip("FireBurningLoop") : nullptr);
    }
    for (const MapJobSet& loaded : load.Sets) {
      auto* set =
          scene.CreateGameObject("JobSet " + loaded.Name, &jobs->GetTransform())->AddComponent<MissionSet>();
      set->setName = loaded.Name;
      // A job is bound before it is handed on. The rooms and the set take the same shared object,
      // not copies, so a change made through one is seen by the other. `rooms->jobs` gathers the
      // jobs of all the map's sets.
      for (const std::shared_ptr<AmbulanceMission>& job : loaded.Jobs) {
        if (places) places->Bind(*job);
        rooms->jobs.push_back(job);
        set->missionTemplates.push_back(job);
      }
      // Copied after the loop has filled the templates, so that the two lists match entry by
      // entry.
      set->missionMutations = set->missionTemplates;  // this build authors no variants: each job is its own
      map.sets.emplace_back(set);
    }
    if (places) map.hospitals = places->Hospitals();
    // Pushed on each pass, even with no sets loaded or no map data, so that the driver's entry i
    // remains the one of map i.
    driver.maps.push_back(std::move(map));
  }
}

/// The hint arrows: each points down at the button it sits over and bobs; its name is what the steps ask
/// for ("pointer-use" shows for "use").
void BindPointers(const InterfaceBinder& b, MissionController& calls) {
  for (const Ref<GameObject>& object : b.All("MissionController._pointerObjects")) {
    // A turn of -90 about z takes +x to -y, so an arrow drawn pointing right ends up pointing
    // down.
    object->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, -90.0f});
    auto* pointer = object->AddComponent<Pointer>();
    // Kept under the object's own name from the layout, so renaming the widget there changes the
    // name a step has to ask for.
    calls._pointerObjects.push_back({object->Name(), pointer});
  }
}

// Takes the call prompt from the layout. The radio source is added to the prompt's container, so
// without a container MissionPromptAudioSource is left unset. The accept and decline hints are
// looked up separately, and either may be absent without affecting the other.
void BindPrompt(const InterfaceBinder& b, MissionController& calls, const GameServices& services) {
  calls.MissionPromptContainer = b.OneObject("MissionController.MissionPromptContainer");
  calls.MissionPromptLabel = b.One<UILabel>("MissionController.MissionPromptLabel");
  if (GameObject* prompt = calls.MissionPromptContainer.Get()) {
    auto* radio = prompt->AddComponent<AudioSourceComponent>();
    radio->Source().SetMixerGroup(services.Mixer);
    calls.MissionPromptAudioSource = radio;
  }
  if (GameObject* accept = b.OneObject("ControllerPrompt.AcceptMission"))
    accept->AddComponent<ControllerPrompt>()->Action = ControllerPrompt::ButtonAction::AcceptMission;
  if (GameObject* decline = b.OneObject("ControllerPrompt.DeclineMission"))
    decline->AddComponent<ControllerPrompt>()->Action = ControllerPrompt::ButtonAction::DeclineMission;
}

void BindJobInterface(const InterfaceBinder& b, MissionController& calls, NewAmbulanceMissionManager& driver,
                      const GameServices& services) {
  calls.MissionBriefContainer = b.OneObject("MissionController.MissionBriefContainer");
  calls.ArrowContainer = b.OneObject("MissionController.ArrowContainer");
  calls.MissionTimeContainer = b.OneObject("MissionController.MissionTimeContainer");
  calls.ReturnToVehicleButton = b.OneObject("MissionController.ReturnToVehicleButton");
  calls.ToolsButton = b.OneObject("MissionController.ToolsButton");
  calls.InteractButton = b.OneObject("MissionController.InteractButton");
  // The monitor is built inside the time container and needs the synth for its sounds. If either
  // is absent, the four heart-rate fields of the controller are left unset.
  if (GameObject* panel = calls.MissionTimeContainer.Get(); panel && services.Synth) {
    const HeartRateMonitorPanel monitor =
        HeartRateMonitorPanel::Build(*panel, *services.Synth, services.Mixer);
    calls.heartRateMonitorMainObj = monitor.container;
    calls.missionHeartRateMonitor = monitor.monitor;
    calls.missionHeartRateBpmLabel = monitor.bpmLabel;
    calls.missionHeartRateAlarm = monitor.alarm;
    // Its mute button turns the heart-rate sounds off and on through the settings.
    if (monitor.muteButton) {
      auto* mute = monitor.muteButton->GetGameObject().AddComponent<ButtonHandler>();
      mute->ButtonActionType = ButtonHandler::ButtonType::ToggleMuteHeartrateMonitor;
      mute->DoAudioFeedback = true;
    }
  }

  driver.MissionBriefLabel = b.One<UILabel>("NewAmbulanceMissionManager.MissionBriefLabel");
  driver.DistanceLabel = b.One<UILabel>("NewAmbulanceMissionManager.DistanceLabel");
  driver.PeopleSavedContainer = b.OneObject("NewAmbulanceMissionManager.PeopleSavedContainer");
  driver.PeopleSavedLabel = b.One<UILabel>("NewAmbulanceMissionManager.PeopleSavedLabel");
  driver.interiorLocked = b.All("NewAmbulanceMissionManager.interiorLocked");
  if (GameObject* compass = b.OneObject("NewAmbulanceMissionManager.MissionCompass")) {
    // The quarter turn goes on the children, which leaves the compass's own rotation free for the
    // heading.
    driver.MissionCompass = &compass->GetTransform();
    // The arrow picture points along +x; turned a quarter it points up, at a target straight ahead.
    for (int i = 0; i < compass->GetTransform().ChildCount(); ++i)
      compass->GetTransform().GetChild(i)->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  }
  // A job's brief pops in from a little larger, so the eye goes to it.
  if (GameObject* brief = calls.MissionBriefContainer.Get()) {
    // The scale runs from 1.15 down to 1, so a brief 200 wide starts at 230 and settles at its
    // laid-out size, slowing as it gets there. The driver keeps the tween so that it can be
    // replayed.
    auto* pop = brief->AddComponent<TweenScale>();
    pop->from = Vector3{1.15f, 1.15f, 1.0f};
    pop->to = Vector3::one();
    pop->SetDuration(0.35f);
    pop->SetMethod(UITweener::Method::EaseOut);
    driver.MissionBriefTween = pop;
  }
}

// Adds a sprite from the medical atlas as a child of `parent`. `picture` has to be a sprite name
// of that atlas, and `depth` is the final value, not an offset from the parent, so callers add the
// parent's depth themselves.
UISprite* Marker(GameObject& parent, const char* name, const char* picture, Vector2 size, Color color,
                 int depth) {
  auto* sprite = parent.GetScene().CreateGameObject(name, &parent.GetTransform())->AddComponent<UISprite>();
  sprite->SetAtlasName(std::string(MedicalAtlas::AtlasName));
  sprite->SetSpriteName(picture);
  sprite->SetSize(size.x, size.y);
  sprite->SetColor(color);
  sprite->SetDepth(depth);
  return sprite;
}

/// The corner map inside its frame: the town's picture, the player's arrow and the job's target.
void BuildMinimap(const InterfaceBinder& b, NewAmbulanceMissionManager& driver) {
  GameObject* frame = b.OneObject("Minimap.Container");
  const UIWidget* frameWidget = frame ? frame->GetComponent<UIWidget>() : nullptr;
  // The depths below are counted from the frame's widget, so a frame without one gets no map at
  // all.
  if (!frameWidget) return;
  auto* picture =
      frame->GetScene().CreateGameObject("Map", &frame->GetTransform())->AddComponent<UITexture>();

  // With the frame at depth 10 the picture gets 11, the player's arrow 13 and the target 14, so
  // the target lies over the arrow where they meet.
  picture->SetDepth(frameWidget->Depth() + 1);
  auto* minimap = frame->AddComponent<Minimap>();
  minimap->missionManager = &driver;
  minimap->map = picture;
  minimap->player = Marker(picture->GetGameObject(), "Player", "Arrow", {26, 16}, Color(0.1f, 0.35f, 0.9f),
                           picture->Depth() + 2);
  minimap->target = Marker(picture->GetGameObject(), "Target", "Circle", {14, 14}, Color(1.0f, 0.2f, 0.15f),
                           picture->Depth() + 3);
  // Hidden at first, since no job has a target yet.
  minimap->target->GetGameObject().SetActive(false);
}

/// The pause screen's map inside its frame: the streets round the player, the arrow, and the rim marks
/// of the nearest hospital and fire station.
void BuildPauseMap(const InterfaceBinder& b, NewAmbulanceMissionManager& driver) {
  GameObject* frame = b.OneObject("PauseMap.Container");
  const UIWidget* frameWidget = frame ? frame->GetComponent<UIWidget>() : nullptr;
  if (!frameWidget) return;
  auto* picture =
      frame->GetScene().CreateGameObject("Map", &frame->GetTransform())->AddComponent<UITexture>();
  // Same stacking as on the corner map: a frame at depth 10 gives the picture 11, the arrow 13 and
  // both rim marks 14.
  picture->SetDepth(frameWidget->Depth() + 1);
  auto* map = frame->AddComponent<PauseMap>();
  map->missionManager = &driver;
  map->map = picture;
  map->player = Marker(picture->GetGameObject(), "Player", "Arrow", {30, 18}, Color(0.1f, 0.35f, 0.9f),
                       picture->Depth() + 2);
  map->hospital = Marker(picture->GetGameObject(), "Hospital", "Circle", {18, 18}, Color(0.85f, 0.1f, 0.15f),
                         picture->Depth() + 3);
  map->station = Marker(picture->GetGameObject(), "FireStation", "Circle", {18, 18}, Color(0.95f, 0.5f, 0.1f),
                        picture->Depth() + 3);
  // The marks start hidden, while the player's arrow is visible from the start.
  map->hospital->GetGameObject().SetActive(false);
  map->station->GetGameObject().SetActive(false);
}

}  // namespace

// Run this once GameManager::Instance is set and its Player has a body. Otherwise the flame
// detector is skipped without a message, and the rest is built as usual.
GameObject* AssembleJobs(Scene& scene, const std::filesystem::path& contentDir, const WorldContent& content,
                         const FireEffects& fireLooks, const InterfaceBinder& binder, const Maps& maps,
                         const GameServices& services) {
  // The player on foot reports flames reaching them; the stretcher keeps its own distance from fires.
  if (const GameManager* game = GameManager::Instance)
    if (const PlayerHandler* player = game->Player.Get(); player && player->SelfRigidbody)
      player->SelfRigidbody->GetGameObject().AddComponent<FireCollisionDetector>();
  GameObject* root = scene.CreateGameObject("MissionController");
  // Switched off before the components are added, so that neither wakes while its references are
  // still being filled in below.
  root->SetActive(false);
  auto* driver = root->AddComponent<NewAmbulanceMissionManager>();
  auto* calls = root->AddComponent<MissionController>();
  calls->ambulanceMissionManager = driver;
  calls->failedTexts = ReadFailedTexts(contentDir);
  BindPrompt(binder, *calls, services);
  BindJobInterface(binder, *calls, *driver, services);
  BindPointers(binder, *calls);
  BuildMinimap(binder, *driver);
  BuildPauseMap(binder, *driver);
  BuildMapJobs(scene, contentDir, content, fireLooks, services, maps, *driver);
  // The way to the target on the streets, beside the compass.
  GameObject* way = scene.CreateGameObject("RouteLine", &root->GetTransform());
  auto* line = way->AddComponent<LineRenderer>();
  // Width and colour are the same at both ends, so the line looks even along its whole length; the
  // alpha of 0.65 lets the street show through.
  line->SetWidth(1.6f, 1.6f);
  line->SetColors(Color(0.25f, 0.75f, 1.0f, 0.65f), Color(0.25f, 0.75f, 1.0f, 0.65f));
  way->AddComponent<RouteLine>()->missionManager = driver;
  return root;
}

}  // namespace sv
