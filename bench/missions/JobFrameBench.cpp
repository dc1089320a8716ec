// A whole frame of the running game with an ambulance job under way (the driver's steps, the call
// cycle's clock, the compass and the way drawn to the scene), headless: game logic and physics, nothing
// drawn. And the way along Wrenfield's streets worked out once, as the route line does when the player
// strays.

#include <benchmark/benchmark.h>

#include <memory>

#include "game/ButtonHandler.h"
#include "maps/MapAtlas.h"
#include "missions/MissionController.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "missions/RoadRouter.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/InputPollSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PrefsStore.h"
#include "screens/ScreenManager.h"
#include "world/WorldBuilder.h"

namespace sv {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct GameWithAJob {
  std::unique_ptr<PrefsStore> prefs = PrefsStore::InMemory();
  PrefsStore::ScopedCurrent usePrefs{*prefs};
  ScriptedInput input;
  AudioDevice audio{[] {
    AudioDeviceSettings s;
    s.Headless = true;
    return s;
  }()};
  AudioMixer mixer;
  SoundSynth synth;
  Scene scene;

  GameWithAJob() {
    Log::SetStderrEnabled(false);
    Input::SetCurrent(&input);
    scene.AddSystem<InputPollSystem>();
    scene.AddSystem<AudioSystem>(audio);
    if (!BuildGame(scene, DefaultContentDirectory(), GameServices{&mixer, &synth})) return;
    for (int i = 0; i < 3; ++i) scene.Frame(kFrame);
    // The menu's map button, as the player presses it: the first job starts at once.
    for (ButtonHandler* button : scene.FindObjectsOfType<ButtonHandler>())
      if (button->ButtonActionType == ButtonHandler::ButtonType::StartGameMap1) button->OnControllerSelect();
    for (int i = 0; i < 200 && !ScreenManager::Instance->IsIngame(); ++i) scene.Frame(kFrame);
    // Driving in circles round the spawn junction, off the way to the scene now and then.
    input.PressKey(KeyCode::W);
    input.PressKey(KeyCode::D);
    for (int i = 0; i < 60; ++i) scene.Frame(kFrame);
  }
  ~GameWithAJob() {
    Input::SetCurrent(nullptr);
    Log::SetStderrEnabled(true);
  }
  bool Ready() const {
    return ScreenManager::Instance && ScreenManager::Instance->IsIngame() && MissionController::Instance &&
           MissionController::Instance->InMission();
  }
};

void BM_GameFrameWithAJob(benchmark::State& state) {
  GameWithAJob game;
  if (!game.Ready()) {
    state.SkipWithError("no job runs in the city");
    return;
  }
  for (auto _ : state) game.scene.Frame(kFrame);
  if (!game.Ready()) state.SkipWithError("the job ended during the measurement");
}
BENCHMARK(BM_GameFrameWithAJob)->Unit(benchmark::kMicrosecond);

void BM_WayAcrossWrenfield(benchmark::State& state) {
  GameWithAJob game;
  const MapData* map = MapAtlas::For(game.scene).Map(0);
  if (!map) {
    state.SkipWithError("no map");
    return;
  }
  const RoadRouter router(map->Roads);
  // From the spawn to the far corner's sites.
  const Vector3 from{0.0f, 0.0f, 0.0f}, to{1755.0f, 0.0f, 1711.0f};
  for (auto _ : state) benchmark::DoNotOptimize(router.Route(from, to));
}
BENCHMARK(BM_WayAcrossWrenfield)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sv
