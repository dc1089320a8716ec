// A whole frame of the running game with an ambulance job under way (the driver's steps, the call
// cycle's clock, the compass and the way drawn to the scene), headless: game logic and physics, nothing
// drawn; and one on foot at a burning scene, its flames tested against the player. And the way along
// Wrenfield's streets worked out once, as the route line does when the player strays.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game/ButtonHandler.h"
#include "game/GameManager.h"
#include "maps/MapAtlas.h"
#include "missions/AmbulanceDestinationComponent.h"
#include "missions/MissionController.h"
#include "missions/MissionSet.h"
#include "missions/MissionTrigger.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "missions/RoadRouter.h"
#include "missions/StretcherObstacles.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/InputPollSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PrefsStore.h"
#include "player/PlayerHandler.h"
#include "screens/ScreenManager.h"
#include "vehicles/VehicleManager.h"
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

  /// With `job` (one of the first map's) as the first job, else the one the sets give.
  explicit GameWithAJob(const std::string& job = {}) {
    Log::SetStderrEnabled(false);
    Input::SetCurrent(&input);
    scene.AddSystem<InputPollSystem>();
    scene.AddSystem<AudioSystem>(audio);
    if (!BuildGame(scene, DefaultContentDirectory(), GameServices{&mixer, &synth})) return;
    for (int i = 0; i < 3; ++i) scene.Frame(kFrame);
    if (!job.empty()) Choose(job);
    // The menu's map button, as the player presses it: the first job starts at once.
    for (ButtonHandler* button : scene.FindObjectsOfType<ButtonHandler>())
      if (button->ButtonActionType == ButtonHandler::ButtonType::StartGameMap1) button->OnControllerSelect();
    for (int i = 0; i < 200 && !ScreenManager::Instance->IsIngame(); ++i) scene.Frame(kFrame);
    if (!job.empty()) return;
    // Driving in circles round the spawn junction, off the way to the scene now and then.
    input.PressKey(KeyCode::W);
    input.PressKey(KeyCode::D);
    for (int i = 0; i < 60; ++i) scene.Frame(kFrame);
  }
  void Choose(const std::string& job) {
    NewAmbulanceMissionManager* jobs =
        MissionController::Instance ? MissionController::Instance->ambulanceMissionManager.Get() : nullptr;
    if (!jobs || jobs->maps.empty()) return;
    for (const Ref<MissionSet>& set : jobs->maps[0].sets)
      for (const auto& candidate : set->missionTemplates)
        if (candidate->name == job) {
          MissionSet* only = scene.CreateGameObject("Chosen job")->AddComponent<MissionSet>();
          only->missionTemplates = {candidate};
          only->missionMutations = {candidate};
          jobs->debugSet = only;
          jobs->debugIndex = 0;
          jobs->useDebugSet = true;
        }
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

void BM_GameFrameOnFootByAJobsFires(benchmark::State& state) {
  GameWithAJob game("fire-raffles-road-burns");
  NewAmbulanceMissionManager* jobs =
      game.Ready() ? MissionController::Instance->ambulanceMissionManager.Get() : nullptr;
  auto* drive = jobs ? dynamic_cast<AmbulanceDestinationComponent*>(jobs->ActiveComponent()) : nullptr;
  const auto* keepAway = jobs ? dynamic_cast<const StretcherObstacles*>(
                                    jobs->ActiveMission()->FindComponent("StretcherObstacles"))
                              : nullptr;
  if (!drive || !drive->destination || !keepAway || keepAway->obstacles.empty() ||
      !GameManager::Instance->Player) {
    state.SkipWithError("no fire victim's job on the first map");
    return;
  }
  // Out of the ambulance at the scene, standing 4 m from a fire: its flames queried against the player.
  VehicleManager::Instance->GetActiveVehicle().SelfRigidbody->MovePosition(
      drive->destination->GetTransform().Position() + Vector3::up() * 0.5f);
  for (int i = 0; i < 30; ++i) game.scene.Frame(kFrame);
  GameManager::Instance->SetVehicleMode(false);
  const Vector3 fire = keepAway->obstacles.front().obstacle->Position();
  GameManager::Instance->Player->SetSpawnPosition(fire + Vector3{4.0f, 1.6f, 0.0f}, Vector3::left());
  for (int i = 0; i < 60; ++i) game.scene.Frame(kFrame);
  for (auto _ : state) game.scene.Frame(kFrame);
  if (!game.Ready()) state.SkipWithError("the job ended during the measurement");
}
BENCHMARK(BM_GameFrameOnFootByAJobsFires)->Unit(benchmark::kMicrosecond);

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
