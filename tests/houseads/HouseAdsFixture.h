#pragma once
// A headless scene with a UI root, an in-memory preferences store, a cache folder of its own, a local
// HTTPS house-ad server and a recording stand-in for the browser; helpers to write feeds, make the
// manager and tiles, and run frames while the server answers.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "houseads/IASAdSize.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/net/TestHttpsServer.h"
#include "platform/prefs/PrefsStore.h"

namespace sv {

class IAS_Handler;
class IAS_Manager;
class ScriptedPointer;
class UIRoot;

namespace test {

struct FeedAd {
  FeedAd(std::string slotid, int adid, std::string imgurl, std::string animated = "");
  std::string slotid;
  int adid = 0;
  std::string imgurl;
  std::string animated;
  int64_t updatetime = 100;
  bool active = true;
  std::string adurl;  // "https://store.example/<slotid>" when empty
};

std::string FeedJson(const std::vector<FeedAd>& ads);

class HouseAdsTest : public testing::Test {
 public:
  static constexpr float FrameTime = 1.0f / 60.0f;

  HouseAdsTest();
  ~HouseAdsTest() override;

  /// A manager set up for the local server (feed 3: the desktop store and the maker's bundle id).
  /// Change its fields before the next frame.
  IAS_Manager* CreateManager();
  /// A tile on the UI root, centred at `centre` (root units).
  IAS_Handler* Tile(IASAdSize size, int offset, float x = 0.0f);
  /// Runs frames of FrameTime until `done` holds or `maxFrames` ran, giving the server 1 ms of real time
  /// per frame. Returns whether `done` held.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 4000);
  void Frames(int count);
  /// Ends the scene (and the manager with it, as quitting would) and starts a fresh one; the
  /// preferences and the cache folder stay.
  void Restart();
  /// Waits for the list to be processed ("IAS Done" or a refusal) and the pictures of the refresh.
  bool RunUntilListHandled();
  /// Serves the usual pictures (still squares of 64 x 64, a tall one, an animation of 40 x 30) and answers
  /// every report with 200.
  void ServePictures();
  std::string Picture(const std::string& name) const { return server.Url("/uploads/adverts/" + name); }
  /// The standard feed: 1a, 1b still; 1c animated; 2a tall.
  std::vector<FeedAd> StandardFeed() const;
  void ServeFeed(const std::vector<FeedAd>& ads);
  /// Entries of the scratch folder other than the cache folder (must stay empty).
  std::vector<std::string> OutsideCache() const;
  std::vector<std::string> CacheFiles() const;

  TestHttpsServer server;
  ScratchFolder root;
  std::filesystem::path cacheDir = root.Path() / "cache";
  std::unique_ptr<PrefsStore> prefs = PrefsStore::InMemory();
  PrefsStore::ScopedCurrent currentPrefs{*prefs};
  RecordingOpener opener;
  LogCapture log;
  std::unique_ptr<Scene> scene;
  UIRoot* uiRoot = nullptr;
  ScriptedPointer* pointer = nullptr;

 private:
  void MakeScene();
};

}  // namespace test
}  // namespace sv
