#pragma once
// A headless scene for the jobs: the job driver and the mission controller on their own objects, job
// sets built in code from the real component classes, zones whose `triggered` flag a test sets the way
// a body entering would, and the real heart-rate monitor panel on the OpenAL loopback device.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "medical/HeartRateMonitor.h"
#include "medical/HeartRateMonitorPanel.h"
#include "missions/AmbulanceMission.h"
#include "missions/FPSDestinationComponent.h"
#include "missions/InjuredInfo.h"
#include "missions/LoadMission.h"
#include "missions/MissionController.h"
#include "missions/MissionInfo.h"
#include "missions/MissionSet.h"
#include "missions/MissionTrigger.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "missions/PopPersistantCondition.h"
#include "persistence/SaveDataManager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIRoot.h"
#include "screens/IngameMessageManager.h"
#include "screens/MessagePopupManager.h"

namespace sv::test {

/// Builds a job step by step; `Info` comes first, as in every job file.
class JobBuilder {
 public:
  explicit JobBuilder(std::string name, float duration = 150.0f, int peopleToSave = 1) {
    mission->name = std::move(name);
    mission->description = "Call for " + mission->name;
    auto info = std::make_unique<MissionInfo>();
    info->duration = duration;
    info->peopleToSave = peopleToSave;
    mission->missionComponents.push_back(std::move(info));
  }
  template <class T>
  T& Add() {
    mission->missionComponents.push_back(std::make_unique<T>());
    return static_cast<T&>(*mission->missionComponents.back());
  }
  /// A walk to `zone`, optionally leaving the stay-in-zone condition.
  FPSDestinationComponent& Walk(MissionTrigger* zone, bool stay = false) {
    auto& walk = Add<FPSDestinationComponent>();
    walk.setDestination.Target = zone;
    walk.addPersistantCondition = stay;
    return walk;
  }
  JobBuilder& Name(std::string name, int index) {
    static_cast<MissionInfo&>(*mission->missionComponents[0])
        .componentReferences.push_back({std::move(name), index});
    return *this;
  }
  std::shared_ptr<AmbulanceMission> Build() { return mission; }

 private:
  std::shared_ptr<AmbulanceMission> mission = std::make_shared<AmbulanceMission>();
};

inline AudioDeviceSettings HeadlessAudio() {
  AudioDeviceSettings settings;
  settings.Headless = true;
  return settings;
}

struct MissionTestScene {
  // A binary fraction, so waits of whole seconds end on a frame exactly.
  static constexpr float Dt = 0.125f;

  std::unique_ptr<PrefsStore> prefs = PrefsStore::InMemory();
  PrefsStore::ScopedCurrent usePrefs{*prefs};
  AudioDevice device{HeadlessAudio()};
  AudioMixer mixer{"Main"};
  SoundSynth synth;
  Scene scene;
  GameObject* uiObject = scene.CreateGameObject("UIRoot");
  UIRoot* ui = uiObject->AddComponent<UIRoot>();
  SaveDataManager* save = scene.CreateGameObject("SaveData")->AddComponent<SaveDataManager>();
  GameObject* screens = scene.CreateGameObject("Screens");
  MessagePopupManager* popups = screens->AddComponent<MessagePopupManager>();
  IngameMessageManager* toasts = screens->AddComponent<IngameMessageManager>();
  NewAmbulanceMissionManager* manager =
      scene.CreateGameObject("Jobs")->AddComponent<NewAmbulanceMissionManager>();
  MissionController* controller =
      scene.CreateGameObject("MissionController")->AddComponent<MissionController>();
  HeartRateMonitorPanel monitor = HeartRateMonitorPanel::Build(*uiObject, synth, &mixer);
  GameObject* prompt = scene.CreateGameObject("Prompt", &uiObject->GetTransform());
  UILabel* promptLabel =
      scene.CreateGameObject("PromptLabel", &prompt->GetTransform())->AddComponent<UILabel>();
  UILabel* briefLabel = scene.CreateGameObject("Brief", &uiObject->GetTransform())->AddComponent<UILabel>();

  MissionTestScene() {
    scene.AddSystem<AudioSystem>(device);
    GameObject* dialog = scene.CreateGameObject("Dialog", &uiObject->GetTransform());
    popups->Container = dialog;
    popups->TitleLabel = Label("Title", dialog);
    popups->BodyLabel = Label("Body", dialog);
    popups->YesLabel = Label("Yes", dialog);
    popups->NoLabel = Label("No", dialog);
    popups->YesContainer = &popups->YesLabel->GetGameObject();
    popups->NoContainer = &popups->NoLabel->GetGameObject();
    popups->OkLabel = Label("Ok", dialog);
    popups->OkContainer = &popups->OkLabel->GetGameObject();
    dialog->SetActive(false);
    toasts->MessageContainer =
        scene.CreateGameObject("Toast", &uiObject->GetTransform())->AddComponent<UIPanel>();
    toasts->MessageLabel = Label("ToastLabel", &toasts->MessageContainer->GetGameObject());
    controller->ambulanceMissionManager = manager;
    controller->MissionPromptContainer = prompt;
    controller->MissionPromptLabel = promptLabel;
    controller->MissionPromptAudioSource = prompt->AddComponent<AudioSourceComponent>();
    controller->heartRateMonitorMainObj = monitor.container;
    controller->missionHeartRateMonitor = monitor.monitor;
    controller->missionHeartRateBpmLabel = monitor.bpmLabel;
    controller->missionHeartRateAlarm = monitor.alarm;
    controller->failedTexts = {"The patient did not make it."};
    manager->MissionBriefLabel = briefLabel;
    prompt->SetActive(false);
  }

  UILabel* Label(const std::string& name, GameObject* parent) {
    return scene.CreateGameObject(name, &parent->GetTransform())->AddComponent<UILabel>();
  }
  /// Every toast shown or waiting, oldest first.
  std::vector<std::string> Toasts() const {
    std::vector<std::string> all;
    if (toasts->IsShowingMessage()) all.push_back(toasts->MessageLabel->Text());
    for (const auto& queued : toasts->QueuedMessages()) all.push_back(queued.Message);
    return all;
  }
  bool Toasted(std::string_view text) const {
    for (const std::string& t : Toasts())
      if (t == text) return true;
    return false;
  }

  /// A set holding `jobs`, each its own variant, registered with the driver.
  MissionSet* AddSet(const std::string& name, std::vector<std::shared_ptr<AmbulanceMission>> jobs) {
    MissionSet* set = scene.CreateGameObject("Set " + name)->AddComponent<MissionSet>();
    set->setName = name;
    for (auto& job : jobs) {
      set->missionTemplates.push_back(job);
      set->missionMutations.push_back(job);
    }
    manager->missionSets.emplace_back(set);
    return set;
  }
  /// A zone at `position` with a marker, waiting for nothing until a step gives it a body.
  MissionTrigger* Zone(const std::string& name, Vector3 position = {}) {
    GameObject* go = scene.CreateGameObject(name);
    go->GetTransform().SetPosition(position);
    go->AddComponent<MeshRenderer>()->SetEnabled(false);
    return go->AddComponent<MissionTrigger>();
  }
  static bool MarkerShown(const MissionTrigger* zone) { return zone->meshRenderer->Enabled(); }

  void Frames(int count, float dt = Dt) {
    for (int i = 0; i < count; ++i) scene.Frame(dt);
  }
  /// Runs whole frames for `seconds` of game time.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / Dt + 0.5f)); }
};

}  // namespace sv::test
