// Start-up with house ads against start-up without: a fresh scene with a menu tile runs its first
// 120 frames (two seconds of play), once with the manager and its feed host unreachable, once with
// house ads switched off (no manager). The manager's work must not show beyond noise.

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

namespace {

constexpr int StartupFrames = 120;

// A loopback port with nothing listening: every connection is refused at once.
int ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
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

void StartUp(benchmark::State& state, Ads ads) {
  sv::Log::SetStderrEnabled(false);
  const std::filesystem::path cache =
      std::filesystem::temp_directory_path() / ("sv-houseads-bench-" + std::to_string(getpid()));
  const std::string closed = "https://127.0.0.1:" + std::to_string(ClosedPort());
  for (auto _ : state) {
    auto prefs = sv::PrefsStore::InMemory();
    sv::PrefsStore::ScopedCurrent current(*prefs);
    auto scene = std::make_unique<sv::Scene>();
    sv::GameObject* root = scene->CreateGameObject("UIRoot");
    root->AddComponent<sv::UIRoot>();
    if (ads != Ads::Off) {
      auto* manager = scene->CreateGameObject("IAS_Manager")->AddComponent<sv::IAS_Manager>();
      sv::HouseAdsSettings settings;  // the shipped placeholder host: a name that never resolves
      if (ads == Ads::UnreachableHost) settings.FeedHost = closed;
      manager->Configure(settings, cache);
    }
    sv::CreateHouseAdTile(root->GetTransform(), "MenuTile", sv::IASAdSize::Square, 0, 256, 256);
    for (int i = 0; i < StartupFrames; ++i) scene->Frame(1.0f / 60.0f);
    scene.reset();
  }
  std::filesystem::remove_all(cache);
}

void BM_StartUpWithoutHouseAds(benchmark::State& state) { StartUp(state, Ads::Off); }
void BM_StartUpWithFeedHostUnreachable(benchmark::State& state) { StartUp(state, Ads::UnreachableHost); }
void BM_StartUpWithFeedHostUnresolvable(benchmark::State& state) { StartUp(state, Ads::UnresolvableHost); }
BENCHMARK(BM_StartUpWithoutHouseAds)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartUpWithFeedHostUnreachable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartUpWithFeedHostUnresolvable)->Unit(benchmark::kMicrosecond);

}  // namespace
