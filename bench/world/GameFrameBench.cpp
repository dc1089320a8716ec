// A whole frame of the running game in the city, driving the ambulance: first the game logic and
// physics alone (headless, nothing drawn), then with the city and the HUD drawn by the software renderer.

#include <benchmark/benchmark.h>

#include <memory>

#include "BenchGame.h"
#include "game/GameManager.h"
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
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "screens/ScreenManager.h"
#include "traffic/TrafficLaneManagerRuntime.h"
#include "world/WorldBuilder.h"

namespace sv {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct RunningGame : BenchGameBase {
  Scene scene;

  explicit RunningGame(bool draw) {
    if (!Build(scene, draw)) return;
    for (int i = 0; i < 3; ++i) scene.Frame(kFrame);
    GameManager::Instance->SetMap(0);
    GameManager::Instance->EnterGame();
    for (int i = 0; i < 200 && !ScreenManager::Instance->IsIngame(); ++i) scene.Frame(kFrame);
    // Drive in circles round the spawn junction, so a long measurement stays in town.
    input.PressKey(KeyCode::W);
    input.PressKey(KeyCode::D);
    for (int i = 0; i < 60; ++i) scene.Frame(kFrame);
  }
  bool Ready() const { return ScreenManager::Instance && ScreenManager::Instance->IsIngame(); }
};

void BM_GameFrameLogicAndPhysics(benchmark::State& state) {
  RunningGame game(false);
  if (!game.Ready()) {
    state.SkipWithError("the game did not reach the city");
    return;
  }
  for (auto _ : state) game.scene.Frame(kFrame);
}
BENCHMARK(BM_GameFrameLogicAndPhysics)->Unit(benchmark::kMicrosecond);

/// The same frame once the traffic's pool has been recycled round the circling ambulance and the people
/// walk about it: the cars near enough to be in the detailed modes are counted.
void BM_GameFrameWithTrafficRound(benchmark::State& state) {
  RunningGame game(false);
  TrafficLaneManagerRuntime* traffic = TrafficLaneManagerRuntime::instance;
  if (!game.Ready() || !traffic) {
    state.SkipWithError("the game did not reach the city");
    return;
  }
  for (int i = 0; i < 60 * 25; ++i) game.scene.Frame(kFrame);  // past two recycling passes
  for (auto _ : state) game.scene.Frame(kFrame);
  state.counters["cars"] = traffic->vehicleObjectsCount;
  state.counters["modes0-1"] = traffic->calcMode0Count + traffic->calcMode1Count;
  state.counters["modes0-3"] = traffic->calcMode0Count + traffic->calcMode1Count + traffic->calcMode2Count +
                               traffic->calcMode3Count;
}
BENCHMARK(BM_GameFrameWithTrafficRound)->Unit(benchmark::kMicrosecond);

void BM_GameFrameDrawnBySoftwareRenderer(benchmark::State& state) {
  RunningGame game(true);
  if (!game.device || !game.Ready()) {
    state.SkipWithError("no headless rendering context, or the game did not reach the city");
    return;
  }
  for (auto _ : state) game.scene.Frame(kFrame);
  const Renderer::Stats& stats = game.scene.GetSystem<Renderer>()->LastFrameStats();
  state.counters["meshes"] = stats.meshesDrawn;
  state.counters["widgets"] = stats.widgetsDrawn;
  state.counters["drawCalls"] = stats.drawCalls;
}
BENCHMARK(BM_GameFrameDrawnBySoftwareRenderer)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace sv
