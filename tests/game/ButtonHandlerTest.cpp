/*
 * Presses ButtonHandler buttons in a ControlsTestScene and checks what changes in the game
 * manager, screens, vehicles, popups, toasts and stored records. The trigger tests send pointer
 * touches through whole frames, while the action tests call CallEvent or OnControllerSelect
 * directly and so skip the touch handling. A test first places whatever must exist at start-up,
 * then calls game.Start() or InGame(), and only then presses. Tests that read a stored record run
 * a frame after the press first, so that a save has had its chance to reach the preferences.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ControlsTestScene.h"
#include "TestNames.h"
#include "game/ButtonHandler.h"
#include "input/AccelerometerManager.h"
#include "platform/core/Log.h"
#include "platform/services/DeviceServices.h"
#include "platform/ui/UISprite.h"
#include "platform/vehicle/VehicleDamage.h"
#include "vehicles/VehicleHandler.h"

namespace sv::test {
namespace {

using BT = ButtonHandler::ButtonType;
using ET = ButtonHandler::EventType;

// Shared base of the suites here. The scene is built but not started, so a test can still add
// managers, maps or panels before it calls game.Start().
class ButtonHandlerTest : public ::testing::Test {
 protected:
  // The presenter is set on the class, not on an object, and its lambda holds this fixture's
  // pointer. The destructor therefore has to clear it, or a later toast would write into a
  // destroyed vector.
  ButtonHandlerTest() {
    SystemToast::SetPresenter([this](std::string_view text) { toasts.emplace_back(text); });
  }
  ~ButtonHandlerTest() override { SystemToast::SetPresenter(nullptr); }

  /// A 100 × 100 button in the middle of the screen, below `parent` (a screen, or the root when null).
  ButtonHandler* MakeButton(BT action, ET event = ET::OnClick, GameObject* parent = nullptr) {
    GameObject* go = game.Child("Button", parent ? parent : game.rootObject);
    auto* sprite = go->AddComponent<UISprite>();
    sprite->SetSize(100.0f, 100.0f);
    sprite->SetInteractive(true);
    auto* button = go->AddComponent<ButtonHandler>();
    button->ButtonActionType = action;
    button->ButtonEventType = event;
    return button;
  }
  // Works on buttons from MakeButton because the sprite added there is found as the UIWidget. A
  // button built without a widget would give a null pointer here.
  Vector2 Centre(const ButtonHandler* button) const {
    return button->GetGameObject().GetComponent<UIWidget>()->ScreenRect().Center();
  }
  // Reads the record from the preferences, not the live PlayerSettings, so a test can tell a
  // changed setting from a saved one. The record passed along carries a sensitivity of -1, which
  // no test here stores, so it cannot be mistaken for a saved value such as 72.
  SettingsStore StoredSettings() const {
    SettingsStore marker;
    marker.RotationSensitivity = -1.0f;
    return game.save->DecryptString(
        game.prefs->GetString(SaveDataManager::KeyName(SaveDataManager::SaveDataTypes::SavedData_Settings)),
        marker);
  }
  AnalyticsStore StoredAnalytics() const {
    return game.save->DecryptString(
        game.prefs->GetString(SaveDataManager::KeyName(SaveDataManager::SaveDataTypes::SavedData_Analytics)),
        AnalyticsStore{});
  }
  /// The game as it stands during play: the HUD in front, driving.
  void InGame() {
    // The manager has to be started before its mode and the front screen are set, so tests that
    // need objects at start-up create them before calling InGame.
    game.Start();
    gm().SetVehicleMode(true);
    game.screenManager->SetScreen(ScreenType::Ingame, true);
  }
  bool Topmost(ScreenType type) const { return game.screenManager->IsScreenTopmost(type); }
  GameManager& gm() const { return *GameManager::Instance; }
  bool ClickPlaying() const { return game.ClickSource().Source().IsPlaying(); }
  int ActiveVehicle() const { return game.vehicles->ActiveVehicleId; }

  ControlsTestScene game;
  std::vector<std::string> toasts;
};

// ---- triggers --------------------------------------------------------------------------------

struct TriggerCase {
  const char* name;
  ET event;
  // Plays the whole gesture at the given point, including the frames it needs; the test runs none
  // afterwards.
  std::function<void(ControlsTestScene&, Vector2)> touch;
  // How often the action must have run by the end of the gesture.
  int expected;
};

class ButtonTriggerTest : public ButtonHandlerTest, public ::testing::WithParamInterface<TriggerCase> {};

// UseTool serves as the probe because it raises OnToolUsed on each run, so the counter shows the
// number of runs and not just that one took place.
TEST_P(ButtonTriggerTest, RunsTheActionOnlyForItsKindOfTouch) {
  const TriggerCase& c = GetParam();
  game.Start();
  int uses = 0;
  gm().OnToolUsed.Add([&] { ++uses; });
  ButtonHandler* button = MakeButton(BT::UseTool, c.event);
  game.Frame();
  c.touch(game, Centre(button));
  EXPECT_EQ(uses, c.expected);
}

void Tap(ControlsTestScene& g, Vector2 at) {
  g.pointer->Tap(at);
  g.Frame();
}
// The three frames after the release are there to catch a button that goes on repeating: a held
// button must count 5, not 8.
void HoldFiveFrames(ControlsTestScene& g, Vector2 at) {
  g.pointer->Down(at);
  for (int i = 0; i < 5; ++i) g.Frame();
  g.pointer->Up(at);
  for (int i = 0; i < 3; ++i) g.Frame();
}
// The second tap follows in the very next frame, so a click button sees two clicks and a
// double-click button sees one double click.
void DoubleTap(ControlsTestScene& g, Vector2 at) {
  Tap(g, at);
  Tap(g, at);
}

// The same gestures are run against different event types, so a row differs from its neighbour in
// one thing only. A double tap counts 2 for OnClick but 1 for OnDoubleClick, and a tap that begins
// and ends within one frame never counts as held.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonTriggerTest,
    ::testing::Values(TriggerCase{"ClickTapped", ET::OnClick, Tap, 1},
                      TriggerCase{"ClickHeldThenReleased", ET::OnClick, HoldFiveFrames, 1},
                      TriggerCase{"ClickDoubleTapped", ET::OnClick, DoubleTap, 2},
                      TriggerCase{"PressTapped", ET::OnPress, Tap, 1},
                      TriggerCase{"PressHeld", ET::OnPress, HoldFiveFrames, 1},
                      TriggerCase{"ReleaseNeverRuns", ET::OnRelease, HoldFiveFrames, 0},
                      TriggerCase{"DoubleClickTappedOnce", ET::OnDoubleClick, Tap, 0},
                      TriggerCase{"DoubleClickTappedTwice", ET::OnDoubleClick, DoubleTap, 1},
                      // The frame of the press and the four after it; none once released.
                      TriggerCase{"WhilePressedEveryHeldFrame", ET::OnUpdateWhilePressed, HoldFiveFrames, 5},
                      TriggerCase{"WhilePressedTappedOnce", ET::OnUpdateWhilePressed, Tap, 0}),
    [](const ::testing::TestParamInfo<TriggerCase>& info) { return std::string(info.param.name); });

// The pointer stays down throughout. Two held frames give two uses; the hidden frame and the two
// after it must add none, although the finger is still on the button, so the count stays at 2
// instead of reaching 5.
TEST_F(ButtonHandlerTest, AButtonHiddenWhileHeldStopsRepeatingAndDoesNotResumeWhenShown) {
  game.Start();
  int uses = 0;
  gm().OnToolUsed.Add([&] { ++uses; });
  ButtonHandler* button = MakeButton(BT::UseTool, ET::OnUpdateWhilePressed);
  game.Frame();
  game.pointer->Down(Centre(button));
  game.Frame();
  game.Frame();
  ASSERT_EQ(uses, 2);
  button->GetGameObject().SetActive(false);
  game.Frame();
  button->GetGameObject().SetActive(true);
  game.Frame();
  game.Frame();
  EXPECT_EQ(uses, 2);
  EXPECT_FALSE(button->IsPressDown());
}

TEST_F(ButtonHandlerTest, AHeldPauseButtonPausesOnceAndTheTimeScaleBeforeItComesBack) {
  InGame();
  Time::SetTimeScale(0.5f);
  // Outside the screens, so showing the pause screen does not hide it.
  ButtonHandler* pause = MakeButton(BT::PauseGame, ET::OnUpdateWhilePressed);
  game.Frame();
  game.pointer->Down(Centre(pause));
  for (int i = 0; i < 4; ++i) game.Frame();
  EXPECT_TRUE(gm().IsPaused());
  EXPECT_TRUE(Topmost(ScreenType::Pause));
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_FLOAT_EQ(gm().TimescaleBeforePause, 0.5f);
  EXPECT_FALSE(gm().MutedStateBeforePause);
  // The button has to be let go first, since while held it would ask for the pause again in the
  // next frame.
  game.pointer->Up(Centre(pause));
  game.Frame();
  gm().SetPausedState(false);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
  EXPECT_FALSE(gm().IsMuted());
  // The time scale belongs to the process and not to this scene, so it is put back for the tests
  // that follow.
  Time::SetTimeScale(1.0f);
}

// ---- feedback and the unknown actions ---------------------------------------------------------

TEST_F(ButtonHandlerTest, FeedbackFollowsTheActionWhenAsked) {
  game.Start();
  ButtonHandler* button = MakeButton(BT::DoRefuel);
  // The pulse count is a running total that earlier tests may have raised, so only the difference
  // from this value means anything.
  const int64_t pulses = Haptics::PulseCount();
  button->CallEvent();
  EXPECT_EQ(Haptics::PulseCount(), pulses);
  EXPECT_FALSE(ClickPlaying());
  button->DoHapticFeedback = true;
  button->DoAudioFeedback = true;
  button->CallEvent();
  EXPECT_EQ(Haptics::PulseCount(), pulses + 1);
  ASSERT_TRUE(ClickPlaying());
  EXPECT_EQ(game.ClickSource().GetTransform().Position(),
            Vector3(1.0f, 2.0f, 3.0f));  // at the player's camera
}

class UnknownActionTest : public ButtonHandlerTest, public ::testing::WithParamInterface<int> {};

// Both feedback flags are on, so the silence must come from the action being unknown.
// OnControllerSelect is used here in place of CallEvent, which shows that this way in reports
// unknown actions too.
TEST_P(UnknownActionTest, LogsUnknownButtonActionAndGivesNoFeedback) {
  game.Start();
  ButtonHandler* button = MakeButton(static_cast<BT>(GetParam()));
  button->DoHapticFeedback = true;
  button->DoAudioFeedback = true;
  const int64_t pulses = Haptics::PulseCount();
  // Capturing starts after the setup, so the count covers only what the press itself logs.
  LogCapture log;
  button->OnControllerSelect();
  EXPECT_EQ(log.Count("Unknown button action!"), 1);
  EXPECT_EQ(Haptics::PulseCount(), pulses);
  EXPECT_FALSE(ClickPlaying());
}

// The members without an action, the gaps of the table, and values beyond either end.
INSTANTIATE_TEST_SUITE_P(Values, UnknownActionTest,
                         ::testing::Values(3, 12, 13, 14, 15, 30, 31, 32, 33, 34, 49, 54, 64, -1, 1000),
                         [](const auto& i) { return sv::test::ParamName("Value", i.param); });

// ---- actions -----------------------------------------------------------------------------------

TEST_F(ButtonHandlerTest, ALockedVehicleChangesNothingButStillGivesFeedback) {
  // The selection screen is laid over the HUD and the game paused, as it would be when a player
  // picks a vehicle. A refused choice must leave vehicle, screen and pause alone, yet still click
  // and pulse.
  InGame();
  game.screenManager->SetScreen(ScreenType::BikeSelect, false);
  gm().SetPausedState(true);
  ButtonHandler* bike3 = MakeButton(BT::SelectBike3);
  bike3->DoHapticFeedback = true;
  bike3->DoAudioFeedback = true;
  const int64_t pulses = Haptics::PulseCount();
  bike3->CallEvent();
  EXPECT_EQ(ActiveVehicle(), 0);
  EXPECT_TRUE(Topmost(ScreenType::BikeSelect));
  EXPECT_TRUE(gm().IsPaused());
  EXPECT_EQ(Haptics::PulseCount(), pulses + 1);
  EXPECT_TRUE(ClickPlaying());

  // SelectBike3 stands for index 2. With a threshold of 0 the same button now succeeds, which
  // shows that the distance alone had blocked it; success also closes the selection and resumes
  // play.
  game.vehicles->Vehicles[2].MilageNeededToUse = 0.0f;  // no threshold left
  bike3->CallEvent();
  EXPECT_EQ(ActiveVehicle(), 2);
  EXPECT_TRUE(Topmost(ScreenType::Ingame));
  EXPECT_FALSE(game.Screen(ScreenType::BikeSelect)->ActiveSelf());
  EXPECT_FALSE(gm().IsPaused());
}

// The buttons run from 8 down to 1 because vehicle 0 is active at the start. Each press must then
// change the vehicle, whereas beginning with SelectBike1 would prove nothing about that button.
TEST_F(ButtonHandlerTest, EveryVehicleButtonSelectsItsOwnVehicleWhenUsable) {
  InGame();
  game.vehicles->TotalDriveDistance = 100.0f;  // every threshold met
  const BT bikes[] = {BT::SelectBike8, BT::SelectBike7, BT::SelectBike6, BT::SelectBike5,
                      BT::SelectBike4, BT::SelectBike3, BT::SelectBike2, BT::SelectBike1};
  std::vector<int> selected;
  for (BT bike : bikes) {
    MakeButton(bike)->CallEvent();
    selected.push_back(ActiveVehicle());
  }
  EXPECT_EQ(selected, (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0}));
}

TEST_F(ButtonHandlerTest, TheFirstVehicleNeedsNoUnlock) {
  InGame();
  // Moves away from vehicle 0 first; otherwise the final check would hold even if the button did
  // nothing.
  game.vehicles->OnVehicleChanged(1, false);
  game.vehicles->Vehicles[0].MilageNeededToUse = 100.0f;  // a threshold the first vehicle ignores
  MakeButton(BT::SelectBike1)->CallEvent();
  EXPECT_EQ(ActiveVehicle(), 0);
}

TEST_F(ButtonHandlerTest, VehicleSelectionOpensOverTheHudAndPauses) {
  InGame();
  MakeButton(BT::ShowBikeSelect)->CallEvent();
  EXPECT_TRUE(Topmost(ScreenType::BikeSelect));
  EXPECT_TRUE(game.Screen(ScreenType::Ingame)->ActiveSelf());  // shown over the HUD
  EXPECT_TRUE(gm().IsPaused());
}

// The devices to connect, and whether the press must also open the keyboard help. Either kind of
// device blocks the change of controls.
struct ChangeControlsCase {
  const char* name;
  std::vector<std::string> devices;
  bool expectHelp;
};

class ChangeControlsTest : public ButtonHandlerTest,
                           public ::testing::WithParamInterface<ChangeControlsCase> {};

TEST_P(ChangeControlsTest, WithAControllerActiveOnlyTheToastAndForAKeyboardTheHelp) {
  const ChangeControlsCase& c = GetParam();
  InGame();
  game.screenManager->SetScreen(ScreenType::Pause, true);
  game.Connect(c.devices);
  // Connecting a device is not enough: some input from it has to be read before the manager counts
  // a controller as active, and the assertion below confirms that this happened.
  game.device.PressKey(KeyCode::DownArrow);  // read through the pad column as well
  game.Frame();
  game.device.ReleaseKey(KeyCode::DownArrow);
  game.Frame();
  ASSERT_TRUE(game.input->IsControllerActive());
  // Popups and toasts from the connection are cleared away, so whatever is open or listed
  // afterwards comes from the button.
  if (game.popups->IsOpen()) game.popups->OnYesClick();  // the help shown when a keyboard appeared
  toasts.clear();

  MakeButton(BT::ChangeControls)->CallEvent();
  EXPECT_EQ(toasts, std::vector<std::string>{"You can only change controls while playing in touch mode!"});
  EXPECT_EQ(game.popups->IsOpen(), c.expectHelp);
  if (c.expectHelp) {
    EXPECT_EQ(game.title->Text(), InputManager::kKeyboardHelpTitle);
  }
  EXPECT_TRUE(Topmost(ScreenType::Pause));
  EXPECT_FALSE(game.Screen(ScreenType::ControlSelectAdvanced)->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Devices, ChangeControlsTest,
                         ::testing::Values(ChangeControlsCase{"Keyboard", {"Keyboard"}, true},
                                           ChangeControlsCase{"XboxPad", {"Xbox 360 Controller"}, false}),
                         [](const ::testing::TestParamInfo<ChangeControlsCase>& info) {
                           return std::string(info.param.name);
                         });

// The counterpart of the controller cases: with no device connected the same button replaces the
// pause screen and raises no toast.
TEST_F(ButtonHandlerTest, ChangeControlsByTouchOpensTheAdvancedControlScreen) {
  InGame();
  game.screenManager->SetScreen(ScreenType::Pause, true);
  MakeButton(BT::ChangeControls)->CallEvent();
  EXPECT_TRUE(Topmost(ScreenType::ControlSelectAdvanced));
  EXPECT_FALSE(game.Screen(ScreenType::Pause)->ActiveSelf());
  EXPECT_TRUE(toasts.empty());
}

// The button flips the live setting at once but does not save it. The store must still hold the
// old value a frame later, and only the save made by UnPauseGame carries the change along.
TEST_F(ButtonHandlerTest, TheHeartRateMuteIsStoredWithTheNextSettingsSave) {
  InGame();
  ASSERT_TRUE(StoredSettings().HeartrateSoundEnabled);
  MakeButton(BT::ToggleMuteHeartrateMonitor)->CallEvent();
  EXPECT_FALSE(game.save->PlayerSettings.HeartrateSoundEnabled);
  game.Frame();
  EXPECT_TRUE(StoredSettings().HeartrateSoundEnabled);

  gm().SetPausedState(true);
  MakeButton(BT::UnPauseGame)->CallEvent();
  game.Frame();
  EXPECT_FALSE(StoredSettings().HeartrateSoundEnabled);
}

// The tilt manager is added before the start. The sensitivity and the acceleration are set while
// paused because unpausing is the moment that saves the one and samples the other.
TEST_F(ButtonHandlerTest, UnpauseShowsTheHudSavesTheSensitivityAndTakesTheTiltAsNeutral) {
  auto* tilt = game.managers->AddComponent<AccelerometerManager>();
  InGame();
  MakeButton(BT::PauseGame)->CallEvent();
  ASSERT_TRUE(gm().IsPaused());
  gm().RotationSensitivity = 72.0f;
  // A vector of length 1 (0.36 + 0.64), tilted about 37 degrees from lying flat. Once taken as
  // neutral it must read as (0, 0, -1), so a missing calibration would show up as x = 0.6.
  game.device.SetAcceleration(Vector3(0.6f, 0.0f, -0.8f));
  MakeButton(BT::UnPauseGame)->CallEvent();
  EXPECT_FALSE(gm().IsPaused());
  EXPECT_TRUE(Topmost(ScreenType::Ingame));
  EXPECT_FALSE(game.Screen(ScreenType::Pause)->ActiveSelf());
  game.Frame();
  EXPECT_FLOAT_EQ(StoredSettings().RotationSensitivity, 72.0f);
  // The pose held when unpausing now reads as lying flat.
  const Vector3 neutral = tilt->GetAngle(true);
  EXPECT_NEAR(neutral.x, 0.0f, 1e-4f);
  EXPECT_NEAR(neutral.z, -1.0f, 1e-4f);
}

// A button and the control method it must leave both in the game manager and in the stored
// settings.
struct ControlChoiceCase {
  BT button;
  ControlMethods method;
};

class ControlChoiceTest : public ButtonHandlerTest,
                          public ::testing::WithParamInterface<ControlChoiceCase> {};

// One press has to update two separate records: the settings get the method, and the analytics
// remember that a choice was made. It must also close the selection screen and resume the game.
TEST_P(ControlChoiceTest, AppliesTheMethodSavesBothRecordsAndResumes) {
  game.managers->AddComponent<AccelerometerManager>();
  InGame();
  game.screenManager->SetScreen(ScreenType::ControlSelect, true);
  gm().SetPausedState(true);
  MakeButton(GetParam().button)->CallEvent();
  game.Frame();
  EXPECT_EQ(gm().SelectedControlMethod(), GetParam().method);
  EXPECT_EQ(StoredSettings().ControlMethod, GetParam().method);
  EXPECT_TRUE(StoredAnalytics().HasSelectedControls);
  EXPECT_TRUE(Topmost(ScreenType::Ingame));
  EXPECT_FALSE(game.Screen(ScreenType::ControlSelect)->ActiveSelf());
  EXPECT_FALSE(gm().IsPaused());
}

// The test names come from the button's own name and the result is dereferenced, so a button
// listed here must have an entry in the name table.
INSTANTIATE_TEST_SUITE_P(
    Methods, ControlChoiceTest,
    ::testing::Values(ControlChoiceCase{BT::SelectJoystickControls, ControlMethods::Joystick},
                      ControlChoiceCase{BT::SelectTiltControls, ControlMethods::Tilt}),
    [](const auto& i) { return std::string(*ButtonHandler::ButtonTypeName(i.param.button)); });

TEST_F(ButtonHandlerTest, MainMenuCleansTheLevelUpAndShowsOnlyTheMenu) {
  InGame();
  gm().SetPausedState(true);
  // Both axes are given values other than zero, so that the zeros read at the end show a reset and
  // not an axis nobody touched.
  game.input->SetAxis("Vertical_TouchInput", 1.0f);
  game.input->SetAxis("Acceleration", 0.5f);
  MakeButton(BT::GoMainMenu)->CallEvent();
  EXPECT_TRUE(Topmost(ScreenType::Menu));
  EXPECT_FALSE(game.Screen(ScreenType::Ingame)->ActiveSelf());
  EXPECT_FALSE(gm().IsPaused());
  EXPECT_EQ(game.camera->CurrentCameraMode, CameraManager::CameraMode::Menu);
  EXPECT_EQ(game.input->GetExtraAxisVal("Vertical_TouchInput"), 0.0f);
  EXPECT_EQ(game.input->GetExtraAxisVal("Acceleration"), 0.0f);
}

class StartMapTest : public ButtonHandlerTest, public ::testing::WithParamInterface<std::pair<BT, int>> {};

// The map objects must be in the list before the start, and the chosen ID indexes them. Vehicle 5
// is used as the remembered one because it differs from the vehicle active at the start.
TEST_P(StartMapTest, ChoosesTheMapRestoresTheVehicleAndEnters) {
  for (int i = 0; i < 2; ++i) game.game->MapObjects.emplace_back(game.scene.CreateGameObject("Map"));
  game.Start();
  game.save->PlayerAnalytics.LastSelectedVehicleID = 5;
  MakeButton(GetParam().first)->CallEvent();
  EXPECT_EQ(gm().ActiveMapID(), GetParam().second);
  EXPECT_TRUE(gm().MapObjects[static_cast<size_t>(GetParam().second)]->ActiveSelf());
  EXPECT_EQ(ActiveVehicle(), 5);
  EXPECT_TRUE(Topmost(ScreenType::Loading));  // the level entry has begun
  // The loading screen is up straight after the press and gives way only as frames pass; 80 frames
  // are enough for it to finish here.
  for (int i = 0; i < 80; ++i) game.Frame();
  EXPECT_TRUE(Topmost(ScreenType::Ingame));
}

INSTANTIATE_TEST_SUITE_P(Maps, StartMapTest,
                         ::testing::Values(std::pair{BT::StartGameMap1, 0}, std::pair{BT::StartGameMap2, 1}),
                         [](const auto& i) {
                           return std::string(*ButtonHandler::ButtonTypeName(i.param.first));
                         });

// The vehicle and siren state before the press, then what one press must leave: the siren type,
// the button's opacity (1 when on, 0.75 when off) and whether a message opens.
struct SirenCase {
  const char* name;
  bool hasSiren;
  bool wasOn;
  SirenTypes expectedType;
  float expectedAlpha;
  bool expectPopup;
};

class SirenButtonTest : public ButtonHandlerTest, public ::testing::WithParamInterface<SirenCase> {};

TEST_P(SirenButtonTest, SwitchesTheSirenAndShowsItOnTheButton) {
  const SirenCase& c = GetParam();
  InGame();
  // Vehicle 1 stands for the vehicles without a siren.
  if (!c.hasSiren) game.vehicles->OnVehicleChanged(1, false);
  // Wail differs from the Stinger that the button switches on, so the row that starts with the
  // siren on also shows that any running type is turned off, not just the button's own.
  if (c.wasOn) game.vehicles->ChangeSirenType(SirenTypes::Wail);
  ButtonHandler* siren = MakeButton(BT::ToggleSiren);
  siren->CallEvent();
  EXPECT_EQ(game.ActiveVehicle().ActiveSirenType, c.expectedType);
  EXPECT_FLOAT_EQ(siren->GetGameObject().GetComponent<UIWidget>()->Alpha(), c.expectedAlpha);
  EXPECT_EQ(game.popups->IsOpen(), c.expectPopup);
  if (c.expectPopup) {
    EXPECT_EQ(game.title->Text(), "Vehicle does not have a siren attached!");
    EXPECT_EQ(game.body->Text(), "This vehicle does not have a siren!");
  }
}

INSTANTIATE_TEST_SUITE_P(
    States, SirenButtonTest,
    ::testing::Values(SirenCase{"OffToStinger", true, false, SirenTypes::Stinger, 1.0f, false},
                      SirenCase{"OnToOff", true, true, SirenTypes::None, 0.75f, false},
                      SirenCase{"NoSiren", false, false, SirenTypes::None, 0.75f, true}),
    [](const ::testing::TestParamInfo<SirenCase>& info) { return std::string(info.param.name); });

TEST_F(ButtonHandlerTest, AboutShowsTheCredits) {
  game.Start();
  MakeButton(BT::ShowAboutDialog)->CallEvent();
  EXPECT_EQ(game.title->Text(), "About");
  const std::string& body = game.body->Text();
  // Searching backwards from position 0 can only match at the very start, so this is a starts-with
  // check that also covers the empty line after the heading.
  EXPECT_EQ(body.rfind("Created by [FFFF00]Game Tamsel[-]\n\n", 0), 0u) << body;
  // Two credit lines after the empty one, each "<what> - [FFFF00]<name>[-]".
  const std::string credits = body.substr(body.find("\n\n") + 2);
  // The first line break divides the credits into the two entries checked below. Without one the
  // second substr would wrap round to position 0, hence the assertion.
  const size_t split = credits.find('\n');
  ASSERT_NE(split, std::string::npos);
  for (const std::string& line : {credits.substr(0, split), credits.substr(split + 1)}) {
    EXPECT_NE(line.find(" - [FFFF00]"), std::string::npos) << line;
    EXPECT_EQ(line.substr(line.size() - 3), "[-]") << line;
  }
}

// Starts from a confirmed right-handed state, then checks the live flag at once and the stored one
// after a frame.
TEST_F(ButtonHandlerTest, HandedModeFlipsAndIsSaved) {
  game.Start();
  ASSERT_TRUE(gm().IsRightHandedMode());
  MakeButton(BT::ToggleHandedMode)->CallEvent();
  EXPECT_FALSE(gm().IsRightHandedMode());
  game.Frame();
  EXPECT_FALSE(StoredSettings().IsRightHanded);
}

// OpenTools works as a toggle, so the panel is opened again before each step that should close it.
// Choosing a tool closes the panel and keeps the tool; getting into the vehicle closes it and also
// resets the tool to NONE.
TEST_F(ButtonHandlerTest, GettingOutAndInSwitchesTheModeAndGettingInPutsTheToolsAway) {
  GameObject* tools = game.Child("Tools", game.Screen(ScreenType::Ingame));
  game.game->Hands.ToolsPanel = tools;
  InGame();
  MakeButton(BT::ExitVehicle)->CallEvent();
  EXPECT_FALSE(gm().IsInVehicleMode());
  MakeButton(BT::OpenTools)->CallEvent();
  EXPECT_TRUE(tools->ActiveSelf());
  MakeButton(BT::OpenTools)->CallEvent();
  EXPECT_FALSE(tools->ActiveSelf());
  MakeButton(BT::OpenTools)->CallEvent();
  MakeButton(BT::SelectToolMedkit)->CallEvent();
  EXPECT_EQ(gm().SelectedTool(), FPSToolType::MED_KIT);
  EXPECT_FALSE(tools->ActiveSelf());
  MakeButton(BT::OpenTools)->CallEvent();
  MakeButton(BT::EnterVehicle)->CallEvent();
  EXPECT_TRUE(gm().IsInVehicleMode());
  EXPECT_FALSE(tools->ActiveSelf());
  EXPECT_EQ(gm().SelectedTool(), FPSToolType::NONE);
}

// Pairs a select button with the tool it must put in the player's hand.
class ToolButtonTest : public ButtonHandlerTest,
                       public ::testing::WithParamInterface<std::pair<BT, FPSToolType>> {};

TEST_P(ToolButtonTest, SelectsItsTool) {
  game.Start();
  GameObject* medKit = game.Child("MedKitModel", game.rootObject);
  gm().Hands.Tools.push_back(FPSTool{GetParam().second, medKit});
  MakeButton(GetParam().first)->CallEvent();
  EXPECT_EQ(gm().SelectedTool(), GetParam().second);
  EXPECT_TRUE(medKit->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolButtonTest,
                         ::testing::Values(std::pair{BT::SelectToolNone, FPSToolType::NONE},
                                           std::pair{BT::SelectToolSyringe, FPSToolType::SYRINGE},
                                           std::pair{BT::SelectToolDefibrillator, FPSToolType::DEFIBRILLATOR},
                                           std::pair{BT::SelectToolMedkit, FPSToolType::MED_KIT},
                                           std::pair{BT::SelectToolStretcher, FPSToolType::STRETCHER},
                                           std::pair{BT::SelectToolOxygen, FPSToolType::OXYGEN}),
                         [](const auto& i) {
                           return std::string(*ButtonHandler::ButtonTypeName(i.param.first));
                         });

// The two buttons are pressed a different number of times, so swapped events would give 2 and 1
// and fail.
TEST_F(ButtonHandlerTest, UseAndInteractRaiseTheirEvents) {
  game.Start();
  int uses = 0;
  int interacts = 0;
  gm().OnToolUsed.Add([&] { ++uses; });
  gm().OnInteractUsed.Add([&] { ++interacts; });
  MakeButton(BT::UseTool)->CallEvent();
  MakeButton(BT::UseInteract)->CallEvent();
  MakeButton(BT::UseInteract)->CallEvent();
  EXPECT_EQ(uses, 1);
  EXPECT_EQ(interacts, 2);
}

/// Rows that hand over to another part of the game: what the button does there.
struct HandOverCase {
  const char* name;
  BT button;
  /// Sets the scene up (may be empty); then the button is pressed once.
  std::function<void(ControlsTestScene&)> before;
  // Asked directly after the press with no frame in between, so the effect has to be visible at
  // once.
  std::function<bool(ControlsTestScene&)> done;
};

class HandOverTest : public ButtonHandlerTest, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(HandOverTest, ReachesItsTarget) {
  InGame();
  if (GetParam().before) GetParam().before(game);
  MakeButton(GetParam().button)->CallEvent();
  EXPECT_TRUE(GetParam().done(game));
}

/// A dent in the active vehicle's body.
void Dent(ControlsTestScene& g) {
  // The hit point lies exactly on the first of the two vertices, so there is something to move. A
  // failed ASSERT_TRUE only leaves this helper, and the calling test carries on with the failure
  // recorded.
  VehicleDamage& damage = *g.ActiveVehicle().CarScript->SelfVehicleDamage;
  damage.SetMesh({{0.0f, 1.0f, 2.0f}, {0.5f, 1.0f, 2.0f}});
  ASSERT_TRUE(damage.Dent({0.0f, 1.0f, 2.0f}, {0.0f, 0.0f, -1.0f}, 20000.0f));
}

// FlipVehicle appears twice to check two results: an undamaged vehicle brings up the loading
// screen, and a dented one is no longer damaged afterwards. The camera row expects angle 1 after a
// single press.
INSTANTIATE_TEST_SUITE_P(
    Rows, HandOverTest,
    ::testing::Values(HandOverCase{"Camera", BT::NextCameraAngle, nullptr,
                                   [](ControlsTestScene& g) { return g.camera->CameraAngle == 1; }},
                      HandOverCase{
                          "Doors", BT::ToggleDoors, nullptr,
                          [](ControlsTestScene& g) { return g.ActiveVehicle().CarScript->DoorOpen; }},
                      HandOverCase{"FlipRespawns", BT::FlipVehicle, nullptr,
                                   [](ControlsTestScene& g) {
                                     return g.screenManager->IsScreenTopmost(ScreenType::Loading);
                                   }},
                      HandOverCase{"FlipRepairs", BT::FlipVehicle, Dent,
                                   [](ControlsTestScene& g) {
                                     return !g.ActiveVehicle().CarScript->SelfVehicleDamage->IsDamaged();
                                   }}),
    [](const ::testing::TestParamInfo<HandOverCase>& info) { return std::string(info.param.name); });

class WaitingActionTest : public ButtonHandlerTest, public ::testing::WithParamInterface<BT> {};

// The job and fire buttons hand over to subsystems still to come; until then they are known actions
// that do nothing, with their feedback.
TEST_P(WaitingActionTest, IsAKnownActionWithItsFeedback) {
  // An unknown action would log a line and skip the feedback, so no log entry together with one
  // more pulse shows that the button is in the action table.
  InGame();
  ButtonHandler* button = MakeButton(GetParam());
  button->DoHapticFeedback = true;
  const int64_t pulses = Haptics::PulseCount();
  LogCapture log;
  button->CallEvent();
  EXPECT_EQ(log.Count("Unknown button action!"), 0);
  EXPECT_EQ(Haptics::PulseCount(), pulses + 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, WaitingActionTest,
                         ::testing::Values(BT::AcceptMission, BT::DeclineMission, BT::DebugSwapMission,
                                           BT::ToggleHose),
                         [](const ::testing::TestParamInfo<BT>& info) {
                           return std::string(*ButtonHandler::ButtonTypeName(info.param));
                         });

// OpenBackScreen also closes the screen when pressed a second time, as BackscreenResume does.
// Neither way of closing may request a quit; only BackscreenQuit does.
TEST_F(ButtonHandlerTest, TheBackScreenButtonsOpenCloseAndQuit) {
  InGame();
  MakeButton(BT::OpenBackScreen)->CallEvent();
  EXPECT_TRUE(gm().IsBackscreenOpen());
  EXPECT_TRUE(gm().IsPaused());
  MakeButton(BT::BackscreenResume)->CallEvent();
  EXPECT_FALSE(gm().IsBackscreenOpen());
  EXPECT_FALSE(gm().IsPaused());
  MakeButton(BT::OpenBackScreen)->CallEvent();
  MakeButton(BT::OpenBackScreen)->CallEvent();
  EXPECT_FALSE(gm().IsBackscreenOpen());
  EXPECT_FALSE(gm().QuitRequested());
  MakeButton(BT::BackscreenQuit)->CallEvent();
  EXPECT_TRUE(gm().QuitRequested());
}

// An answer closes the dialog, so it is shown again for the second button. Separate counters show
// that each button calls its own callback and not the other one.
TEST_F(ButtonHandlerTest, TheDialogButtonsAnswerTheDialog) {
  game.Start();
  int yes = 0;
  int no = 0;
  game.popups->ShowMessage(
      "Q", "?", [&] { ++yes; }, [&] { ++no; });
  MakeButton(BT::PopupMessageYesButton)->CallEvent();
  game.popups->ShowMessage(
      "Q", "?", [&] { ++yes; }, [&] { ++no; });
  MakeButton(BT::PopupMessageNoButton)->CallEvent();
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(no, 1);
  EXPECT_FALSE(game.popups->IsOpen());
}

TEST_F(ButtonHandlerTest, LevelSelectAndConsentButtons) {
  game.Start();
  MakeButton(BT::GoLevelSelect)->CallEvent();
  EXPECT_EQ(game.title->Text(), "Level select not setup");
  EXPECT_EQ(game.body->Text(), "Implement a level select screen!");
  // The message is answered first, so that it is gone before the consent screen is opened over the
  // menu.
  game.popups->OnYesClick();
  game.screenManager->SetScreen(ScreenType::AdPersonalisation, false);
  MakeButton(BT::AdPersonalisationContinuePersonalised)->CallEvent();
  EXPECT_TRUE(Topmost(ScreenType::Menu));
  EXPECT_FALSE(game.Screen(ScreenType::AdPersonalisation)->ActiveSelf());
}

// The numbers 48 and 63 are pinned, so renumbering the members fails here. Names must match in
// case as well: "onclick" finds nothing, and an unknown name gives an empty result instead of a
// default action.
TEST_F(ButtonHandlerTest, EveryMemberNameReadsBackToItsValue) {
  EXPECT_EQ(ButtonHandler::ButtonTypeFromName("GoMainMenu"), BT::GoMainMenu);
  EXPECT_EQ(ButtonHandler::ButtonTypeFromName("SelectBike5"), BT::SelectBike5);
  EXPECT_EQ(static_cast<int>(*ButtonHandler::ButtonTypeFromName("SelectBike5")), 48);
  EXPECT_EQ(static_cast<int>(*ButtonHandler::ButtonTypeFromName("DebugSwapMission")), 63);
  EXPECT_EQ(ButtonHandler::ButtonTypeFromName("Nothing"), std::nullopt);
  EXPECT_EQ(ButtonHandler::EventTypeFromName("OnUpdateWhilePressed"), ET::OnUpdateWhilePressed);
  EXPECT_EQ(ButtonHandler::EventTypeFromName("onclick"), std::nullopt);
}

}  // namespace
}  // namespace sv::test
