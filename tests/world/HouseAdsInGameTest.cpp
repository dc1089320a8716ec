// House ads in the running game, against a local HTTPS server serving a feed: the menu's tiles show the
// served pictures (one animated), the back screen's the further positions, a click or a controller
// confirm reaches the server once and opens the store page, the rotation moves on at the game's refresh
// points; offline the fallback tiles show and start-up takes the same frames as without house ads.

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "PlayedWorld.h"
#include "houseads/HouseAdsFixture.h"
#include "houseads/IAS_Handler.h"
#include "houseads/IAS_Manager.h"
#include "input/InputManager.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/image/TestPictures.h"
#include "platform/net/TestHttpsServer.h"
#include "platform/net/WebClient.h"
#include "platform/render/RenderTestScene.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UITexture.h"

namespace sv::test {
namespace {

std::string AsText(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

class HouseAdsInGame : public PlayedWorld {
 protected:
  HouseAdsInGame() { services.DataDir = data.Path(); }

  /// The game, its manager pointed at `origin` (the local server unless told otherwise).
  void BuildFor(const std::string& origin) {
    Build();
    IAS_Manager* manager = IAS_Manager::instance;
    ASSERT_NE(manager, nullptr) << "the world makes the manager";
    manager->feedHost = origin;
    manager->secondBrandFeedHost = origin;
    manager->caFile = server.CaFile();
    manager->requireNetworkInterface = false;
    manager->listTimeoutSeconds = 2.0;
  }
  /// Four square ads (the third animated) and a tall one, every report answered.
  void ServeFeed() {
    const auto picture = [&](const std::string& name) { return server.Url("/uploads/adverts/" + name); };
    server.Serve("/track/*", Ok("ok", "text/plain"));
    server.Serve("/click/*", Ok("ok", "text/plain"));
    server.Serve("/uploads/adverts/1a.png", Ok(AsText(SolidPng(64, 64, 200, 0, 0))));
    server.Serve("/uploads/adverts/1b.png", Ok(AsText(SolidPng(64, 64, 0, 200, 0))));
    server.Serve("/uploads/adverts/1c.png", Ok(AsText(SolidPng(64, 64, 50, 50, 50))));
    server.Serve("/uploads/adverts/1c_moving.png", Ok(AsText(ImageData("anim_rgba.png"))));
    server.Serve("/uploads/adverts/1d.png", Ok(AsText(SolidPng(64, 64, 0, 0, 200))));
    server.Serve("/uploads/adverts/2a.png", Ok(AsText(SolidPng(64, 128, 200, 200, 0))));
    server.Serve("/ad/3.json", Ok(FeedJson({{"1a", 101, picture("1a.png")},
                                            {"1b", 102, picture("1b.png")},
                                            {"1c", 103, picture("1c.png"), picture("1c_moving.png")},
                                            {"1d", 104, picture("1d.png")},
                                            {"2a", 201, picture("2a.png")}}),
                                  "application/json"));
  }
  /// Runs frames, giving the server a moment of real time each, until `done` or `maxFrames`.
  template <class Done>
  bool RunUntil(Done done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  IAS_Handler* TileAt(const std::string& path) const {
    Transform* t = world->Root->GetTransform().Find(path + "/AdTile");
    return t ? t->GetGameObject().GetComponent<IAS_Handler>() : nullptr;
  }
  static bool ShowsPicture(const IAS_Handler* tile) {
    return tile && tile->isTextureAssigned() && tile->texture->HasTexture() &&
           !tile->fallbackTile->ActiveSelf();
  }
  static std::string StorePage(int adId) {
    return "https://store.example/1" + std::string(1, char('a' + adId - 101));
  }

  TestHttpsServer server;
  ScratchFolder data;
  RecordingOpener opener;
};

TEST_F(HouseAdsInGame, TheMenuShowsTheServedTilesAndAClickReachesTheServerOnceAndOpensTheStore) {
  ServeFeed();
  BuildFor(server.Origin());
  IAS_Handler* square = TileAt("Menu/SquareAd");
  IAS_Handler* tall = TileAt("Menu/TallAd");
  ASSERT_TRUE(square && tall);
  ASSERT_TRUE(RunUntil([&] { return ShowsPicture(square) && ShowsPicture(tall); }));
  EXPECT_EQ(tall->activeId(), 201);
  // One impression for each ad shown.
  ASSERT_TRUE(RunUntil([&] {
    return server.Hits("/track/3/" + std::to_string(square->activeId())) == 1 &&
           server.Hits("/track/3/201") == 1;
  }));

  const int shown = square->activeId();
  square->OnClick();  // as the widget toolkit delivers a click on the picture
  ASSERT_TRUE(RunUntil([&] { return server.Hits("/click/3/" + std::to_string(shown)) == 1; }));
  ASSERT_TRUE(RunUntil([&] { return !opener.Opened(0, 0.0).empty(); }));
  EXPECT_EQ(opener.Opened(1), std::vector<std::string>{StorePage(shown)});
  square->OnClick();
  Frames(120);
  EXPECT_EQ(server.Hits("/click/3/" + std::to_string(shown)), 1) << "a click is reported once a run";
  EXPECT_EQ(server.Hits("/track/3/" + std::to_string(shown)), 1);
}

// Drawn by the real renderer: the menu's tiles stand where the player sees them, fallback first, then
// the served pictures over it.
TEST_F(HouseAdsInGame, TheMenuDrawsTheServedPicturesWhereTheFallbackTilesStood) {
  SharedDevice().SetHeadlessSize(320, 180);
  scene.AddSystem<Renderer>(SharedDevice(), scene);
  ServeFeed();
  BuildFor(server.Origin());
  const auto Drawn = [&] {
    Frames(1);
    return Frame{SharedDevice().Width(), SharedDevice().Height(), SharedDevice().ReadPixels()};
  };
  const auto Pixels = [](const Frame& f, Rgb colour) {
    return f.Count(0, 0, f.width, f.height, [&](Rgb c) { return NearTol(c, colour, 8); });
  };
  constexpr Rgb Fallback{242, 169, 59}, Tall{200, 200, 0};
  Frames(2);
  const Frame before = Drawn();
  EXPECT_GT(Pixels(before, Fallback), 200) << "two fallback tiles, each in its border";
  EXPECT_EQ(Pixels(before, Tall), 0);

  IAS_Handler* square = TileAt("Menu/SquareAd");
  IAS_Handler* tall = TileAt("Menu/TallAd");
  ASSERT_TRUE(RunUntil([&] { return ShowsPicture(square) && ShowsPicture(tall); }));
  const Frame after = Drawn();
  EXPECT_LT(Pixels(after, Fallback), Pixels(before, Fallback) / 10) << "the pictures cover the tiles";
  EXPECT_GT(Pixels(after, Tall), 400) << "the tall picture is drawn";
  const Rgb squares[] = {{200, 0, 0}, {0, 200, 0}, {50, 50, 50}, {0, 0, 200}};
  ASSERT_GE(square->activeId(), 101);
  ASSERT_LE(square->activeId(), 104);
  EXPECT_GT(Pixels(after, squares[square->activeId() - 101]), 400) << "and the square one";
}

TEST_F(HouseAdsInGame, AControllerConfirmOnATileWorksLikeAClick) {
  ServeFeed();
  BuildFor(server.Origin());
  IAS_Handler* square = TileAt("Menu/SquareAd");
  ASSERT_TRUE(RunUntil([&] { return ShowsPicture(square); }));
  input.SetJoystickNames({"Xbox 360 Controller"});
  Frames(1);
  auto Tap = [&](PadButton button) {
    input.PressButton(button);
    Frames(1);
    input.ReleaseButton(button);
    Frames(1);
  };
  Tap(PadButton::LeftShoulder);  // any press hands the game to the pad
  ASSERT_TRUE(InputManager::Instance->IsControllerActive());
  for (int i = 0; i < 4; ++i) Tap(PadButton::DpadDown);  // past the four buttons to the square tile
  const int shown = square->activeId();
  Tap(PadButton::A);
  ASSERT_TRUE(RunUntil([&] { return server.Hits("/click/3/" + std::to_string(shown)) == 1; }));
  ASSERT_TRUE(RunUntil([&] { return !opener.Opened(0, 0.0).empty(); }));
  EXPECT_EQ(opener.Opened(1), std::vector<std::string>{StorePage(shown)});
  EXPECT_TRUE(Topmost(ScreenType::Menu)) << "no button under the tile was pressed";
}

TEST_F(HouseAdsInGame, TheBackScreenShowsTheFurtherPositionsAndTheAnimatedAdAnimates) {
  ServeFeed();
  BuildFor(server.Origin());
  IAS_Handler* menu = TileAt("Menu/SquareAd");
  ASSERT_TRUE(RunUntil([&] { return ShowsPicture(menu); }));
  std::vector<IAS_Handler*> further;
  for (const char* path : {"Backscreen/SquareAd1", "Backscreen/SquareAd2", "Backscreen/SquareAd3"})
    further.push_back(TileAt(path));
  IAS_Handler* animated = nullptr;
  // Each opening moves the rotation on; within four the animated ad comes round.
  for (int opening = 0; opening < 4 && !animated; ++opening) {
    Game().SetBackscreenState(true);
    ASSERT_TRUE(RunUntil([&] { return std::all_of(further.begin(), further.end(), ShowsPicture); }));
    std::vector<int> ids;
    for (IAS_Handler* tile : further) ids.push_back(tile->activeId());
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end()) << "three positions, three different ads";
    for (IAS_Handler* tile : further)
      if (tile->activeId() == 103) animated = tile;
    if (!animated) Game().SetBackscreenState(false);
  }
  ASSERT_NE(animated, nullptr);
  ASSERT_TRUE(RunUntil([&] { return animated->isActiveTextureAnimated(); }));
  const int first = animated->activeFrameIndex();
  EXPECT_TRUE(RunUntil([&] { return animated->activeFrameIndex() != first; }, 300))
      << "it steps through its frames";
}

TEST_F(HouseAdsInGame, TheRotationMovesOnAtTheGamesRefreshPoints) {
  ServeFeed();
  BuildFor(server.Origin());
  IAS_Handler* menu = TileAt("Menu/SquareAd");
  ASSERT_TRUE(RunUntil([&] { return ShowsPicture(menu); }));
  const int before = menu->activeId();
  EnterCity();  // the map button and the level entry refresh the square slot
  Game().SetBackscreenState(true);
  Game().SetBackscreenState(false);  // the back screen does on opening and on closing
  ASSERT_TRUE(Click(BT::PauseGame));
  ASSERT_TRUE(Click(BT::GoMainMenu));  // and the way back to the menu
  ASSERT_TRUE(RunUntil([&] { return ShowsPicture(menu); }));
  // Five steps through four ads.
  EXPECT_EQ(menu->activeId(), 101 + (before - 101 + 5) % 4);
}

TEST_F(HouseAdsInGame, TheMoreGamesAndRateButtonsOpenTheirStorePagesInTheBrowser) {
  BuildFor(server.Origin());
  Frames(2);
  // A desktop has no store app to ask which of the maker's games are installed.
  EXPECT_TRUE(IAS_Manager::instance->installedApps().empty());
  ASSERT_TRUE(Click(BT::MoreGames));
  Game().SetBackscreenState(true);
  ASSERT_TRUE(Click(BT::BackscreenRate));
  EXPECT_EQ(opener.Opened(2), (std::vector<std::string>{"https://sirenvale.invalid/more-games",
                                                        "https://sirenvale.invalid/rate"}));
}

enum class Offline { NoHouseAds, Refused, NeverAnswers };

class HouseAdsOffline : public HouseAdsInGame, public ::testing::WithParamInterface<Offline> {};

// Every way of being offline brings the menu up in the frames the game needs without house ads: the
// start routine's one frame of waiting, then the menu.
TEST_P(HouseAdsOffline, TheMenuComesUpInTheSameFramesWithTheFallbackTiles) {
  constexpr int MenuFrames = 2;
  SilentPort silent;  // takes the connection and never answers
  if (GetParam() == Offline::NoHouseAds) {
    services.DataDir.clear();  // without a data folder the game runs without house ads
    Build();
    ASSERT_EQ(IAS_Manager::instance, nullptr);
  } else {
    const int port = GetParam() == Offline::Refused ? ClosedPort() : silent.Port();
    BuildFor("https://127.0.0.1:" + std::to_string(port));
  }
  int frames = 0;
  for (; frames < 100 && !Topmost(ScreenType::Menu); ++frames) Frames(1);
  EXPECT_EQ(frames, MenuFrames);
  RunUntil([] { return IAS_Manager::instance == nullptr || !IAS_Manager::instance->IsDownloadingList(); },
           120);
  IAS_Handler* square = TileAt("Menu/SquareAd");
  ASSERT_NE(square, nullptr);
  EXPECT_FALSE(square->isTextureAssigned());
  EXPECT_TRUE(square->fallbackTile->ActiveInHierarchy());
}

std::string OfflineName(const ::testing::TestParamInfo<Offline>& info) {
  switch (info.param) {
    case Offline::NoHouseAds: return "NoHouseAds";
    case Offline::Refused: return "Refused";
    case Offline::NeverAnswers: return "NeverAnswers";
  }
  return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Ways, HouseAdsOffline,
                         ::testing::Values(Offline::NoHouseAds, Offline::Refused, Offline::NeverAnswers),
                         OfflineName);

}  // namespace
}  // namespace sv::test
