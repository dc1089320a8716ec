/*
 * Builds the surroundings for the house-ad tests and steps them frame by frame. A test serves
 * pictures and a feed, creates the manager and its tiles, then runs frames until the log shows
 * that the list was handled. The scene can be dropped and rebuilt while the server, preferences
 * and cache folder live on, which lets a test play a second launch. The server answers in real
 * time but a frame advances the scene by a fixed step, so the waiting loop sleeps between frames.
 */
#include "houseads/HouseAdsFixture.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "houseads/HouseAdTile.h"
#include "houseads/IAS_Handler.h"
#include "houseads/IAS_Manager.h"
#include "platform/content/ContentNode.h"
#include "platform/core/Random.h"
#include "platform/image/TestPictures.h"
#include "platform/net/WebClient.h"
#include "platform/ui/ScriptedPointer.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRoot.h"

namespace sv::test {
namespace {

// Response bodies are strings; building one from the byte range keeps the zero bytes inside a PNG.
std::string AsText(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace

FeedAd::FeedAd(std::string id, int ad, std::string picture, std::string animatedPicture)
    : slotid(std::move(id)), adid(ad), imgurl(std::move(picture)), animated(std::move(animatedPicture)) {}

std::string FeedJson(const std::vector<FeedAd>& ads) {
  ContentNode slots = ContentNode::Array();
  for (const FeedAd& ad : ads) {
    ContentNode entry = ContentNode::Object();
    entry.Set("slotid", ad.slotid)
        .Set("adid", ad.adid)
        .Set("updatetime", ad.updatetime)
        .Set("active", ad.active)
        .Set("adurl", ad.adurl.empty() ? "https://store.example/" + ad.slotid : ad.adurl)
        .Set("imgurl", ad.imgurl);
    // Left out entirely for a still ad, so the feed then has no such key instead of an empty one.
    if (!ad.animated.empty()) entry.Set("animated_imgurl", ad.animated);
    slots.Push(std::move(entry));
  }
  ContentNode root = ContentNode::Object();
  root.Set("slots", std::move(slots));
  return root.Dump(-1);
}

// Seeding here makes the random starting ads repeat from test to test. Restart() does not seed
// again, so a second launch continues the same sequence.
HouseAdsTest::HouseAdsTest() {
  Log::SetStderrEnabled(false);
  Random::InitState(7);
  MakeScene();
}

HouseAdsTest::~HouseAdsTest() {
  // Goes first so that messages logged during teardown are already captured when a failure prints
  // the log.
  scene.reset();
  // A failing test shows what the game logged on the way.
  if (HasFailure())
    for (const LogEntry& entry : log.Entries()) std::fprintf(stderr, "  log: %s\n", entry.message.c_str());
  // The switch is shared by the whole process, so it has to be turned back on for tests that do
  // not use this fixture.
  Log::SetStderrEnabled(true);
}

// The scene owns both objects behind `uiRoot` and `pointer`, so the two are set anew with each
// scene and copies taken earlier dangle.
void HouseAdsTest::MakeScene() {
  scene = std::make_unique<Scene>();
  GameObject* rootObject = scene->CreateGameObject("UIRoot");
  uiRoot = rootObject->AddComponent<UIRoot>();
  pointer = &rootObject->AddComponent<UIEventSystem>()->AddSource<ScriptedPointer>();
}

void HouseAdsTest::Restart() {
  // Without this, MakeScene() would construct the new scene while the old one and its manager were
  // still alive. Managers and tiles obtained before this call are gone afterwards.
  scene.reset();
  MakeScene();
}

IAS_Manager* HouseAdsTest::CreateManager() {
  auto* manager = scene->CreateGameObject("IAS_Manager")->AddComponent<IAS_Manager>();
  // Both brands point at the local server, so the feed is asked for there whichever brand applies.
  manager->feedHost = server.Origin();
  manager->secondBrandFeedHost = server.Origin();
  manager->caFile = server.CaFile();
  manager->requireNetworkInterface = false;
  manager->persistentDataPath = cacheDir;
  manager->bundleId = "com.tamsel.sirenvale";
  manager->appVersion = "1.0.0";
  manager->listTimeoutSeconds = 2.0;
  manager->pictureTimeoutSeconds = 2.0;
  return manager;
}

IAS_Handler* HouseAdsTest::Tile(IASAdSize size, int offset, float x) {
  IAS_Handler* tile = CreateHouseAdTile(uiRoot->GetTransform(), "Tile" + std::to_string(offset), size, offset, 128, 128);
  tile->GetTransform().SetLocalPosition(Vector3(x, 0.0f, 0.0f));
  return tile;
}

// The condition is tested before each frame, so one that already holds runs none, and once more
// after the last. The default 4000 frames are about 67 seconds of scene time but take at least 4
// real seconds.
bool HouseAdsTest::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    scene->Frame(FrameTime);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

void HouseAdsTest::Frames(int count) {
  for (int i = 0; i < count; ++i) scene->Frame(FrameTime);
}

bool HouseAdsTest::RunUntilListHandled() {
  // Any of three endings counts as handled, so true does not mean that the list was accepted.
  const bool handled = RunUntil([&] {
    return log.Contains("IAS Done") || log.Contains("analytics: ias_error") || log.Contains("not supported");
  });
  // Then the refresh that follows loads its pictures, one after another.
  RunUntil([&] {
    const IAS_Manager* m = IAS_Manager::instance;
    return !m || (!m->IsRoutineRunning("LoadIASTextures") && !m->IsRoutineRunning("DecodeAnimatedTextures") &&
                  m->Web()->ActiveCount() == 0);
  });
  // Gives the scene two more frames to act on the last picture before the caller checks anything.
  Frames(2);
  return handled;
}

// Each picture has a colour of its own, so a test can tell from the pixels which one was drawn. 1d
// is served although StandardFeed() does not list it, ready for tests that add it.
void HouseAdsTest::ServePictures() {
  server.Serve("/track/*", Ok("ok", "text/plain"));
  server.Serve("/click/*", Ok("ok", "text/plain"));
  server.Serve("/uploads/adverts/1a/square.png", Ok(AsText(SolidPng(64, 64, 200, 0, 0))));
  server.Serve("/uploads/adverts/1b/square.png", Ok(AsText(SolidPng(64, 64, 0, 200, 0))));
  server.Serve("/uploads/adverts/1d/square.png", Ok(AsText(SolidPng(64, 64, 0, 0, 200))));
  server.Serve("/uploads/adverts/2a/tall.png", Ok(AsText(SolidPng(64, 128, 90, 90, 90))));
  server.Serve("/uploads/adverts/1c/still.png", Ok(AsText(SolidPng(64, 64, 50, 50, 50))));
  server.Serve("/uploads/adverts/1c/moving.png", Ok(AsText(ImageData("anim_rgba.png"))));
}

std::vector<FeedAd> HouseAdsTest::StandardFeed() const {
  return {
      {"1a", 101, Picture("1a/square.png")},
      {"1b", 102, Picture("1b/square.png")},
      {"1c", 103, Picture("1c/still.png"), Picture("1c/moving.png")},
      {"2a", 201, Picture("2a/tall.png")},
  };
}

void HouseAdsTest::ServeFeed(const std::vector<FeedAd>& ads) { server.Serve("/ad/3.json", Ok(FeedJson(ads), "application/json")); }

std::vector<std::string> HouseAdsTest::OutsideCache() const {
  std::vector<std::string> names;
  // Looks only at the top level. The comparison with cacheDir works because both paths are built
  // from root.Path().
  for (const auto& entry : std::filesystem::directory_iterator(root.Path()))
    if (entry.path() != cacheDir) names.push_back(entry.path().filename().string());
  return names;
}

std::vector<std::string> HouseAdsTest::CacheFiles() const {
  std::vector<std::string> names;
  std::error_code error;
  // The error-code form makes a cache folder that does not exist yet give an empty list instead of
  // an exception.
  for (std::filesystem::directory_iterator it(cacheDir, error), end; !error && it != end; it.increment(error))
    names.push_back(it->path().filename().string());
  // Directory order is unspecified, so sorting is what lets tests compare against a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace sv::test
