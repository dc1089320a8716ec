// Start-up with house ads against start-up without. The whole game is built headless from its content
// and runs its first 120 frames (two seconds on the menu), once with house ads switched off (no manager)
// and once with the manager and its feed host unreachable; the manager's share must be lost in the
// noise. The same on a bare scene with only a tile shows the manager's own cost.

#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "houseads/HouseAdTile.h"
#include "houseads/HouseAdsSettings.h"
#include "houseads/IAS_Manager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UIRoot.h"
#ifdef SV_BENCH_WITH_GAME
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSynth.h"
#include "platform/input/Input.h"
#include "platform/input/InputPollSystem.h"
#include "platform/input/ScriptedInput.h"
#include "world/WorldBuilder.h"
#endif

namespace {

// Times building a scene, running its opening frames and tearing it down again, with the ad
// manager left out, pointed at a refused port, or left on its default host. Each benchmark hands
// one Ads case to GameStartUp, compiled only when SV_BENCH_WITH_GAME is defined, or to
// BareStartUp, which is always there. Both pick the refused port once before the timed loop, then
// make new preferences and a new scene in every iteration, so no scene carries over. The cache
// folder is shared by all iterations of a run and deleted after the loop.
constexpr int StartupFrames = 120;

// A loopback port with nothing listening: every connection is refused at once.
int ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so the port is 0 and bind lets the system pick a free one; getsockname then reads back
  // which it chose.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  socklen_t length = sizeof(address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

enum class Ads { Off, UnreachableHost, UnresolvableHost };

// Off returns before any object exists, so that case pays nothing for the manager. Only
// UnreachableHost uses `closed`; UnresolvableHost keeps the host that the settings start with.
void AddHouseAds(sv::Scene& scene, Ads ads, const std::filesystem::path& cache, const std::string& closed) {
  if (ads == Ads::Off) return;
  auto* manager = scene.CreateGameObject("IAS_Manager")->AddComponent<sv::IAS_Manager>();
  sv::HouseAdsSettings settings;  // the shipped placeholder host: a name that never resolves
  if (ads == Ads::UnreachableHost) settings.FeedHost = closed;
  manager->Configure(settings, cache);
}

// The process id keeps two benchmark processes running at once out of each other's folder, while
// every call within one process gives the same path.
std::filesystem::path CacheFolder() {
  return std::filesystem::temp_directory_path() / ("sv-houseads-bench-" + std::to_string(getpid()));
}

#ifdef SV_BENCH_WITH_GAME
struct Services {
  sv::ScriptedInput input;
  sv::AudioDevice audio{[] {
    sv::AudioDeviceSettings settings;
    settings.Headless = true;
    return settings;
  }()};
  sv::AudioMixer mixer;
  sv::SoundSynth synth;
  Services() {
    sv::Log::SetStderrEnabled(false);
    sv::Input::SetCurrent(&input);
    // Synthesised here, ahead of the timed loop, so this work is not counted as start-up time.
    synth.MakeAll();
  }
  // Input holds a pointer to the `input` member, so it is cleared here, before the members are
  // destroyed.
  ~Services() { sv::Input::SetCurrent(nullptr); }
};

void GameStartUp(benchmark::State& state, Ads ads) {
  Services services;
  const std::string closed = "https://127.0.0.1:" + std::to_string(ClosedPort());
  for (auto _ : state) {
    auto prefs = sv::PrefsStore::InMemory();
    // Declared after the store it refers to and before the scene, so the scene is built, run and
    // destroyed while these preferences are current.
    sv::PrefsStore::ScopedCurrent current(*prefs);
    auto scene = std::make_unique<sv::Scene>();
    scene->AddSystem<sv::InputPollSystem>();
    scene->AddSystem<sv::AudioSystem>(services.audio);
    AddHouseAds(*scene, ads, CacheFolder(), closed);
    if (!sv::BuildGame(*scene, sv::DefaultContentDirectory(), sv::GameServices{&services.mixer, &services.synth})) {
      state.SkipWithError("the game did not build");
      return;
    }
    for (int i = 0; i < StartupFrames; ++i) scene->Frame(1.0f / 60.0f);
    // Still inside the iteration, so tearing the scene down is part of the measured time in all
    // three cases.
    scene.reset();
  }
  std::filesystem::remove_all(CacheFolder());
}
#endif

void BareStartUp(benchmark::State& state, Ads ads) {
  sv::Log::SetStderrEnabled(false);
  const std::string closed = "https://127.0.0.1:" + std::to_string(ClosedPort());
  for (auto _ : state) {
    auto prefs = sv::PrefsStore::InMemory();
    sv::PrefsStore::ScopedCurrent current(*prefs);
    auto scene = std::make_unique<sv::Scene>();
    sv::GameObject* root = scene->CreateGameObject("UIRoot");
    root->AddComponent<sv::UIRoot>();
    AddHouseAds(*scene, ads, CacheFolder(), closed);
    // The tile is made in the Off case too, so the cases differ by the manager alone.
    sv::CreateHouseAdTile(root->GetTransform(), "MenuTile", sv::IASAdSize::Square, 0, 256, 256);
    for (int i = 0; i < StartupFrames; ++i) scene->Frame(1.0f / 60.0f);
    scene.reset();
  }
  std::filesystem::remove_all(CacheFolder());
}

#ifdef SV_BENCH_WITH_GAME
void BM_GameStartUpWithoutHouseAds(benchmark::State& state) { GameStartUp(state, Ads::Off); }
void BM_GameStartUpWithFeedHostUnreachable(benchmark::State& state) { GameStartUp(state, Ads::UnreachableHost); }
void BM_GameStartUpWithFeedHostUnresolvable(benchmark::State& state) { GameStartUp(state, Ads::UnresolvableHost); }
BENCHMARK(BM_GameStartUpWithoutHouseAds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameStartUpWithFeedHostUnreachable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameStartUpWithFeedHostUnresolvable)->Unit(benchmark::kMillisecond);
#endif

void BM_BareStartUpWithoutHouseAds(benchmark::State& state) { BareStartUp(state, Ads::Off); }
void BM_BareStartUpWithFeedHostUnreachable(benchmark::State& state) { BareStartUp(state, Ads::UnreachableHost); }
void BM_BareStartUpWithFeedHostUnresolvable(benchmark::State& state) { BareStartUp(state, Ads::UnresolvableHost); }
BENCHMARK(BM_BareStartUpWithoutHouseAds)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareStartUpWithFeedHostUnreachable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareStartUpWithFeedHostUnresolvable)->Unit(benchmark::kMicrosecond);

}  // namespace
