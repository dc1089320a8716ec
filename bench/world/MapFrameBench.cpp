// The drawn frame of the running game (software renderer, 1280x720, the HUD on) standing at Wrenfield's
// spawn point behind the ambulance, in the whole map and in the map cut down to the 256 m round the
// spawn junction: the whole map should cost little more, since only what is in view and short of the
// fog is drawn. Also the start-up to the menu and to the first frame in the city, and the memory the
// process holds with the whole map built, and with the small town for comparison (run each in a process
// of its own: --benchmark_filter=MemoryWithWhole, --benchmark_filter=MemoryWithTown).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchGame.h"
#include "game/GameManager.h"
#include "screens/ScreenManager.h"
#include "maps/CityCut.h"
#include "maps/CityLayoutFile.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Log.h"
#include "platform/core/Memory.h"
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

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60.0f;

/// The shipped content with Wrenfield cut down to the town round its spawn junction, in a folder of its own.
const fs::path& SmallTownContent() {
  static const fs::path dir = [] {
    const fs::path out = fs::temp_directory_path() / "sv_bench_small_town";
    fs::remove_all(out);
    fs::copy(DefaultContentDirectory(), out, fs::copy_options::recursive);
    const CityLayoutLoad full = LoadCityLayoutFile(out / "maps" / "Wrenfield.city.json");
    std::ofstream(out / "maps" / "Wrenfield.city.json", std::ios::binary | std::ios::trunc)
        << CityLayoutToJson(CutCityLayout(*full.Layout, {{-128.0f, -128.0f}, {128.0f, 128.0f}}));
    return out;
  }();
  return dir;
}

/// The game from its content, headless at 1280x720.
struct Game : BenchGameBase {
  std::unique_ptr<Scene> scene = std::make_unique<Scene>();
  bool built = false;

  explicit Game(const fs::path& content, bool draw = true) {
    Memory::HandBackLargeBlocks();  // as the game's main does
    built = Build(*scene, draw, content, 1280, 720);
  }
  ~Game() { scene.reset(); }
  void Frame() {
    scene->Frame(kFrame);
    if (device) device->Finish();
  }
  bool AtMenu() const { return ScreenManager::Instance && ScreenManager::Instance->IsScreenTopmost(ScreenManager::ScreenType::Menu); }
  /// From the menu into Wrenfield, until the HUD is up and the chase camera has settled.
  bool EnterWrenfield() {
    for (int i = 0; i < 200 && !AtMenu(); ++i) Frame();
    GameManager::Instance->SetMap(0);
    GameManager::Instance->EnterGame();
    for (int i = 0; i < 300 && !ScreenManager::Instance->IsIngame(); ++i) Frame();
    return ScreenManager::Instance->IsIngame();
  }
};

void DrawnFrame(benchmark::State& state, const fs::path& content) {
  Game game(content);
  if (!game.built || !game.EnterWrenfield()) {
    state.SkipWithError("no headless rendering context, or the game did not reach the city");
    return;
  }
  for (int i = 0; i < 60; ++i) game.Frame();
  for (auto _ : state) game.Frame();
  const Renderer::Stats& stats = game.scene->GetSystem<Renderer>()->LastFrameStats();
  state.counters["meshes"] = stats.meshesDrawn;
  state.counters["culled"] = stats.meshesCulled;
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["triangles"] = static_cast<double>(stats.trianglesDrawn);
}
void BM_DrawnFrameInWholeWrenfield(benchmark::State& state) { DrawnFrame(state, DefaultContentDirectory()); }
void BM_DrawnFrameInTownOf256m(benchmark::State& state) { DrawnFrame(state, SmallTownContent()); }
// The CPU column is the whole process's, the renderer's threads with it: on a busy machine the wall
// clock says more about the neighbours than about the frame.
BENCHMARK(BM_DrawnFrameInWholeWrenfield)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_DrawnFrameInTownOf256m)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

/// The same frames with nothing drawn: what the game logic and physics cost with the map standing.
void LogicFrame(benchmark::State& state, const fs::path& content) {
  Game game(content, false);
  if (!game.built || !game.EnterWrenfield()) {
    state.SkipWithError("the game did not reach the city");
    return;
  }
  for (int i = 0; i < 60; ++i) game.Frame();
  for (auto _ : state) game.Frame();
}
void BM_LogicFrameInWholeWrenfield(benchmark::State& state) { LogicFrame(state, DefaultContentDirectory()); }
void BM_LogicFrameInTownOf256m(benchmark::State& state) { LogicFrame(state, SmallTownContent()); }
BENCHMARK(BM_LogicFrameInWholeWrenfield)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LogicFrameInTownOf256m)->Unit(benchmark::kMicrosecond);

/// From nothing to the menu on screen: the renderer, the content read and checked, both maps built.
void BM_StartUpToMenu(benchmark::State& state) {
  for (auto _ : state) {
    Game game(DefaultContentDirectory());
    for (int i = 0; i < 200 && game.built && !game.AtMenu(); ++i) game.Frame();
    if (!game.AtMenu()) state.SkipWithError("the menu never came up");
  }
}
BENCHMARK(BM_StartUpToMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

/// From nothing to the first frame drawn in Wrenfield with the HUD up.
void BM_StartUpToFirstCityFrame(benchmark::State& state) {
  for (auto _ : state) {
    Game game(DefaultContentDirectory());
    if (!game.built || !game.EnterWrenfield()) state.SkipWithError("the game did not reach the city");
  }
}
BENCHMARK(BM_StartUpToFirstCityFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

/// kB from /proc/self/status ("VmRSS", "VmHWM").
double StatusKb(const std::string& key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1));
  return 0.0;
}

void Memory(benchmark::State& state, const fs::path& content) {
  Game game(content);
  if (!game.built || !game.EnterWrenfield()) {
    state.SkipWithError("the game did not reach the city");
    return;
  }
  for (int i = 0; i < 60; ++i) game.Frame();
  for (auto _ : state) game.Frame();
  state.counters["residentMB"] = StatusKb("VmRSS") / 1024.0;
  state.counters["peakMB"] = StatusKb("VmHWM") / 1024.0;
}
void BM_MemoryWithWholeWrenfield(benchmark::State& state) { Memory(state, DefaultContentDirectory()); }
void BM_MemoryWithTownOf256m(benchmark::State& state) { Memory(state, SmallTownContent()); }
BENCHMARK(BM_MemoryWithWholeWrenfield)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);
BENCHMARK(BM_MemoryWithTownOf256m)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

}  // namespace
}  // namespace sv
