#pragma once
// The whole game built from the shipped content for the job tests: a run on a preferences store that
// outlives it (a restart builds another on the same), with the real buttons, sounds mixed into memory
// and scripted input.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/ButtonHandler.h"
#include "missions/MissionController.h"
#include "missions/MissionSet.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PrefsStore.h"
#include "screens/MessagePopupManager.h"
#include "screens/ScreenManager.h"
#include "world/WorldBuilder.h"

namespace sv::test {

using BT = ButtonHandler::ButtonType;
inline constexpr float Dt = 0.02f;

class JobsInputPoll : public SceneSystem {
 public:
  void OnInputPoll() override { Input::Current().BeginFrame(Time::UnscaledDeltaTime()); }
};

/// One run of the game on a preferences store that outlives it (a restart builds another on the same).
struct Game {
  std::unique_ptr<Scene> scene = std::make_unique<Scene>();
  GameWorld world;

  Game(AudioMixer& mixer, SoundSynth& synth) {
    scene->AddSystem<JobsInputPoll>();
    auto built = BuildGame(*scene, DefaultContentDirectory(), GameServices{&mixer, &synth});
    EXPECT_TRUE(built.has_value());
    if (built) world = *built;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene->Frame(Dt);
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / Dt + 0.5f)); }
  /// Presses the first button of that action, as a tap or the controller's select would.
  bool Press(BT action) {
    for (ButtonHandler* button : scene->FindObjectsOfType<ButtonHandler>(true))
      if (button->ButtonActionType == action) {
        button->OnControllerSelect();
        return true;
      }
    return false;
  }
  /// The menu's first map button, then frames until the HUD is up.
  void EnterFirstMap() {
    Frames(3);
    ASSERT_TRUE(Press(BT::StartGameMap1));
    for (int i = 0; i < 300 && !ScreenManager::Instance->IsScreenTopmost(ScreenManager::ScreenType::Ingame);
         ++i)
      Frames(1);
  }
  /// The developer's override: the job of that name (on the first map) comes next, every time.
  void UseJob(const std::string& name) {
    for (const Ref<MissionSet>& set : jobs().maps[0].sets)
      for (const auto& job : set->missionMutations)
        if (job->name == name) {
          MissionSet* debug = scene->CreateGameObject("Debug jobs")->AddComponent<MissionSet>();
          debug->missionTemplates = {job};
          debug->missionMutations = {job};
          jobs().debugSet = debug;
          jobs().useDebugSet = true;
          jobs().debugIndex = 0;
          return;
        }
    ADD_FAILURE() << "no job " << name;
  }
  MissionController& calls() const { return *MissionController::Instance; }
  NewAmbulanceMissionManager& jobs() const { return *calls().ambulanceMissionManager; }
  bool PromptShown() const { return calls().MissionPromptContainer->ActiveSelf(); }
  /// Seconds until the call prompt shows, up to `limit`.
  float SecondsUntilPrompt(float limit) {
    float waited = 0.0f;
    for (; !PromptShown() && waited < limit; waited += Dt) Frames(1);
    return waited;
  }
  /// Lets the clock run out and answers the dialog with "Ok".
  void LoseByTimeOut() {
    calls()._missionDecreaseSeconds = 10000.0f;
    Seconds(1.1f);
    ASSERT_TRUE(MessagePopupManager::Instance->IsOpen());
    MessagePopupManager::Instance->OnNoClick();
  }
};

class JobsInGame : public ::testing::Test {
 protected:
  JobsInGame() { Input::SetCurrent(&device); }
  ~JobsInGame() override { Input::SetCurrent(nullptr); }

  std::unique_ptr<PrefsStore> prefs = PrefsStore::InMemory();
  PrefsStore::ScopedCurrent usePrefs{*prefs};
  ScriptedInput device;
  AudioDevice audio{[] {
    AudioDeviceSettings s;
    s.Headless = true;
    s.SampleRate = 8000;
    return s;
  }()};
  AudioMixer mixer;
  SoundSynth synth;
};

}  // namespace sv::test
