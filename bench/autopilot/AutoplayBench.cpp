// Headless autoplay speed: simulated seconds of the whole game, played by the autopilot from the menu
// through its jobs, per second of wall time; without drawing (as --headless runs) and drawn by the
// headless renderer (as a --screenshot run or a window would).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "BenchGame.h"
#include "autopilot/Autopilot.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/InputPollSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "world/WorldBuilder.h"

namespace sv {
namespace {

constexpr float kFrame = 0.02f;

struct AutoplayGame : BenchGameBase {
  Scene scene;
  Autopilot pilot{input};
  bool built = false;

  explicit AutoplayGame(bool draw) {
    Random::InitState(1);
    built = Build(scene, draw);
  }
  void Second() {
    for (int i = 0; i < 50; ++i) {
      pilot.Think(scene, kFrame);
      scene.Frame(kFrame);
    }
  }
};

// One iteration is one simulated second (50 frames); the counter is its rate against the wall clock.
void Run(benchmark::State& state, bool draw) {
  AutoplayGame game(draw);
  if (!game.built || (draw && !game.device)) {
    state.SkipWithError("the game could not be built (or no headless GL context)");
    return;
  }
  for (int i = 0; i < 5; ++i) game.Second();  // into the city and onto the first job
  double simulated = 0.0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    game.Second();
    simulated += 1.0;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["sim_s_per_wall_s"] = simulated / wall;
  state.counters["jobs_played"] = game.pilot.GetSummary().played;
}

void BM_AutoplayHeadless(benchmark::State& state) { Run(state, false); }
void BM_AutoplayDrawn(benchmark::State& state) { Run(state, true); }

BENCHMARK(BM_AutoplayHeadless)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300)->Repetitions(3);
BENCHMARK(BM_AutoplayDrawn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30)->Repetitions(3);

}  // namespace
}  // namespace sv
