/*
 * Calls the game manager directly on a small scene and steps time by hand, checking start-up,
 * pause and mute, the back screen, level entry, maps, driving and walking, tools and smaller HUD
 * features. Stored settings and HUD links have to be in place before Start, which activates the
 * scene and runs the frames in which the manager applies them. From there a test changes the state
 * through the manager and reads it back from the screen manager, the time scale, the scene objects
 * and the stored settings record. Derived fixtures supply parameters or the HUD parts for vehicle
 * mode.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestScene.h"
#include "TestNames.h"
#include "game/GameManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/TweenColor.h"
#include "platform/ui/UISprite.h"
#include "state/GameState.h"

namespace sv::test {
namespace {

// A power of two, so sums such as 10 * Dt are exact and waits end on a predictable frame.
constexpr float Dt = 0.125f;

class GameManagerTest : public ::testing::Test {
 protected:
  /// Writes a settings record into the store, as an earlier run would have left it.
  void StoreSettings(const SettingsStore& settings) {
    // Uses the save manager's own key name and encryption, so the record is read like one it wrote
    // itself. Call it before Start, when the record is applied.
    game.prefs->SetString(SaveDataManager::KeyName(SaveDataManager::SaveDataTypes::SavedData_Settings),
                          game.save->EncryptData(settings));
  }
  // Decodes the record from the store instead of asking the manager, so it shows what was really
  // saved. If there is no record, the marker with sensitivity -1 comes back.
  SettingsStore ReadStoredSettings() const {
    const std::string text =
        game.prefs->GetString(SaveDataManager::KeyName(SaveDataManager::SaveDataTypes::SavedData_Settings));
    SettingsStore marker;
    marker.RotationSensitivity = -1.0f;  // tells "nothing stored" apart from a default record
    return game.save->DecryptString(text, marker);
  }
  /// Activates and runs the start routine (one frame of waiting, then the menu).
  void Start() {
    // The first frame is the wait and the second brings up the menu, so counters that run from
    // activation already stand at 2 * Dt afterwards.
    game.Activate();
    game.Frames(2, Dt);
  }
  GameManager& gm() const { return *GameManager::Instance; }
  ScreenManager& screens() const { return *ScreenManager::Instance; }

  GameTestScene game;
};

// ---- start-up --------------------------------------------------------------------------------

TEST_F(GameManagerTest, TheStartRoutineShowsTheMenuAfterOneFrame) {
  game.Activate();
  game.Frames(1, Dt);
  // Unknown stands for no screen at all: the routine is still in its one frame of waiting.
  EXPECT_EQ(screens().GetTopmostScreen(), ScreenType::Unknown);
  game.Frames(1, Dt);
  EXPECT_TRUE(screens().IsScreenTopmost(ScreenType::Menu));
  EXPECT_TRUE(game.Screen(ScreenType::Menu)->ActiveSelf());
}

TEST_F(GameManagerTest, TheStartAppliesTheStoredControlsAndHandLayoutAndSavesTheSettings) {
  GameObject* buttons = game.Child("Buttons", game.Screen(ScreenType::Ingame));
  GameObject* tilt = game.Child("Tilt", game.Screen(ScreenType::Ingame));
  GameObject* right = game.Child("Right", game.Screen(ScreenType::Ingame));
  GameObject* left = game.Child("Left", game.Screen(ScreenType::Ingame));
  UILabel* handed = game.Child("Handed", game.Screen(ScreenType::Ingame))->AddComponent<UILabel>();
  game.game->Hud.ButtonControlsContainer = buttons;
  game.game->Hud.TiltControlsContainer = tilt;
  game.game->Hud.RightHandedObjects = {right};
  game.game->Hud.LeftHandedObjects = {left};
  game.game->Hud.HandedModeLabel = handed;
  // The control method and hand layout have to reach both the manager's state and the HUD objects
  // wired above, so each is checked in both places.
  SettingsStore stored;
  stored.ControlMethod = ControlMethods::Tilt;
  stored.IsRightHanded = false;
  stored.SoundEnabled = false;
  StoreSettings(stored);

  Start();
  EXPECT_EQ(gm().SelectedControlMethod(), ControlMethods::Tilt);
  EXPECT_FALSE(buttons->ActiveSelf());
  EXPECT_TRUE(tilt->ActiveSelf());
  EXPECT_FALSE(gm().IsRightHandedMode());
  EXPECT_FALSE(right->ActiveSelf());
  EXPECT_TRUE(left->ActiveSelf());
  // The label names the mode a press would switch to, not the one in use: left-handed now, so it
  // offers right-handed.
  EXPECT_EQ(handed->Text(), "Switch to right handed mode");
  // The start saves the settings again; equality shows that the rewrite lost none of the stored
  // values, the disabled sound included.
  EXPECT_EQ(ReadStoredSettings(), stored);
}

TEST_F(GameManagerTest, TheSettingsRecordIsSavedAtEveryStartEvenWhenNothingWasStored) {
  // Makes sure the store is really empty first; otherwise the check after Start could pass on a
  // record left there before.
  ASSERT_FLOAT_EQ(ReadStoredSettings().RotationSensitivity, -1.0f);
  Start();
  EXPECT_EQ(ReadStoredSettings(), SettingsStore{});
}

// The pair holds the stored sensitivity and the one expected after Start.
class StoredSensitivityTest : public GameManagerTest,
                              public ::testing::WithParamInterface<std::pair<float, float>> {};

TEST_P(StoredSensitivityTest, OutOfRangeValuesBecomeFifty) {
  SettingsStore stored;
  stored.RotationSensitivity = GetParam().first;
  StoreSettings(stored);
  Start();
  EXPECT_FLOAT_EQ(gm().RotationSensitivity, GetParam().second);
}

// The accepted range is 10 to 100 with both ends included. Values outside become 50 and are not
// moved to the nearest end: 9.99 gives 50, not 10, and 150 gives 50, not 100.
INSTANTIATE_TEST_SUITE_P(Values, StoredSensitivityTest,
                         ::testing::Values(std::pair{5.0f, 50.0f}, std::pair{150.0f, 50.0f},
                                           std::pair{10.0f, 10.0f}, std::pair{100.0f, 100.0f},
                                           std::pair{73.5f, 73.5f}, std::pair{9.99f, 50.0f}),
                         [](const auto& i) { return sv::test::ParamName("Stored", i.param.first); });

// ---- pause, mute and the back screen ---------------------------------------------------------

TEST_F(GameManagerTest, PausingTwiceThenUnpausingOnceRestoresTheFirstTimeScaleAndMute) {
  AudioMixer mixer("GameManagerTestMixer");
  game.game->MainAudioMixer = &mixer;
  Start();
  // A scale other than 1 tells restoring the earlier value apart from simply resetting it to
  // normal speed.
  Time::SetTimeScale(0.5f);
  gm().SetPausedState(true);
  EXPECT_TRUE(gm().IsPaused());
  EXPECT_TRUE(gm().IsMuted());
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
  float volume = 0.0f;
  ASSERT_TRUE(mixer.GetFloat("MasterVolume", volume));
  EXPECT_FLOAT_EQ(volume, -80.0f);

  // The second pause must not overwrite what the first one remembered. If it did, it would keep
  // scale 0 and muted, and the single unpause would leave the game frozen and silent.
  gm().SetPausedState(true);
  gm().SetPausedState(false);
  EXPECT_FALSE(gm().IsPaused());
  EXPECT_FALSE(gm().IsMuted());
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
  ASSERT_TRUE(mixer.GetFloat("MasterVolume", volume));
  EXPECT_FLOAT_EQ(volume, 0.0f);
  // The mixer is local to this test while the fixture's game lives on after it, so the pointer is
  // cleared before the mixer goes.
  game.game->MainAudioMixer = nullptr;
}

TEST_F(GameManagerTest, UnpausingKeepsAMuteThatWasOnBeforeThePause) {
  Start();
  // The pause has to remember that mute was already on; unpausing puts back that state and does
  // not just switch the sound on.
  gm().SetMutedState(true);
  gm().SetPausedState(true);
  gm().SetPausedState(false);
  EXPECT_TRUE(gm().IsMuted());
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(GameManagerTest, UnpausingRestartsTimeSincePaused) {
  Start();
  game.Frames(8, Dt);
  // Ten frames: the two run by Start and the eight here, 1.25 s in all.
  EXPECT_FLOAT_EQ(gm().TimeSincePaused, 10 * Dt);
  gm().SetPausedState(true);
  game.Frames(8, Dt);
  EXPECT_FLOAT_EQ(gm().TimeSincePaused, 10 * Dt);  // game time stands still
  // The counter restarts on unpausing, not on pausing: it kept its 1.25 s throughout the pause.
  gm().SetPausedState(false);
  EXPECT_FLOAT_EQ(gm().TimeSincePaused, 0.0f);
}

// The parameter says whether the game was already paused before the back screen opened.
class BackscreenTest : public GameManagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BackscreenTest, OpensOverTheScreenAndClosingRestoresThePauseState) {
  const bool pausedBefore = GetParam();
  Start();
  screens().SetScreen(ScreenType::Ingame, true);
  gm().SetPausedState(pausedBefore);
  gm().SetBackscreenState(true);
  EXPECT_TRUE(gm().IsBackscreenOpen());
  EXPECT_TRUE(gm().IsPaused());
  EXPECT_TRUE(screens().IsScreenTopmost(ScreenType::Backscreen));
  // The back screen lies over the HUD without hiding it, so closing it uncovers the HUD with
  // nothing to show again.
  EXPECT_TRUE(game.Screen(ScreenType::Ingame)->ActiveSelf());
  // Opening remembers the earlier pause state. If this repeated call remembered it again, it would
  // note "paused", and in the Running case the toggle below would leave the game stopped.
  gm().SetBackscreenState(true);  // already open: nothing
  gm().ToggleBackscreen();
  EXPECT_FALSE(gm().IsBackscreenOpen());
  EXPECT_EQ(gm().IsPaused(), pausedBefore);
  EXPECT_FALSE(game.Screen(ScreenType::Backscreen)->ActiveSelf());
  EXPECT_TRUE(screens().IsIngame());
}

INSTANTIATE_TEST_SUITE_P(PausedOrNot, BackscreenTest, ::testing::Bool(),
                         [](const auto& i) { return std::string(i.param ? "Paused" : "Running"); });

TEST_F(GameManagerTest, TheBackKeyPausesAGameInProgressThenOpensAndClosesTheBackScreen) {
  Start();
  screens().SetScreen(ScreenType::Ingame, true);
  gm().OnBackKey();
  EXPECT_TRUE(screens().IsScreenTopmost(ScreenType::Pause));
  // The pause screen replaces the HUD, unlike the back screen, which is laid over whatever is
  // there.
  EXPECT_FALSE(game.Screen(ScreenType::Ingame)->ActiveSelf());
  EXPECT_TRUE(gm().IsPaused());
  EXPECT_FALSE(gm().IsBackscreenOpen());

  gm().OnBackKey();  // paused: the back screen comes up instead of pausing again
  EXPECT_TRUE(gm().IsBackscreenOpen());
  EXPECT_TRUE(screens().IsScreenTopmost(ScreenType::Backscreen));
  EXPECT_TRUE(game.Screen(ScreenType::Pause)->ActiveSelf());

  // Closing returns to the pause screen with the game still paused, since it was paused before the
  // back screen opened. It takes more than the back key to resume play.
  gm().OnBackKey();
  EXPECT_FALSE(gm().IsBackscreenOpen());
  EXPECT_TRUE(gm().IsPaused());
  EXPECT_TRUE(screens().IsScreenTopmost(ScreenType::Pause));
}

TEST_F(GameManagerTest, TheBackKeyOnTheMenuTogglesTheBackScreen) {
  Start();
  gm().OnBackKey();
  EXPECT_TRUE(gm().IsBackscreenOpen());
  // The menu is not paused by itself; the back screen pauses it, and closing lifts that pause
  // again.
  EXPECT_TRUE(gm().IsPaused());
  gm().OnBackKey();
  EXPECT_FALSE(gm().IsBackscreenOpen());
  EXPECT_FALSE(gm().IsPaused());
  EXPECT_TRUE(screens().IsScreenTopmost(ScreenType::Menu));
}

TEST_F(GameManagerTest, TheBackKeyDoesNothingWhileBusy) {
  Start();
  screens().SetScreen(ScreenType::Ingame, true);
  gm().IsBackButtonBusy = true;
  gm().OnBackKey();
  EXPECT_TRUE(screens().IsIngame());
  EXPECT_FALSE(gm().IsPaused());
  EXPECT_FALSE(gm().IsBackscreenOpen());
}

// ---- level entry -----------------------------------------------------------------------------

struct EntryCase {
  // Real seconds per frame; the number of frames spent waiting depends on it.
  float dt;
  // Set before entry. At 0 a wait counted in game time would not end, so those cases show that
  // loading can finish while the game is paused.
  float timeScale;
};

class LevelEntryTest : public GameManagerTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(LevelEntryTest, TwoHalfSecondsTenFrameEndsAndOneFrameThenTheHud) {
  const float dt = GetParam().dt;
  GameObject* doctor = game.scene.CreateGameObject("Doctor");
  game.game->DoctorMenuModel = doctor;
  Start();
  Time::SetTimeScale(GetParam().timeScale);
  // Frames spent in the two 0.5 s real-time waits; the first frame end is that of the frame in which
  // they end, so the spawn step runs ten frames later and the HUD comes one frame after it.
  const int waitFrames = static_cast<int>(1.0f / dt + 0.5f);
  // With dt 0.125 the waits take 8 frames and the HUD comes on frame 19; with 0.25 it is 4 and 15,
  // with 0.0625 it is 16 and 27. The 0.5 added above rounds the quotient to the nearest whole
  // frame.
  const int hudFrame = waitFrames + 11;

  gm().EnterGame();
  EXPECT_TRUE(screens().IsScreenTopmost(ScreenType::Loading));
  EXPECT_TRUE(game.Screen(ScreenType::Loading)->ActiveSelf());
  EXPECT_FALSE(game.Screen(ScreenType::Menu)->ActiveSelf());
  // Runs up to the frame before the HUD. The ASSERTs stop at the first frame that leaves the
  // loading screen or enters driving mode early, and name it.
  for (int frame = 1; frame < hudFrame; ++frame) {
    game.scene.Frame(dt);
    ASSERT_TRUE(screens().IsScreenTopmost(ScreenType::Loading)) << "frame " << frame;
    ASSERT_FALSE(gm().IsInVehicleMode()) << "frame " << frame;
  }
  game.scene.Frame(dt);
  EXPECT_TRUE(screens().IsIngame());
  EXPECT_TRUE(game.Screen(ScreenType::Ingame)->ActiveSelf());
  EXPECT_FALSE(game.Screen(ScreenType::Loading)->ActiveSelf());
  EXPECT_TRUE(gm().IsInVehicleMode());
  // The menu's model outlives the loading screen by one frame: still active when the HUD appears,
  // gone after the next.
  EXPECT_TRUE(doctor->ActiveSelf());
  game.scene.Frame(dt);
  EXPECT_FALSE(doctor->ActiveSelf());
  EXPECT_FLOAT_EQ(Time::TimeScale(), GetParam().timeScale);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, LevelEntryTest,
                         ::testing::Values(EntryCase{0.125f, 0.0f}, EntryCase{0.25f, 0.0f},
                                           EntryCase{0.125f, 1.0f}, EntryCase{0.0625f, 0.0f}),
                         [](const auto& i) {
                           return sv::test::ParamName("Frame", i.param.dt, "TimeScale", i.param.timeScale);
                         });

TEST_F(GameManagerTest, TimeSinceLevelEnterRestartsAtTheSpawnAndCountsOnlyWithTheHudInFront) {
  Start();
  screens().SetScreen(ScreenType::Ingame, true);
  game.Frames(4, Dt);
  // Only the four frames with the HUD in front count; the two that Start ran are left out.
  EXPECT_FLOAT_EQ(gm().TimeSinceLevelEnter, 4 * Dt);
  gm().EnterGame();
  // Eight frames for the two waits and ten frame ends. The spawn step has then just run and set
  // the counter back from 0.5 s to 0.
  game.Frames(8 + 10, Dt);  // through the spawn step, still loading
  EXPECT_TRUE(screens().IsScreenTopmost(ScreenType::Loading));
  EXPECT_FLOAT_EQ(gm().TimeSinceLevelEnter, 0.0f);
  game.Frames(1, Dt);  // the HUD comes up after this frame's Update
  EXPECT_FLOAT_EQ(gm().TimeSinceLevelEnter, 0.0f);
  game.Frames(2, Dt);
  EXPECT_FLOAT_EQ(gm().TimeSinceLevelEnter, 2 * Dt);
}

TEST_F(GameManagerTest, LevelEntryAsksForTheVehicleWhenAlwaysAskVehicleSelectionIsSet) {
  game.game->AlwaysAskVehicleSelection = true;
  Start();
  gm().EnterGame();
  // Frame 19 is the one on which the HUD would come up; the vehicle question is in front by then,
  // with the game paused behind it.
  game.Frames(19, Dt);
  EXPECT_TRUE(screens().IsScreenTopmost(ScreenType::BikeSelect));
  EXPECT_TRUE(gm().IsPaused());
}

// The first flag asks at each level entry, even of a player who has chosen before. The second asks
// only while no choice has been recorded, so with hasSelected true it stays silent.
struct ControlQuestionCase {
  bool always;
  bool firstLaunch;
  bool hasSelected;
  bool asks;
};

class ControlQuestionTest : public GameManagerTest,
                            public ::testing::WithParamInterface<ControlQuestionCase> {};

TEST_P(ControlQuestionTest, LevelEntryAsksForTheControlMethodWhenConfigured) {
  game.game->AlwaysAskControlSelection = GetParam().always;
  game.game->AskControlSelectionFirstLaunch = GetParam().firstLaunch;
  Start();
  // Set between Start and EnterGame, because the level entry is what looks at it.
  SaveDataManager::Instance->PlayerAnalytics.HasSelectedControls = GetParam().hasSelected;
  gm().EnterGame();
  game.Frames(19, Dt);
  // The question, the HUD and the pause go together: either the question is in front and the game
  // is paused, or the HUD is in front and the game runs.
  EXPECT_EQ(screens().IsScreenTopmost(ScreenType::ControlSelect), GetParam().asks);
  EXPECT_EQ(screens().IsIngame(), !GetParam().asks);
  EXPECT_EQ(gm().IsPaused(), GetParam().asks);
}

INSTANTIATE_TEST_SUITE_P(Settings, ControlQuestionTest,
                         ::testing::Values(ControlQuestionCase{false, false, false, false},
                                           ControlQuestionCase{true, false, true, true},
                                           ControlQuestionCase{false, true, false, true},
                                           ControlQuestionCase{false, true, true, false}),
                         [](const auto& i) {
                           return sv::test::ParamName(
                               i.param.always ? "Always" : "", i.param.firstLaunch ? "FirstLaunch" : "",
                               i.param.hasSelected ? "Chosen" : "", i.param.asks ? "Asks" : "DoesNotAsk");
                         });

TEST_F(GameManagerTest, ChoosingAControlMethodClosesTheQuestion) {
  GameObject* buttons = game.Child("Buttons", game.Screen(ScreenType::Ingame));
  GameObject* tilt = game.Child("Tilt", game.Screen(ScreenType::Ingame));
  game.game->Hud.ButtonControlsContainer = buttons;
  game.game->Hud.TiltControlsContainer = tilt;
  Start();
  screens().SetScreen(ScreenType::Ingame, true);
  // False lays the question over the HUD instead of replacing it, so closing it is enough to get
  // back to the HUD.
  screens().SetScreen(ScreenType::ControlSelect, false);
  gm().SetControlMethod(ControlMethods::Tilt);
  EXPECT_FALSE(game.Screen(ScreenType::ControlSelect)->ActiveSelf());
  EXPECT_TRUE(screens().IsIngame());
  EXPECT_TRUE(tilt->ActiveSelf());
  EXPECT_FALSE(buttons->ActiveSelf());
  // The joystick has no container of its own here: it shows the same one as the buttons, and only
  // tilt swaps it out.
  gm().SetControlMethod(ControlMethods::Joystick);
  EXPECT_FALSE(tilt->ActiveSelf());
  EXPECT_TRUE(buttons->ActiveSelf());
  EXPECT_TRUE(screens().IsIngame());  // hiding an inactive question changes nothing
}

TEST_F(GameManagerTest, CleanupLevelUnpauses) {
  Start();
  Time::SetTimeScale(0.75f);
  gm().SetPausedState(true);
  // Cleaning up has to go through the normal unpausing, as the remembered scale of 0.75 and the
  // sound both come back.
  gm().CleanupLevel();
  EXPECT_FALSE(gm().IsPaused());
  EXPECT_FALSE(gm().IsMuted());
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.75f);
}

TEST_F(GameManagerTest, SetMapActivatesOnlyThatMapAndRefusesAnUnknownOne) {
  std::vector<GameObject*> maps{game.scene.CreateGameObject("Map0"), game.scene.CreateGameObject("Map1")};
  for (GameObject* m : maps) game.game->MapObjects.emplace_back(m);
  Start();
  gm().SetMap(1);
  EXPECT_EQ(gm().ActiveMapID(), 1);
  EXPECT_FALSE(maps[0]->ActiveSelf());
  EXPECT_TRUE(maps[1]->ActiveSelf());
  LogCapture log;
  // Two maps make 0 and 1 the valid IDs. The check has to come before anything is switched off,
  // since map 1 stays both current and visible.
  gm().SetMap(2);
  EXPECT_EQ(gm().ActiveMapID(), 1);
  EXPECT_TRUE(maps[1]->ActiveSelf());
  EXPECT_TRUE(log.Contains("no map with ID 2"));
  // Goes back to the lower ID, so that showing one map and hiding the other is seen in both
  // directions.
  gm().SetMap(0);
  EXPECT_TRUE(maps[0]->ActiveSelf());
  EXPECT_FALSE(maps[1]->ActiveSelf());
}

// ---- driving, walking and tools --------------------------------------------------------------

class VehicleModeTest : public GameManagerTest {
 protected:
  // The HUD and tool links are filled before Start, and the HUD is put in front last, because the
  // controller button works only there.
  void SetUp() override {
    GameObject* hud = game.Screen(ScreenType::Ingame);
    driving = game.Child("DrivingUI", hud);
    walking = game.Child("WalkingUI", hud);
    tools = game.Child("ToolsPanel", hud);
    medKit = game.scene.CreateGameObject("MedKit");
    stretcher = game.scene.CreateGameObject("Stretcher");
    game.game->Hud.VehicleModeUI = {driving};
    game.game->Hud.WalkingModeUI = {walking};
    game.game->Hands.ToolsPanel = tools;
    game.game->Hands.Tools = {{FPSToolType::STRETCHER, stretcher}, {FPSToolType::MED_KIT, medKit}};
    Start();
    screens().SetScreen(ScreenType::Ingame, true);
  }
  GameObject* driving = nullptr;
  GameObject* walking = nullptr;
  GameObject* tools = nullptr;
  GameObject* medKit = nullptr;
  GameObject* stretcher = nullptr;
};

TEST_F(VehicleModeTest, DrivingAndWalkingShowTheirOwnInterfaces) {
  gm().SetVehicleMode(false);
  EXPECT_FALSE(gm().IsInVehicleMode());
  EXPECT_FALSE(driving->ActiveSelf());
  EXPECT_TRUE(walking->ActiveSelf());
  gm().SelectToolByType(FPSToolType::MED_KIT);
  // Opened after the tool is chosen, because choosing closes the panel. In the other order the
  // check below would pass without the mode switch doing anything.
  tools->SetActive(true);
  gm().SetVehicleMode(true);
  EXPECT_TRUE(gm().IsInVehicleMode());
  EXPECT_TRUE(driving->ActiveSelf());
  EXPECT_FALSE(walking->ActiveSelf());
  EXPECT_FALSE(tools->ActiveSelf());
  // Getting in empties the hands: the selection goes back to NONE and the tool's object is hidden
  // with it.
  EXPECT_EQ(gm().SelectedTool(), FPSToolType::NONE);
  EXPECT_FALSE(medKit->ActiveSelf());
}

TEST_F(VehicleModeTest, TheTopControllerButtonSwitchesOnlyWithTheHudInFront) {
  gm().SetVehicleMode(true);
  // The middle flag is the one that switches between driving and walking; the others stay false.
  gm().OnControllerButtons(false, true, false);
  EXPECT_FALSE(gm().IsInVehicleMode());
  screens().SetScreen(ScreenType::Pause, true);
  // The same call would put the player back in the vehicle if the HUD were in front; behind the
  // pause screen it is ignored.
  gm().OnControllerButtons(false, true, false);
  EXPECT_FALSE(gm().IsInVehicleMode());
}

TEST_F(VehicleModeTest, CarDestroyedPutsAWalkingPlayerBackInTheVehicle) {
  gm().SetVehicleMode(false);
  gm().CarDestroyed();
  EXPECT_TRUE(gm().IsInVehicleMode());
}

TEST_F(VehicleModeTest, SelectingAToolShowsOnlyThatToolAndClosesThePanel) {
  tools->SetActive(true);
  gm().SelectToolByType(FPSToolType::STRETCHER);
  EXPECT_EQ(gm().SelectedTool(), FPSToolType::STRETCHER);
  EXPECT_TRUE(stretcher->ActiveSelf());
  EXPECT_FALSE(medKit->ActiveSelf());
  EXPECT_FALSE(tools->ActiveSelf());
  // Hiding the other tools does not depend on finding the requested one, so a type missing from
  // the list leaves no tool visible.
  gm().SelectToolByType(FPSToolType::OXYGEN);  // no such tool: empty hands shown
  EXPECT_FALSE(stretcher->ActiveSelf());
  EXPECT_FALSE(medKit->ActiveSelf());
  // The lookup goes by the tool list and not by what is shown: it still finds the stretcher, which
  // has just been hidden.
  ASSERT_TRUE(gm().Stretcher().has_value());
  EXPECT_EQ(gm().Stretcher()->ToolObject.Get(), stretcher);
}

// Separate counters, so an event delivered to the wrong handler would show up.
struct ToolListener {
  int tools = 0;
  int interacts = 0;
  void OnTool() { ++tools; }
  void OnInteract() { ++interacts; }
};

TEST_F(VehicleModeTest, ToolAndInteractEventsReachTheirListenersUntilTheyLeave) {
  gm().UseTool();  // nobody listening: nothing happens
  ToolListener step;
  gm().OnToolUsed += GameManager::UseToolAction::Bind(&step, &ToolListener::OnTool);
  gm().OnInteractUsed += GameManager::UseInteractAction::Bind(&step, &ToolListener::OnInteract);
  gm().UseTool();
  gm().UseTool();
  gm().UseInteract();
  EXPECT_EQ(step.tools, 2);
  EXPECT_EQ(step.interacts, 1);
  // Built anew instead of kept from the subscription: actions are matched by object and method, so
  // an equal one removes the first.
  gm().OnToolUsed -= GameManager::UseToolAction::Bind(&step, &ToolListener::OnTool);
  gm().UseTool();
  // Leaving one event must not touch the other: the interact count goes on to 2 while the tool
  // count stays at 2.
  gm().UseInteract();
  EXPECT_EQ(step.tools, 2);
  EXPECT_EQ(step.interacts, 2);
}

// ---- hand layout, flashes, sensitivity, pedestrians ------------------------------------------

TEST_F(GameManagerTest, AUserToggleOfTheHandLayoutIsSavedButACodeChangeIsNot) {
  UILabel* handed = game.Child("Handed", game.Screen(ScreenType::Ingame))->AddComponent<UILabel>();
  game.game->Hud.HandedModeLabel = handed;
  Start();
  EXPECT_EQ(handed->Text(), "Switch to left handed mode");
  // The user's toggle flips the layout and asks for a save; it starts from right-handed, the
  // default.
  gm().ToggleHandedMode();
  EXPECT_FALSE(gm().IsRightHandedMode());
  EXPECT_EQ(handed->Text(), "Switch to right handed mode");
  game.Frames(1, Dt);  // saved as the frame ends
  EXPECT_FALSE(ReadStoredSettings().IsRightHanded);
  // The second argument false changes the layout without saving it, for switches the player did
  // not ask for.
  gm().SetHandedMode(true, false);
  EXPECT_EQ(handed->Text(), "Switch to left handed mode");
  game.Frames(1, Dt);
  EXPECT_FALSE(ReadStoredSettings().IsRightHanded);
  // The settings in memory keep the player's choice too. Had they taken the change, a later save
  // for another reason would write it out.
  EXPECT_FALSE(SaveDataManager::Instance->PlayerSettings.IsRightHanded);
}

TEST_F(GameManagerTest, AStoppedFlashRewindsDisablesAndTurnsTheButtonBlack) {
  GameObject* button = game.Child("Bike", game.Screen(ScreenType::Ingame));
  UISprite* sprite = button->AddComponent<UISprite>();
  TweenColor* tween = button->AddComponent<TweenColor>();
  tween->from = Color(1.0f, 1.0f, 1.0f, 1.0f);
  tween->to = Color(1.0f, 0.0f, 0.0f, 1.0f);
  tween->SetStyle(UITweener::Style::PingPong);
  tween->SetEnabled(false);
  game.game->Hud.BikeSelectFlash = tween;
  Start();
  // Start leaves the menu in front and the HUD inactive; the button sits under the HUD and its
  // tween would not advance there.
  game.Screen(ScreenType::Ingame)->SetActive(true);
  gm().SetIngameBikeSelectFlashState(true);
  EXPECT_TRUE(tween->Enabled());
  game.Frames(3, Dt);
  // Makes sure the flash has really moved on, so the factor of 0 below proves a rewind.
  EXPECT_GT(tween->TweenFactor(), 0.0f);
  gm().SetIngameBikeSelectFlashState(false);
  EXPECT_FALSE(tween->Enabled());
  EXPECT_FLOAT_EQ(tween->TweenFactor(), 0.0f);
  // Black is neither end of the tween, which runs from white to red, so stopping has to set the
  // colour itself. The frames that follow show that the disabled tween does not paint over it.
  EXPECT_EQ(sprite->GetColor(), Color(0.0f, 0.0f, 0.0f, 1.0f));
  game.Frames(3, Dt);
  EXPECT_EQ(sprite->GetColor(), Color(0.0f, 0.0f, 0.0f, 1.0f));
}

// Needs a scene but not the start routine, so it activates its own and runs no frames.
TEST(RotationSensitivityTest, EachModeHasItsMultiplierAndAnyOtherValueIsOne) {
  GameTestScene game;
  game.Activate();
  using M = GameManager::RotationSensitivityModes;
  // Modes 0 to 5 have their own multipliers; 6 and -1 lie just outside on either side and fall
  // back to 1.
  const std::vector<std::pair<int, float>> cases{{0, 0.5f}, {1, 0.75f}, {2, 1.0f}, {3, 1.5f},
                                                 {4, 2.0f}, {5, 3.0f},  {6, 1.0f}, {-1, 1.0f}};
  for (const auto& [mode, multiplier] : cases) {
    // The mode lives in the state of the scene, and the multiplier is worked out on each call, so
    // a change takes effect without restarting.
    GameState::For(game.scene).rotationSenstivityMode = static_cast<M>(mode);
    EXPECT_FLOAT_EQ(game.game->GetRotationSensitivity(), multiplier) << "mode " << mode;
  }
}

TEST_F(GameManagerTest, HittingPeopleShowsOnePopupUntilItIsConfirmed) {
  Start();
  gm().HandleTuchingPeople();
  EXPECT_EQ(game.title->Text(), "Mission Failed");
  EXPECT_EQ(game.body->Text(), "The ambulance is supposed to protect civilians. Do not drive recklessly.");
  MessagePopupManager::Instance->OnYesClick();  // confirming re-arms the trigger
  EXPECT_FALSE(game.dialog->ActiveSelf());
  gm().HandleTuchingPeople();
  EXPECT_TRUE(game.dialog->ActiveSelf());
  // Takes over the title without confirming the open popup. If the next hit fired again, the title
  // would return to "Mission Failed".
  MessagePopupManager::Instance->ShowMessage("Other", "dialog");
  gm().HandleTuchingPeople();  // not yet acknowledged: nothing
  EXPECT_EQ(game.title->Text(), "Other");
}

TEST_F(GameManagerTest, ThePersonalisationScreenOpensOverOthersAndContinuingShowsTheMenu) {
  Start();
  // Starts from a screen other than the menu, so that hiding, which uncovers Loading, can be told
  // apart from continuing, which goes to the menu.
  screens().SetScreen(ScreenType::Loading, true);
  gm().ShowPersonalisationScreen();
  EXPECT_TRUE(screens().IsScreenTopmost(ScreenType::AdPersonalisation));
  EXPECT_TRUE(game.Screen(ScreenType::Loading)->ActiveSelf());
  gm().HidePersonalisationScreen();
  EXPECT_TRUE(screens().IsScreenTopmost(ScreenType::Loading));
  gm().ShowPersonalisationScreen();
  // Continuing replaces the whole stack: both the personalisation screen and the loading screen
  // beneath it are switched off.
  gm().ContinuePastAdPersonalisation();
  EXPECT_TRUE(screens().IsScreenTopmost(ScreenType::Menu));
  EXPECT_FALSE(game.Screen(ScreenType::AdPersonalisation)->ActiveSelf());
  EXPECT_FALSE(game.Screen(ScreenType::Loading)->ActiveSelf());
}

TEST_F(GameManagerTest, TheMissionDebugSwitchShowsItsButton) {
  GameObject* swap = game.Child("Swap", game.Screen(ScreenType::Ingame));
  // Hidden to begin with, so the first check can pass only if the switch shows the button.
  swap->SetActive(false);
  game.game->Hud.swapMissionDebugButton = swap;
  Start();
  gm().SetMissionDebugMode(true);
  EXPECT_TRUE(swap->ActiveSelf());
  gm().SetMissionDebugMode(false);
  EXPECT_FALSE(swap->ActiveSelf());
}

}  // namespace
}  // namespace sv::test
