/*
 * Builds the game from its content folder into an empty scene and drives it frame by frame. The
 * first group of tests uses the real content and follows the player from the menu into a map,
 * through pausing and back, reading results from the object tree and from the managers' static
 * instances, which exist only once the build has succeeded. The second group damages a temporary
 * copy of the content and expects the build to return nothing, log the problem and leave the scene
 * empty. Both groups run on preferences held in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "game/GameManager.h"
#include "maps/MapAtlas.h"
#include "platform/content/ContentNode.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/ScriptedPointer.h"
#include "platform/ui/UIEventListener.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UITweener.h"
#include "screens/IngameMessageManager.h"
#include "screens/MessagePopupManager.h"
#include "screens/ScreenManager.h"
#include "world/WorldBuilder.h"

namespace sv::test {
namespace {

using ScreenType = ScreenManager::ScreenType;
// An eighth of a second is exact in binary, so summed frames carry no rounding error: 4 frames are
// exactly 0.5 s and 8 are 1 s. The frame counts in the tests rest on this.
constexpr float Dt = 0.125f;

// Fixture for the tests on the real content. Each test calls Build first, because the other
// helpers go through the world it fills or through the manager instances.
class WorldTest : public ::testing::Test {
 protected:
  // Checks the result before reading it and the two instances before a test uses them, so a failed
  // build is reported here by name.
  void Build() {
    auto built = BuildGame(scene, DefaultContentDirectory());
    ASSERT_TRUE(built.has_value());
    world = *built;
    ASSERT_NE(GameManager::Instance, nullptr);
    ASSERT_NE(ScreenManager::Instance, nullptr);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.Frame(Dt);
  }
  // Paths start below the world's root, as in "Menu/Title". Inactive objects are found as well,
  // which lets the tests ask a hidden control for its state; an unknown path gives null.
  GameObject* Find(const std::string& path) const {
    GameObject* root = &world.Root->GetGameObject();
    Transform* t = root->GetTransform().Find(path);
    return t ? &t->GetGameObject() : nullptr;
  }
  // The list of screen objects is indexed by the value of the screen type.
  GameObject* Screen(ScreenType type) const {
    return ScreenManager::Instance->ScreenObj[static_cast<size_t>(type)].Get();
  }
  // Returns the active screens in the order of the enum, not in the order they were opened. The
  // loop ends with AdPersonalisation, so a type added after it would be left out until this bound
  // is moved.
  std::vector<ScreenType> ActiveScreens() const {
    std::vector<ScreenType> out;
    for (int i = 0; i <= static_cast<int>(ScreenType::AdPersonalisation); ++i)
      if (ScreenManager::Instance->IsScreenActive(static_cast<ScreenType>(i)))
        out.push_back(static_cast<ScreenType>(i));
    return out;
  }
  GameManager& gm() const { return *GameManager::Instance; }
  ScreenManager& screens() const { return *ScreenManager::Instance; }

  // The order of these members matters: usePrefs refers to the store and the scene is built while
  // that store is current. Members are destroyed in reverse, so the scene goes first and the store
  // last.
  std::unique_ptr<PrefsStore> prefs = PrefsStore::InMemory();
  PrefsStore::ScopedCurrent usePrefs{*prefs};
  Scene scene;
  GameWorld world;
};

TEST_F(WorldTest, TheGameStartsOnTheMenu) {
  Build();
  Frames(1);
  EXPECT_EQ(ActiveScreens(), std::vector<ScreenType>{ScreenType::Menu});
  Frames(1);
  // Being active and being topmost are asked separately: the first looks at one screen's state,
  // the second at its place among the open ones.
  EXPECT_TRUE(screens().IsScreenTopmost(ScreenType::Menu));
  EXPECT_EQ(ActiveScreens(), std::vector<ScreenType>{ScreenType::Menu});
  EXPECT_FALSE(MessagePopupManager::Instance->IsOpen());
  GameObject* title = Find("Menu/Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetComponent<UILabel>()->Text(), "[003380]Sirenvale -[-] [008033]Wrenfield[-]");
  EXPECT_EQ(Find("Ingame/SafeArea/HandedModeButton/Caption")->GetComponent<UILabel>()->Text(),
            "Switch to left handed mode");
  // Every screen type has its own object, in type order.
  ASSERT_EQ(screens().ScreenObj.size(), 10u);
  // Two samples, one of them the last type, are enough to notice a list that has slipped by one
  // place.
  EXPECT_EQ(Screen(ScreenType::BikeSelect)->Name(), "BikeSelect");
  EXPECT_EQ(Screen(ScreenType::AdPersonalisation)->Name(), "AdPersonalisation");
  // Left alone, it stays there (a headless run of 120 frames ends on the menu).
  Frames(118);
  // The two frames above and these 118 make up the 120. The stack and the per-screen state have to
  // agree that the menu alone is open.
  EXPECT_EQ(screens().ActiveScreenStack(), std::vector<ScreenType>{ScreenType::Menu});
  EXPECT_EQ(ActiveScreens(), std::vector<ScreenType>{ScreenType::Menu});
}

TEST_F(WorldTest, TheScriptedPointerReachesTheMenuButtonsAndTheDialogLiesOverTheScreens) {
  Build();
  // The pointer is a source of the event system, so its taps go through the same hit test as real
  // input. A tap takes effect in a following frame, which is why each one is followed by
  // Frames(1).
  ScriptedPointer& pointer = world.Events->AddSource<ScriptedPointer>();
  Frames(2);
  // The about button opens a dialog and leaves the menu up, so a listener beside it hears the click.
  GameObject* play = Find("Menu/AboutButton");
  ASSERT_NE(play, nullptr);
  int clicks = 0;
  // The counter is captured by reference and has to outlive every frame run in this test.
  UIEventListener::Get(*play).Clicked.Add([&] { ++clicks; });
  // Taken once while the menu is uncovered and used again below, so the same point is tried with
  // and without the dialog.
  const Vector2 playCentre = play->GetComponent<UIWidget>()->ScreenRect().Center();
  pointer.Tap(playCentre);
  Frames(1);
  EXPECT_EQ(clicks, 1);

  MessagePopupManager::Instance->ShowMessage("Title", "Body");
  Frames(1);
  GameObject* ok = Find("Dialog/OkButton");
  // The hit has to be the button itself, not a widget lying on it or the dim behind it.
  const UIWidget* hit = world.Events->HitTest(ok->GetComponent<UIWidget>()->ScreenRect().Center());
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(&hit->GetGameObject(), ok);
  // The dialog's dim covers the menu: the play button can no longer be hit.
  const UIWidget* blocked = world.Events->HitTest(playCentre);
  // Something must be hit here: the dim takes the pointer for itself. A null result would mean
  // that the point was merely empty.
  ASSERT_NE(blocked, nullptr);
  EXPECT_NE(&blocked->GetGameObject(), play);
  pointer.Tap(playCentre);
  Frames(1);
  // Still the one click from before the dialog, so the second tap was swallowed.
  EXPECT_EQ(clicks, 1);
}

TEST_F(WorldTest, EnteringAMapPausingAndLeavingGoThroughTheGameManager) {
  Build();
  Frames(2);
  ASSERT_TRUE(screens().IsScreenTopmost(ScreenType::Menu));
  Time::SetTimeScale(0.0f);  // the entry runs on real time, so even a stopped game gets in

  // Selecting a map leaves exactly one of the two map objects active. This is done before
  // EnterGame, which places the player on the selected map.
  gm().SetMap(1);
  ASSERT_EQ(gm().MapObjects.size(), 2u);
  EXPECT_FALSE(gm().MapObjects[0]->ActiveSelf());
  EXPECT_TRUE(gm().MapObjects[1]->ActiveSelf());
  EXPECT_EQ(gm().MapObjects[1]->Name(), "Harbourside");
  EXPECT_EQ(gm().SpawnPositions[1]->Position(), Vector3(120.0f, 0.5f, -40.0f));

  // The loading screen has to be up at once, before any frame has run.
  gm().EnterGame();
  EXPECT_EQ(ActiveScreens(), std::vector<ScreenType>{ScreenType::Loading});
  // Two 0.5 s waits (8 frames), ten frame ends (frames 8..17), the spawn frame (18), then the HUD.
  for (int frame = 1; frame <= 18; ++frame) {
    // At 0.125 s a frame the two waits end in frames 4 and 8. The first of the ten frame ends
    // still falls in frame 8, so the tenth is in frame 17 and the spawn follows in 18.
    Frames(1);
    ASSERT_TRUE(screens().IsScreenTopmost(ScreenType::Loading)) << "frame " << frame;
  }
  // Frame 19 replaces the loading screen with the HUD; an added or dropped wait in the entry
  // shifts this number.
  Frames(1);
  EXPECT_TRUE(screens().IsIngame());
  EXPECT_EQ(ActiveScreens(), std::vector<ScreenType>{ScreenType::Ingame});
  EXPECT_TRUE(gm().IsInVehicleMode());
  EXPECT_TRUE(Find("Ingame/SafeArea/DrivingControls")->ActiveSelf());
  EXPECT_FALSE(Find("Ingame/SafeArea/WalkingControls")->ActiveSelf());
  // The scale is static and would stay at zero. The pause checks below need it at 1 to see it
  // drop.
  Time::SetTimeScale(1.0f);

  IngameMessageManager::Instance->ShowMessage("Welcome to Harbourside", 5.0f, 1.0f, false);
  // Eight frames are one second, by which time the toast has to be fully opaque.
  Frames(8);
  EXPECT_EQ(Find("Toast/ToastText")->GetComponent<UILabel>()->Text(), "Welcome to Harbourside");
  EXPECT_NEAR(Find("Toast")->GetComponent<UIPanel>()->Alpha(), 1.0f, 1e-4f);

  // The back screen lies over the HUD, which stays active beneath it. The pause screen further
  // down is different: it leaves no other screen active.
  gm().SetBackscreenState(true);
  EXPECT_TRUE(screens().IsScreenTopmost(ScreenType::Backscreen));
  EXPECT_TRUE(Screen(ScreenType::Ingame)->ActiveSelf());
  EXPECT_TRUE(gm().IsPaused());
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
  // These frames run with the time scale at zero; closing the screen afterwards must not depend on
  // game time having passed.
  Frames(4);
  gm().SetBackscreenState(false);
  EXPECT_TRUE(screens().IsIngame());
  EXPECT_FALSE(Screen(ScreenType::Backscreen)->ActiveSelf());
  EXPECT_FALSE(gm().IsPaused());

  // With the HUD on top, the back key leads to the pause screen.
  gm().OnBackKey();
  EXPECT_TRUE(screens().IsScreenTopmost(ScreenType::Pause));
  EXPECT_EQ(ActiveScreens(), std::vector<ScreenType>{ScreenType::Pause});
  EXPECT_TRUE(gm().IsPaused());
  Frames(2);

  // The clean-up ends the pause and sets the time scale back, so that the menu does not start with
  // time standing still. The change of screen is a separate call.
  gm().CleanupLevel();
  EXPECT_FALSE(gm().IsPaused());
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  screens().SetScreen(ScreenType::Menu, true);  // what the main-menu button does after the clean-up
  Frames(1);
  EXPECT_EQ(ActiveScreens(), std::vector<ScreenType>{ScreenType::Menu});
}

// Reads both maps through the atlas of the scene, with a few samples from the layout, the roads
// and the places of each kind of file.
TEST_F(WorldTest, EachMapsStreetsAndPlacesAreThereForTheGameToRead) {
  Build();
  const MapAtlas& atlas = MapAtlas::For(scene);
  ASSERT_EQ(atlas.Count(), 2);
  const MapData* wrenfield = atlas.Map(0);
  ASSERT_NE(wrenfield, nullptr);
  EXPECT_EQ(wrenfield->Layout.Name, "Wrenfield");
  EXPECT_TRUE(wrenfield->Roads.Wraps);
  EXPECT_GT(wrenfield->Roads.Edges.size(), 100u);
  EXPECT_NE(wrenfield->Places.Find("hospital/0/dropoff"), nullptr);
  EXPECT_NE(wrenfield->Places.Find("fire/Raffles Road"), nullptr);
  // Looking a map up by name or by index has to lead to the same object, not to two copies.
  EXPECT_EQ(atlas.Find("Harbourside"), atlas.Map(1));
  EXPECT_FALSE(atlas.Map(1)->Roads.Wraps);
  // With two maps the valid indices are 0 and 1; the next one gives null and is not clamped to the
  // last map.
  EXPECT_EQ(atlas.Map(2), nullptr);
}

TEST_F(WorldTest, TheHudsHandLayoutAndFlashesComeFromTheLayout) {
  Build();
  Frames(2);
  GameObject* right = Find("Ingame/SafeArea/DrivingControls/ButtonControls/PedalsRight");
  GameObject* left = Find("Ingame/SafeArea/DrivingControls/ButtonControls/PedalsLeft");
  ASSERT_NE(right, nullptr);
  ASSERT_NE(left, nullptr);
  // The caption names the layout that the next press would bring. It therefore starts by offering
  // the left-handed one and offers the right-handed one once the left pedals are showing.
  gm().ToggleHandedMode();
  EXPECT_FALSE(right->ActiveSelf());
  EXPECT_TRUE(left->ActiveSelf());
  EXPECT_EQ(Find("Ingame/SafeArea/HandedModeButton/Caption")->GetComponent<UILabel>()->Text(),
            "Switch to right handed mode");

  UITweener* flash = Find("Ingame/SafeArea/BikeSelectButton")->GetComponent<UITweener>();
  ASSERT_NE(flash, nullptr);
  // The manager's reference has to be the very tweener on the button in the layout; otherwise
  // switching the flash would act on some other widget.
  EXPECT_EQ(gm().Hud.BikeSelectFlash.Get(), flash);
  EXPECT_FALSE(flash->Enabled());
  gm().SetIngameBikeSelectFlashState(true);
  EXPECT_TRUE(flash->Enabled());
  gm().SetIngameBikeSelectFlashState(false);
  EXPECT_FALSE(flash->Enabled());

  // Tilt and button controls exclude each other. The pedals from above sit under ButtonControls,
  // so they disappear with it whichever hand is set.
  gm().SetControlMethod(ControlMethods::Tilt);
  EXPECT_TRUE(Find("Ingame/SafeArea/DrivingControls/TiltControls")->ActiveSelf());
  EXPECT_FALSE(Find("Ingame/SafeArea/DrivingControls/ButtonControls")->ActiveSelf());
}

// ---- content errors --------------------------------------------------------------------------

/// A copy of the real content in a temporary folder, changed by each case.
class BrokenContentTest : public ::testing::Test {
 protected:
  // Copies every file that a build needs, so a case differs from the real content just by its own
  // change. A new content file that the build comes to require has to be added here as well.
  void SetUp() override {
    // The test name keeps the cases apart. For a parameterised case it contains a slash, as in
    // ".../NotJson", so the folder can be nested and needs create_directories.
    dir = std::filesystem::temp_directory_path() /
          ("sv_world_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left, because copy_file fails when its target
    // already exists. It does not create folders either, so "ui" is made before the first copy.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "ui");
    std::filesystem::copy_file(DefaultContentDirectory() / "ui/screens.json", dir / "ui/screens.json");
    std::filesystem::copy_file(DefaultContentDirectory() / "maps.json", dir / "maps.json");
    std::filesystem::copy_file(DefaultContentDirectory() / "ButtonMap.json", dir / "ButtonMap.json");
    std::filesystem::copy_file(DefaultContentDirectory() / "vehicles.json", dir / "vehicles.json");
    std::filesystem::copy_file(DefaultContentDirectory() / "people.json", dir / "people.json");
    std::filesystem::copy(DefaultContentDirectory() / "anim", dir / "anim", std::filesystem::copy_options::recursive);
    std::filesystem::copy(DefaultContentDirectory() / "maps", dir / "maps",
                          std::filesystem::copy_options::recursive);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  /// Puts the JSON `value` at `place` of `file` (erases what is there when `value` is empty).
  void Edit(const std::string& file, const char* place, const char* value) {
    std::ostringstream text;
    // The input stream is a temporary and is closed at the end of this statement, before the same
    // file is opened for writing below.
    text << std::ifstream(dir / file).rdbuf();
    std::optional<ContentNode> doc = ContentNode::Parse(text.str());
    ASSERT_TRUE(doc) << file;
    // An empty C string means erase. Putting an empty JSON string in place would take the two
    // quote characters, which is not an empty value here.
    ASSERT_TRUE(*value ? doc->SetAt(place, *ContentNode::Parse(value)) : doc->EraseAt(place)) << place;
    // This temporary closes the file at the end of the statement, so the build that follows reads
    // the complete text.
    std::ofstream(dir / file) << doc->Dump(2);
  }

  std::filesystem::path dir;
  std::unique_ptr<PrefsStore> prefs = PrefsStore::InMemory();
  // Holds a reference to the store above and so has to be declared after it.
  PrefsStore::ScopedCurrent usePrefs{*prefs};
};

// One kind of damage and the report it must cause. The message is searched for inside the logged
// line, so a case may give just the part that matters to it.
struct BrokenCase {
  const char* name;
  const char* file;
  /// Null: the file is replaced by "{ nope". Else the JSON `value` is put there (erased when "").
  const char* place;
  const char* value;
  const char* message;
};

// The base fixture is already a test class, so only the parameter interface is added.
class BrokenContentCaseTest : public BrokenContentTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenContentCaseTest, IsReportedWithFilePlaceAndProblemAndNothingIsBuilt) {
  const BrokenCase& c = GetParam();
  if (c.place)
    Edit(c.file, c.place, c.value);
  else
    std::ofstream(dir / c.file) << "{ nope";
  Scene scene;
  // Set up after the content has been damaged and before the build, so that all it captures comes
  // from the build.
  LogCapture log;
  EXPECT_FALSE(BuildGame(scene, dir).has_value());
  // A refused build may leave nothing half made: no object in the scene and no manager instance
  // for later code to find.
  EXPECT_EQ(scene.ObjectCount(), 0u);
  EXPECT_EQ(GameManager::Instance, nullptr);
  // Exactly one error is allowed. A single mistake must not set off a trail of further errors;
  // entries of other levels are not counted.
  int errors = 0;
  for (const LogEntry& e : log.Entries())
    if (e.level == LogLevel::Error) {
      ++errors;
      EXPECT_NE(e.message.find(c.message), std::string::npos) << e.message;
    }
  EXPECT_EQ(errors, 1);
}

constexpr const char* Layout = "ui/screens.json";
// The places refer to the shipped files by index, so reordering screens or widgets there means
// adjusting these cases. For example, screens[6] is OutOfFuel: erasing it reports that screen as
// missing, while renaming it to Menu reports a second Menu at index 6. The case names become test
// names and must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenContentCaseTest,
    ::testing::Values(
        BrokenCase{"NotJson", Layout, nullptr, "", "content: ui/screens.json: byte "},
        BrokenCase{"MissingVersion", Layout, "version", "",
                   "content: ui/screens.json: $: missing \"version\""},
        BrokenCase{"LaterVersion", Layout, "version", "2",
                   "version: version 2 is not supported (expected 1)"},
        BrokenCase{"DesignSizeNotAPair", Layout, "designSize", R"("big")", "designSize: expected an array"},
        BrokenCase{"UnknownScreen", Layout, "screens[0].screen", R"("Lobby")",
                   "screens[0].screen: unknown screen \"Lobby\""},
        BrokenCase{"MissingScreen", Layout, "screens[6]", "", "screens: screen \"OutOfFuel\" is missing"},
        BrokenCase{"ScreenTwice", Layout, "screens[6].screen", R"("Menu")",
                   "screens[6].screen: screen \"Menu\" is listed twice"},
        BrokenCase{"ColourWithANonHexDigit", Layout, "screens[1].widgets[0].color", R"("GG0000")",
                   "screens[1].widgets[0].color: expected a colour"},
        BrokenCase{"MisspeltKey", Layout, "screens[1].widgets[2].children[0].colour", R"("FFFFFF")",
                   "screens[1].widgets[2].children[0]: unknown field \"colour\""},
        BrokenCase{"WidgetWithoutName", Layout, "screens[1].widgets[1].name", "",
                   "screens[1].widgets[1]: missing \"name\""},
        BrokenCase{"TextOnASprite", Layout, "screens[1].widgets[0].text", R"("x")",
                   "screens[1].widgets[0]: \"text\" and \"fontSize\" belong to labels"},
        BrokenCase{"ButtonMapNotJson", "ButtonMap.json", nullptr, "", "content: ButtonMap.json: byte "},
        BrokenCase{"ButtonMapControlMissing", "ButtonMap.json", "controls[0]", "",
                   "content: ButtonMap.json: controls: missing control \"btn_start\""},
        BrokenCase{"UnknownButtonAction", Layout, "screens[1].widgets[2].button.action", R"("FlyAway")",
                   "screens[1].widgets[2].button.action: unknown button action \"FlyAway\""},
        BrokenCase{"NavigationToNowhere", Layout, "screens[1].navigation.entries[1]", R"("NoSuchButton")",
                   "screens[1].navigation.entries[1]: no widget \"NoSuchButton\" here"},
        BrokenCase{
            "RequiredRoleMissing", Layout, "overlays[0].children[2].roles", "",
            "content: ui/screens.json: roles: no widget has the role \"MessagePopupManager.TitleLabel\""},
        BrokenCase{
            "RoleOnTheWrongKindOfWidget", Layout, "screens[1].widgets[0].roles",
            R"(["IngameMessageManager.MessageLabel"])",
            "screens[1].widgets[0].roles[0]: the role \"IngameMessageManager.MessageLabel\" needs a label"},
        BrokenCase{"UnknownRole", Layout, "screens[1].widgets[1].roles", R"(["GameManager.Nonsense"])",
                   "unknown role \"GameManager.Nonsense\""},
        BrokenCase{"UndeclaredRole", Layout, "roles.SetTitleText", "",
                   "screens[1].widgets[1].roles[0]: unknown role \"SetTitleText\""},
        BrokenCase{"RoleOfAnUnknownKind", Layout, "roles.SetTitleText.needs", R"("button")",
                   "roles.SetTitleText.needs: must be \"object\", \"panel\", \"label\" or \"flash\""},
        BrokenCase{"SingleRoleTwice", Layout, "screens[1].widgets[1].roles",
                   R"(["MessagePopupManager.TitleLabel"])",
                   "the role \"MessagePopupManager.TitleLabel\" is already taken by screens[1].widgets[1]"},
        BrokenCase{"MapWithoutSpawn", "maps.json", "maps[0].spawnPosition", "",
                   "content: maps.json: maps[0]: missing \"spawnPosition\""},
        // Far beyond any map (and beyond a float): refused before a vehicle could be placed there.
        BrokenCase{"SpawnBeyondFloatRange", "maps.json", "maps[0].spawnPosition", "[1e39, 0.5, 0]",
                   "content: maps.json: maps[0].spawnPosition[0]: must be between"},
        BrokenCase{"NoMaps", "maps.json", "maps", "[]",
                   "content: maps.json: maps: at least one map is needed"},
        BrokenCase{"MapsNotJson", "maps.json", nullptr, "", "content: maps.json: byte "},
        BrokenCase{"RosterNotJson", "vehicles.json", nullptr, "", "content: vehicles.json: byte "},
        BrokenCase{"RosterWithoutVehicles", "vehicles.json", "vehicles", "[]",
                   "content: vehicles.json: vehicles: must hold 1 to 8 vehicles"},
        BrokenCase{"RosterVehicleWithoutTuning", "vehicles.json", "vehicles[0].tuning", "",
                   "content: vehicles.json: vehicles[0]: missing \"tuning\""},
        BrokenCase{"CityNotJson", "maps/Wrenfield.city.json", nullptr, "",
                   "content: maps/Wrenfield.city.json: "},
        BrokenCase{"CityWithoutVersion", "maps/Harbourside.city.json", "version", "",
                   "content: maps/Harbourside.city.json: "},
        BrokenCase{"HudRoleOnTheWrongKindOfWidget", Layout, "screens[1].widgets[0].roles",
                   R"(["VehicleManager.IngameSpeedometerLabel"])",
                   "the role \"VehicleManager.IngameSpeedometerLabel\" needs a label"}),
    [](const auto& info) { return std::string(info.param.name); });

// Takes one file away at a time and puts it back before the next, so each pass lacks a single
// file.
TEST_F(BrokenContentTest, EveryMissingFileIsReportedAndNothingIsBuilt) {
  struct Missing {
    const char* file;
    const char* line;
  };
  // The clip is the exception among the messages: it is reported by the controller whose state
  // names it, since the clips are looked up by name in their folder.
  const Missing cases[] = {
      {"maps.json", "content: maps.json: the file cannot be read"},
      {"maps/Harbourside.city.json", "content: maps/Harbourside.city.json: the file cannot be read"},
      {"maps/Wrenfield.roads.json", "content: maps/Wrenfield.roads.json: the file cannot be read"},
      {"maps/Harbourside.places.json", "content: maps/Harbourside.places.json: the file cannot be read"},
      {"vehicles.json", "content: vehicles.json: the file cannot be read"},
      {"people.json", "content: people.json: the file cannot be read"},
      {"anim/Walk.clip.json",
       "content: anim/Person.controller.json: states[1].clip: no clip \"Walk\" in the animation folder"},
  };
  for (const Missing& c : cases) {
    // Adds the file to any failure message in this pass, as all passes share the same checks.
    SCOPED_TRACE(c.file);
    // The added ending keeps the file in its folder but under a name the build does not look for,
    // so "Walk.clip.json.kept" no longer counts as a clip.
    const std::filesystem::path kept = dir / (std::string(c.file) + ".kept");
    std::filesystem::rename(dir / c.file, kept);
    // Made anew in every pass, so the object count speaks for this build alone.
    Scene scene;
    LogCapture log;
    EXPECT_FALSE(BuildGame(scene, dir).has_value());
    EXPECT_TRUE(log.Contains(c.line));
    EXPECT_EQ(scene.ObjectCount(), 0u);
    std::filesystem::rename(kept, dir / c.file);
  }
}

// The control for all the cases above: if the plain copy did not build, their failures would say
// nothing about the damage they do.
TEST_F(BrokenContentTest, TheUnchangedCopyBuilds) {
  Scene scene;
  EXPECT_TRUE(BuildGame(scene, dir).has_value());
}

}  // namespace
}  // namespace sv::test
