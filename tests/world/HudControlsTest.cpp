// Every action of the HUD has a key and a pad button, named on screen in the terms of the device in use,
// and pressing it does what clicking the button does.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "NewPlayerGame.h"
#include "missions/MissionController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "player/CameraManager.h"
#include "player/PlayerHandler.h"
#include "vehicles/VehicleHandler.h"
#include "vehicles/VehicleManager.h"

namespace sv::test {
namespace {

// These paths are looked up below the UI root. The two longer prefixes are built from the first,
// so it must stay above them: globals in one file are initialised in the order they are declared.
const std::string kHud = "Ingame/SafeArea/";
const std::string kActions = kHud + "DrivingControls/TouchActions/ActionsRight/";
const std::string kWalk = kHud + "WalkingControls/";

// Tests start with EnterWithTheMouse and then hand the game to a keyboard or a pad through the two
// helpers here. The order matters: TakeTheKeyboard expects its key to be the one that opens the
// keyboard's help, so it comes before any other key press.
class HudControls : public NewPlayerGame {
 protected:
  // A missing label gives a placeholder with its path instead of a null dereference. The
  // placeholder matches no expected key and is not empty, so both kinds of check fail and name the
  // path.
  std::string Printed(const std::string& path) const {
    GameObject* go = Find(path);
    UILabel* label = go ? go->GetComponent<UILabel>() : nullptr;
    return label ? label->PrintedText() : "<no label at " + path + ">";
  }
  /// The first key press brings the keyboard's help; it is read and closed.
  void TakeTheKeyboard() {
    // H is no shortcut in the Actions table below, so the tap changes no state that a later row
    // measures.
    Tap(KeyCode::H);
    ASSERT_TRUE(DialogOpen());
    Tap(KeyCode::Return);
    ASSERT_FALSE(DialogOpen());
    ASSERT_TRUE(InputManager::Instance->IsControllerActive());
  }
  // The pad is attached two frames before its first button press. The closing check holds for a
  // keyboard as well, so it is the printed badges that tell the two devices apart.
  void TakeThePad() {
    sdl.AttachPad();
    Frames(2);
    TapPad(PadButton::LeftShoulder);  // the handbrake: harmless, and it hands the game to the pad
    ASSERT_TRUE(InputManager::Instance->IsControllerActive());
  }
};

/// The interact button shows only by something to interact with, as a door to break is.
void OfferInteract() { MissionController::Instance->InteractButton->SetActive(true); }

// Looks the vehicle up on each call, so a check made after a key press reads the vehicle active at
// that moment.
VehicleData& Active() { return VehicleManager::Instance->GetActiveVehicle(); }

// One label of the HUD and the exact text it must print for each device.
struct Badge {
  std::string path;
  std::string keyboard;
  std::string xbox;
};

// The list is built on the first call, when the path constants above already exist, and the
// returned reference stays valid for every later loop.
const std::vector<Badge>& DrivingBadges() {
  static const std::vector<Badge> badges = {
      {kHud + "PauseButton/Key", "ESC", "BACK"},
      {kHud + "BikeSelectButton/Key", "TAB", "START"},
      {kHud + "RespawnButton/Key", "R", "RS"},
      {kHud + "CameraButton/Key", "V", "X"},
      {kActions + "ExitVehicleButton/Key", "C", "Y"},
      {kActions + "SirenButton/Key", "Q", "B"},
      {kActions + "DoorsButton/Key", "F", "LS"},
      {kHud + "DrivingControls/ControllerHints", "WASD Drive   SPACE Handbrake",
       "RT/LT Drive   LEFT STICK Steer   LB Handbrake"},
  };
  return badges;
}

// The interact entry sits under a button that is shown only when something is on offer, so the
// test calls OfferInteract before it first reads this list.
const std::vector<Badge>& WalkingBadges() {
  static const std::vector<Badge> badges = {
      {kWalk + "EnterVehicleButton/Key", "C", "Y"},
      {kWalk + "Tools/ToolsButton/Key", "T", "LS"},
      {kWalk + "WalkActionsRight/UseToolButton/Key", "G", "RB"},
      {kWalk + "Interact/InteractButton/Key", "F", "LB"},
  };
  return badges;
}

// Goes through mouse, keyboard and pad in one game, so it also proves that the labels change when
// the device does. The driving badges are read at the wheel and the walking ones on foot, with a
// real key or button press to switch between them.
TEST_F(HudControls, TheKeysShownAreThoseOfTheDeviceInUse) {
  EnterWithTheMouse();
  // A badge may be hidden or may print nothing; either counts as naming no key.
  for (const Badge& b : DrivingBadges())
    EXPECT_TRUE(!Showing(b.path) || Printed(b.path).empty()) << b.path << " while the mouse plays";
  EXPECT_TRUE(Showing(kHud + "HandedModeButton"));

  TakeTheKeyboard();
  for (const Badge& b : DrivingBadges()) EXPECT_EQ(Printed(b.path), b.keyboard) << b.path;
  EXPECT_FALSE(Showing(kHud + "HandedModeButton")) << "no hand layout to choose on a keyboard";
  Tap(KeyCode::C);
  ASSERT_FALSE(Game().IsInVehicleMode());
  OfferInteract();
  for (const Badge& b : WalkingBadges()) EXPECT_EQ(Printed(b.path), b.keyboard) << b.path;
  // Back into the vehicle, since the pad's driving badges are read next.
  Tap(KeyCode::C);

  TakeThePad();
  for (const Badge& b : DrivingBadges()) EXPECT_EQ(Printed(b.path), b.xbox) << b.path;
  TapPad(PadButton::Y);
  ASSERT_FALSE(Game().IsInVehicleMode());
  for (const Badge& b : WalkingBadges()) EXPECT_EQ(Printed(b.path), b.xbox) << b.path;
}

TEST_F(HudControls, TheFireEnginesWaterNamesItsKeyForTheDeviceInUse) {
  EnterWithTheMouse();
  MissionController::Instance->Lose(false);
  VehicleManager& vehicles = *VehicleManager::Instance;
  // Stays -1 if no vehicle has that name, and the assertion below then stops the test before the
  // index is used.
  int fireEngine = -1;
  for (size_t i = 0; i < vehicles.Vehicles.size(); ++i)
    if (vehicles.Vehicles[i].BikeName == "Fire Engine") fireEngine = static_cast<int>(i);
  ASSERT_GE(fireEngine, 0);
  vehicles.OnVehicleChanged(fireEngine, true);
  // The hose button is waited for, up to the default 600 frames, which is ten seconds of game
  // time.
  ASSERT_TRUE(FramesUntil([this] { return Showing(kHud + "HoseButton"); }));
  const std::string key = kHud + "HoseButton/Key";
  EXPECT_TRUE(!Showing(key) || Printed(key).empty()) << "no key to name while the mouse plays";
  TakeTheKeyboard();
  EXPECT_EQ(Printed(key), "E");
  TakeThePad();
  EXPECT_EQ(Printed(key), "A");
}

// Checks the label and the key together: the key printed on the accept button is the one then
// tapped, and the mission must start from it.
TEST_F(HudControls, TheKeyTheCallNamesAcceptsIt) {
  EnterWithTheMouse();
  TakeTheKeyboard();
  MissionController& calls = *MissionController::Instance;
  calls.ForceSetDebugMissionWaitTime(true);
  calls.Lose(false);  // the first job over: the next call comes in a few seconds
  // At 1/60 s a frame, the limit of 600 gives the call ten seconds to come.
  ASSERT_TRUE(FramesUntil([this] { return Showing(kHud + "JobCall"); }, 600));
  EXPECT_EQ(Printed(kHud + "JobCall/AcceptButton/Key"), "Accept [LSHIFT]");
  Tap(KeyCode::LeftShift);
  EXPECT_TRUE(calls.InMission());
}

/// One HUD action, its key and pad button, and what pressing it must change.
struct Action {
  const char* what;
  KeyCode key;
  PadButton pad;
  bool driving;                                ///< where the action is offered: driving, or on foot
  std::function<std::function<bool()>()> arm;  ///< takes the state before; returns the check after
};

// Rows run in this order within one game, so each starts from what the one before left. The
// driving rows come first and end with getting out; the rows on foot end with getting in.
std::vector<Action> Actions() {
  // The counters are shared because the game's event handlers hold them as well as the checks, and
  // must still find them once this function has returned.
  auto toolUses = std::make_shared<int>(0);
  auto interacts = std::make_shared<int>(0);
  return {
      {"camera", KeyCode::V, PadButton::X, true,
       [] {
         // The angle is copied before the press. The five views wrap round: from 4 the next is (4
         // + 1) % 5 = 0.
         const int before = CameraManager::Instance->CameraAngle;
         return [before] { return CameraManager::Instance->CameraAngle == (before + 1) % 5; };
       }},
      {"siren", KeyCode::Q, PadButton::B, true,
       [] {
         const bool before = VehicleManager::Instance->IsActiveVehicleSirenOn();
         return [before] { return VehicleManager::Instance->IsActiveVehicleSirenOn() != before; };
       }},
      {"doors", KeyCode::F, PadButton::LeftStick, true,
       [] {
         const bool before = Active().CarScript->DoorOpen;
         return [before] { return Active().CarScript->DoorOpen != before; };
       }},
      {"vehicle selection", KeyCode::Tab, PadButton::Start, true,
       [] {
         // No earlier state is needed, because the test loop closes this screen before it arms a
         // row.
         return
             [] { return ScreenManager::Instance->IsScreenTopmost(ScreenManager::ScreenType::BikeSelect); };
       }},
      {"get out", KeyCode::C, PadButton::Y, true,
       [] { return [] { return !GameManager::Instance->IsInVehicleMode(); }; }},
      {"tools", KeyCode::T, PadButton::LeftStick, false,
       [] { return [] { return GameManager::Instance->Hands.ToolsPanel->ActiveSelf(); }; }},
      {"use", KeyCode::G, PadButton::RightShoulder, false,
       [toolUses] {
         GameManager::Instance->OnToolUsed.Add([toolUses] { ++*toolUses; });
         // Exactly one use must be counted: zero means the press was lost, two that it fired
         // twice.
         return [toolUses] { return *toolUses == 1; };
       }},
      {"interact", KeyCode::F, PadButton::LeftShoulder, false,
       [interacts] {
         // The button must be on offer before the press, so arming the row also shows it.
         OfferInteract();
         GameManager::Instance->OnInteractUsed.Add([interacts] { ++*interacts; });
         return [interacts] { return *interacts == 1; };
       }},
      {"get in", KeyCode::C, PadButton::Y, false,
       [] { return [] { return GameManager::Instance->IsInVehicleMode(); }; }},
  };
}

// The parameter is true for the pad and false for the keyboard.
class HudShortcuts : public HudControls, public ::testing::WithParamInterface<bool> {};

TEST_P(HudShortcuts, EveryActionOfTheHudHasAKeyAndAPadButton) {
  const bool pad = GetParam();
  EnterWithTheMouse();
  MissionController::Instance->Lose(false);  // no job running: the vehicles may be chosen
  if (pad)
    TakeThePad();
  else
    TakeTheKeyboard();
  for (const Action& a : Actions()) {
    SCOPED_TRACE(a.what);
    // The vehicle selection row leaves its screen open, which would keep the next row's key from
    // reaching the HUD.
    if (ScreenManager::Instance->IsScreenTopmost(ScreenType::BikeSelect)) {
      if (pad)  // the selection closes on its first vehicle
        TapPad(PadButton::A);
      else
        Tap(KeyCode::Return);
      ASSERT_TRUE(FramesUntil([this] { return InTheCity(); }));
    }
    // The mode is set directly only where it differs from the row's. After "get out" the player is
    // already on foot, so "tools" starts without a switch.
    if (Game().IsInVehicleMode() != a.driving) Game().SetVehicleMode(a.driving);
    Frames(2);
    // Armed after the mode is settled and before the press, so the state it records is the one the
    // press must change.
    const std::function<bool()> done = a.arm();
    if (pad)
      TapPad(a.pad);
    else
      Tap(a.key);
    EXPECT_TRUE(done());
  }
}

// Names the two runs Keyboard and Pad in the test output, in place of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Devices, HudShortcuts, ::testing::Values(false, true),
                         [](const auto& i) { return i.param ? "Pad" : "Keyboard"; });

TEST_P(HudShortcuts, TheHandbrakeKeyHoldsTheHandbrakeAndAToolIsPickedByNumber) {
  const bool pad = GetParam();
  EnterWithTheMouse();
  if (pad)
    TakeThePad();
  else
    TakeTheKeyboard();
  VehicleController* controller = Active().CarScript->SelfVehicleController.Get();
  ASSERT_NE(controller, nullptr);
  // The button is held rather than tapped, because the handbrake is read while it is down.
  if (pad)
    sdl.SetPadButton(PadButton::LeftShoulder, true);
  else
    sdl.KeyDown(KeyCode::Space);
  sdl.KeyDown(KeyCode::W);  // the accelerator held too: the handbrake still holds
  Frames(10);
  EXPECT_EQ(controller->Inputs().Handbrake, 1.0f);
  sdl.KeyUp(KeyCode::W);
  if (pad)
    sdl.SetPadButton(PadButton::LeftShoulder, false);
  else
    sdl.KeyUp(KeyCode::Space);
  Frames(3);
  if (pad) return;  // a pad picks a tool in the panel's own highlight

  // From here only the keyboard run continues: the number printed beside the tool, 3, is the key
  // that must pick it and close the panel.
  Game().SetVehicleMode(false);
  Tap(KeyCode::T);
  ASSERT_TRUE(Game().Hands.ToolsPanel->ActiveSelf());
  EXPECT_EQ(Printed(kHud + "ToolsPanel/Defibrillator/Key"), "3");
  EXPECT_EQ(Printed(kHud + "ToolsPanel/PadHint"), "") << "the keyboard takes a tool by its number";
  Tap(KeyCode::Alpha3);
  EXPECT_EQ(Game().SelectedTool(), FPSToolType::DEFIBRILLATOR);
  EXPECT_FALSE(Game().Hands.ToolsPanel->ActiveSelf());
}

TEST_F(HudControls, APadPicksAToolInThePanel) {
  EnterWithTheMouse();
  TakeThePad();
  Game().SetVehicleMode(false);
  Frames(2);
  TapPad(PadButton::LeftStick);
  ASSERT_TRUE(Game().Hands.ToolsPanel->ActiveSelf());
  EXPECT_EQ(Printed(kHud + "ToolsPanel/PadHint"), "D-PAD Choose   A Take");
  Frames(30);  // settled on the ground after getting out
  const Vector3 standing = Game().Player->GetPosition();
  TapPad(PadButton::DpadLeft);  // from the empty hands back to the oxygen mask
  Frames(10);
  // Only x and z are compared, so a small change in height does not count as walking.
  const Vector3 moved = Game().Player->GetPosition() - standing;
  EXPECT_LT(std::hypot(moved.x, moved.z), 0.01f) << "the d-pad walked the player too";
  TapPad(PadButton::A);
  EXPECT_EQ(Game().SelectedTool(), FPSToolType::OXYGEN);
}

}  // namespace
}  // namespace sv::test
