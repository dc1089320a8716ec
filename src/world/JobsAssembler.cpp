#include "world/JobsAssembler.h"

#include <optional>
#include <string>

#include "game/ControllerPrompt.h"
#include "maps/MapAtlas.h"
#include "medical/HeartRateMonitor.h"
#include "medical/HeartRateMonitorPanel.h"
#include "missions/MapJobsFile.h"
#include "missions/MissionController.h"
#include "missions/MissionSet.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "missions/Pointer.h"
#include "people/PeopleLibrary.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/TweenScale.h"
#include "platform/ui/UILabel.h"
#include "vehicles/CollisionDetector.h"
#include "vehicles/VehicleManager.h"
#include "world/GameWorld.h"
#include "world/InterfaceBinder.h"
#include "world/JobScene.h"
#include "world/SceneAssembler.h"
#include "world/WorldContent.h"

namespace sv {
namespace {

constexpr const char* JobsSettingsFile = "jobs/jobs.json";

/// The failure messages of the call cycle, from the jobs' settings file; none when it cannot be read.
std::vector<std::string> ReadFailedTexts(const std::filesystem::path& contentDir) {
  std::vector<std::string> texts;
  const std::string error = ReadNamedContent(contentDir, JobsSettingsFile, [&](const ContentValue& root) {
    root.OnlyKeys({"version", "failedTexts"});
    root["version"].Int(1, 1);
    for (const ContentValue& text : root["failedTexts"].Items(1, 64)) texts.push_back(text.String());
  });
  if (!error.empty()) {
    Log::Error("missions: " + error + "; a lost job shows no reason");
    texts.clear();
  }
  return texts;
}

/// Each map's job sets, as objects under the map's root, their jobs bound to the map's scene.
void BuildMapJobs(Scene& scene, const std::filesystem::path& contentDir, const WorldContent& content,
                  const Maps& maps, NewAmbulanceMissionManager& driver) {
  const PeopleLibraryLoad people = PeopleLibrary::Load(contentDir);
  const MapAtlas& atlas = MapAtlas::For(scene);
  for (size_t i = 0; i < content.maps.size() && i < maps.Roots.size(); ++i) {
    const MapJobsLoad load = LoadMapJobs(contentDir / "jobs" / content.maps[i].name);
    GameObject* jobs = scene.CreateGameObject("Jobs", &maps.Roots[i]->GetTransform());
    NewAmbulanceMissionManager::MapJobs map;
    const MapData* data = atlas.Map(static_cast<int>(i));
    std::optional<JobScene> places;
    if (data) places.emplace(scene, *jobs, data->Places, people.Library ? &*people.Library : nullptr);
    for (const MapJobSet& loaded : load.Sets) {
      auto* set =
          scene.CreateGameObject("JobSet " + loaded.Name, &jobs->GetTransform())->AddComponent<MissionSet>();
      set->setName = loaded.Name;
      for (const std::shared_ptr<AmbulanceMission>& job : loaded.Jobs) {
        if (places) places->Bind(*job);
        set->missionTemplates.push_back(job);
      }
      set->missionMutations = set->missionTemplates;  // this build authors no variants: each job is its own
      map.sets.emplace_back(set);
    }
    if (places) map.hospitals = places->Hospitals();
    driver.maps.push_back(std::move(map));
  }
}

/// The hint arrows: each points down at the button it sits over and bobs; its name is what the steps ask
/// for ("pointer-use" shows for "use").
void BindPointers(const InterfaceBinder& b, MissionController& calls) {
  for (const Ref<GameObject>& object : b.All("MissionController._pointerObjects")) {
    object->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, -90.0f});
    auto* pointer = object->AddComponent<Pointer>();
    calls._pointerObjects.push_back({object->Name(), pointer});
  }
}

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
  if (GameObject* panel = calls.MissionTimeContainer.Get(); panel && services.Synth) {
    const HeartRateMonitorPanel monitor =
        HeartRateMonitorPanel::Build(*panel, *services.Synth, services.Mixer);
    calls.heartRateMonitorMainObj = monitor.container;
    calls.missionHeartRateMonitor = monitor.monitor;
    calls.missionHeartRateBpmLabel = monitor.bpmLabel;
    calls.missionHeartRateAlarm = monitor.alarm;
  }

  driver.MissionBriefLabel = b.One<UILabel>("NewAmbulanceMissionManager.MissionBriefLabel");
  driver.DistanceLabel = b.One<UILabel>("NewAmbulanceMissionManager.DistanceLabel");
  driver.PeopleSavedContainer = b.OneObject("NewAmbulanceMissionManager.PeopleSavedContainer");
  driver.PeopleSavedLabel = b.One<UILabel>("NewAmbulanceMissionManager.PeopleSavedLabel");
  driver.interiorLocked = b.All("NewAmbulanceMissionManager.interiorLocked");
  if (GameObject* compass = b.OneObject("NewAmbulanceMissionManager.MissionCompass")) {
    driver.MissionCompass = &compass->GetTransform();
    // The arrow picture points along +x; turned a quarter it points up, at a target straight ahead.
    for (int i = 0; i < compass->GetTransform().ChildCount(); ++i)
      compass->GetTransform().GetChild(i)->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  }
  // A job's brief pops in from a little larger, so the eye goes to it.
  if (GameObject* brief = calls.MissionBriefContainer.Get()) {
    auto* pop = brief->AddComponent<TweenScale>();
    pop->from = Vector3{1.15f, 1.15f, 1.0f};
    pop->to = Vector3::one();
    pop->SetDuration(0.35f);
    pop->SetMethod(UITweener::Method::EaseOut);
    driver.MissionBriefTween = pop;
  }
}

}  // namespace

GameObject* AssembleJobs(Scene& scene, const std::filesystem::path& contentDir, const WorldContent& content,
                         const InterfaceBinder& binder, const Maps& maps, const GameServices& services,
                         const GameWorld& world) {
  if (world.Vehicles)
    for (VehicleData& vehicle : world.Vehicles->Vehicles)
      if (GameObject* body = vehicle.Container.Get(); body && !body->GetComponent<CollisionDetector>())
        body->AddComponent<CollisionDetector>();
  GameObject* root = scene.CreateGameObject("MissionController");
  root->SetActive(false);
  auto* driver = root->AddComponent<NewAmbulanceMissionManager>();
  auto* calls = root->AddComponent<MissionController>();
  calls->ambulanceMissionManager = driver;
  calls->failedTexts = ReadFailedTexts(contentDir);
  BindPrompt(binder, *calls, services);
  BindJobInterface(binder, *calls, *driver, services);
  BindPointers(binder, *calls);
  BuildMapJobs(scene, contentDir, content, maps, *driver);
  return root;
}

}  // namespace sv
