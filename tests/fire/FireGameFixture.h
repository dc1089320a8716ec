#pragma once
// The whole game built from the shipped content, headless: real physics, particles and Bullet
// vehicles, sounds mixed into memory, an in-memory preferences store that outlives a restart, and
// keys and pad buttons pressed through the scripted device. Frames of 0.02 s, one physics step each.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fire/FireGroupHandler.h"
#include "fire/FireHandler.h"
#include "fire/FireHose.h"
#include "fire/FireMissionManager.h"
#include "game/GameManager.h"
#include "persistence/SaveDataManager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/InputPollSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UIWidget.h"
#include "screens/IngameMessageManager.h"
#include "screens/ScreenManager.h"
#include "state/GameState.h"
#include "vehicles/VehicleManager.h"
#include "world/WorldBuilder.h"

namespace sv::test {

class FireGameFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 0.02f;

  /// With `draw`, the frames are drawn by the software renderer into a 640 x 360 picture.
  explicit FireGameFixture(bool draw = false) {
    Input::SetCurrent(&input);
    if (draw) {
      RenderDevice::Settings settings;
      settings.headless = true;
      settings.width = 640;
      settings.height = 360;
      device = RenderDevice::Create(settings);
    }
    Start();
  }
  ~FireGameFixture() override {
    scene.reset();
    Input::SetCurrent(nullptr);
  }

  /// A fresh game on the same preferences store (what a restart keeps).
  void Start() {
    scene.reset();
    Random::InitState(3);
    scene = std::make_unique<Scene>();
    scene->AddSystem<InputPollSystem>();
    if (device) scene->AddSystem<Renderer>(*device, *scene).SetPresentEnabled(false);
    auto built = BuildGame(*scene, DefaultContentDirectory(), GameServices{&mixer, &synth});
    ASSERT_TRUE(built.has_value());
    world = *built;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene->Frame(kDt);
  }
  /// From the menu into map `map`, then into the fire engine.
  void EnterInFireEngine(int map = 0) {
    Frames(2);
    GameManager::Instance->SetMap(map);
    GameManager::Instance->EnterGame();
    for (int i = 0; i < 300 && !ScreenManager::Instance->IsIngame(); ++i) Frames(1);
    ASSERT_TRUE(ScreenManager::Instance->IsIngame());
    vehicles().OnVehicleChanged(FireEngineId(), true);
    ASSERT_TRUE(FireMissionManager::IsFireEngineActive());
  }
  int FireEngineId() const {
    for (size_t i = 0; i < world.Vehicles->Vehicles.size(); ++i)
      if (world.Vehicles->Vehicles[i].BikeName == "Fire Engine") return static_cast<int>(i);
    return -1;
  }

  FireMissionManager& fire() const { return *FireMissionManager::Instance; }
  VehicleManager& vehicles() const { return *world.Vehicles; }
  GameState& state() const { return GameState::For(*scene); }
  Transform& truck() const { return vehicles().GetActiveVehicle().Container->GetTransform(); }
  FireHose& hose() const { return *vehicles().GetActiveVehicle().Container->GetComponent<FireHose>(); }
  FireGroupHandler& called() const { return *fire().FireGroups.at(static_cast<size_t>(fire().LastPromptedMissionId)); }
  /// The toast asked for last: the one waiting behind the others, or the one showing.
  std::string LastToast() const {
    const IngameMessageManager& toasts = *IngameMessageManager::Instance;
    return toasts.QueuedMessages().empty() ? toasts.MessageLabel->Text() : toasts.QueuedMessages().back().Message;
  }
  const AnalyticsStore& progress() const { return SaveDataManager::Instance->PlayerAnalytics; }

  /// Frames until `done` holds, at most `limit`; the frames it took.
  template <class F>
  int FramesUntil(F done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return i;
      Frames(1);
    }
    return done() ? limit : -1;
  }
  void TapKey(KeyCode key) {
    input.PressKey(key);
    Frames(1);
    input.ReleaseKey(key);
    Frames(1);
  }
  /// A press and release on the widget at `path` below the interface root ("Ingame/SafeArea/...").
  void Click(const std::string& path) {
    Transform* t = world.Root->GetGameObject().GetTransform().Find(path);
    ASSERT_NE(t, nullptr) << path;
    ASSERT_TRUE(t->GetGameObject().ActiveInHierarchy()) << path;
    const Vector2 at = t->GetGameObject().GetComponent<UIWidget>()->ScreenRect().Center();
    input.TouchDown(7, at);
    Frames(1);
    input.TouchUp(7, at);
    Frames(1);
  }
  /// A call shown and accepted.
  void CallAndAccept() {
    fire().PromptMission();
    ASSERT_TRUE(fire().IsMissionPrompted);
    fire().AcceptMission();
    ASSERT_TRUE(fire().IsInMission);
  }

  std::unique_ptr<PrefsStore> prefs = PrefsStore::InMemory();
  PrefsStore::ScopedCurrent usePrefs{*prefs};
  ScriptedInput input;
  std::unique_ptr<RenderDevice> device;
  AudioDevice audio{[] {
    AudioDeviceSettings s;
    s.Headless = true;
    s.SampleRate = 8000;
    return s;
  }()};
  AudioMixer mixer;
  SoundSynth synth;
  std::unique_ptr<Scene> scene;
  GameWorld world;
};

}  // namespace sv::test
