// A whole frame of the running game during a fire job: the fire engine stands on Wellington Way with
// its monitor spraying the burning location (three fires, relit whenever the water puts one out, the
// tank kept full), the job's countdown, arrow and briefs running, the city round it. First the game
// logic and physics alone (headless, nothing drawn), then drawn by the software renderer.

#include <benchmark/benchmark.h>

#include <memory>

#include "BenchGame.h"
#include "fire/FireGroupHandler.h"
#include "fire/FireHandler.h"
#include "fire/FireHose.h"
#include "fire/FireMissionManager.h"
#include "fire/WaterParticleCollisionHandler.h"
#include "game/GameManager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/InputPollSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "screens/ScreenManager.h"
#include "vehicles/VehicleManager.h"
#include "world/WorldBuilder.h"

namespace sv {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kLocation = "fire/Wellington Way";
// On the street in front of the burning building, facing north along it.
const Vector3 kParked{0.0f, 0.6f, 884.0f};

struct FireJobGame : BenchGameBase {
  Scene scene;
  FireHose* hose = nullptr;
  FireGroupHandler* location = nullptr;
  long relit = 0;

  explicit FireJobGame(bool draw) {
    if (!Build(scene, draw)) return;
    for (int i = 0; i < 3; ++i) scene.Frame(kFrame);
    GameManager::Instance->SetMap(0);
    GameManager::Instance->EnterGame();
    for (int i = 0; i < 200 && !ScreenManager::Instance->IsIngame(); ++i) scene.Frame(kFrame);
    VehicleManager& vehicles = *VehicleManager::Instance;
    for (size_t i = 0; i < vehicles.Vehicles.size(); ++i)
      if (vehicles.Vehicles[i].BikeName == "Fire Engine") vehicles.OnVehicleChanged(static_cast<int>(i), true);
    Transform& truck = vehicles.GetActiveVehicle().Container->GetTransform();
    hose = vehicles.GetActiveVehicle().Container->GetComponent<FireHose>();
    FireMissionManager& fire = *FireMissionManager::Instance;
    for (int i = 0; i < 100 && !location; ++i) {
      fire.PromptMission();
      FireGroupHandler* called = fire.FireGroups[static_cast<size_t>(fire.LastPromptedMissionId)].Get();
      if (called->GetGameObject().Name() == kLocation) location = called;
      else fire.DeclineMission();
    }
    if (!location || !hose) return;
    fire.AcceptMission();
    truck.SetPositionAndRotation(kParked, Quaternion::Identity());
    for (int i = 0; i < 60; ++i) scene.Frame(kFrame);
    // Aimed at the middle fire, a low arc from the roof.
    hose->AimFor(location->MedianPosition + Vector3(0.0f, 1.0f, 0.0f), hose->AimYaw, hose->AimPitch);
    hose->SetWaterOn(true);
    for (int i = 0; i < 120; ++i) Step();
  }
  bool Ready() const { return location && hose && hose->IsSpraying() && FireMissionManager::Instance->IsInMission; }

  /// One frame of the job that never ends: the fires lit again and the tank topped up.
  void Step() {
    scene.Frame(kFrame);
    for (const Ref<FireHandler>& f : location->Fires)
      if (f->IsFireExtinguished) f->ResetFire(), ++relit;
    hose->Water = hose->Capacity();
    FireMissionManager::Instance->TimeInMission = 0.0f;
  }
};

void Report(benchmark::State& state, const FireJobGame& game) {
  state.counters["hose_live"] = game.hose->Stream->MainParticleSystem->ParticleCount();
  state.counters["fires_put_out"] = static_cast<double>(game.relit);
}

void BM_FireJobFrameLogicAndPhysics(benchmark::State& state) {
  FireJobGame game(false);
  if (!game.Ready()) {
    state.SkipWithError("the fire job did not start");
    return;
  }
  for (auto _ : state) game.Step();
  Report(state, game);
}
BENCHMARK(BM_FireJobFrameLogicAndPhysics)->Unit(benchmark::kMicrosecond);

void BM_FireJobFrameDrawnBySoftwareRenderer(benchmark::State& state) {
  FireJobGame game(true);
  if (!game.device || !game.Ready()) {
    state.SkipWithError("no headless rendering context, or the fire job did not start");
    return;
  }
  for (auto _ : state) game.Step();
  Report(state, game);
  const Renderer::Stats& stats = game.scene.GetSystem<Renderer>()->LastFrameStats();
  state.counters["drawCalls"] = stats.drawCalls;
}
BENCHMARK(BM_FireJobFrameDrawnBySoftwareRenderer)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace sv
