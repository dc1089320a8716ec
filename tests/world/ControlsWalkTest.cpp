/*
 * Drives the built game from end to end by scripted mouse, keyboard, pad and finger input, and
 * checks which screen is up, what is highlighted and what the input axes read. Test helpers put an
 * event into the scripted device and then run scene frames; a system added to the scene polls the
 * device on those frames, so nothing sent takes effect until a frame has run. Screens, dialog,
 * vehicles and input are then read back through their global instances or by object path under the
 * world root. Other tests check how the built content is wired, without playing it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/ButtonHandler.h"
#include "game/GameManager.h"
#include "game/ScreenOptionHighlightHandler.h"
#include "game/SensitivityBarHandler.h"
#include "input/InputManager.h"
#include "input/TouchJoystick.h"
#include "input/VehicleAccelButtonHandler.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/DeviceServices.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "screens/MessagePopupManager.h"
#include "screens/ScreenManager.h"
#include "world/WorldBuilder.h"

namespace sv::test {
namespace {

using ScreenType = ScreenManager::ScreenType;
// Seconds per simulated frame, so 20 frames make one second: the 60-frame limit in WaitForTheHud
// is 3 seconds, and a 4-frame wait is 0.2 seconds.
constexpr float Dt = 0.05f;

// Stands in the scene as the step that starts each input frame. Without it, events queued on the
// device would not be polled by these tests' frames.
class InputPoll : public SceneSystem {
 public:
  // Unscaled time keeps input timing running while the game is paused, which the pause screen
  // walks depend on.
  void OnInputPoll() override { Input::Current().BeginFrame(Time::UnscaledDeltaTime()); }
};

/// The whole game built from the shipped content, played through the scripted device: the mouse's
/// left button arrives as finger 0, keys and pad buttons as they would from SDL.
class ControlsWalkTest : public ::testing::Test {
 protected:
  // The device becomes current before the game is built and before any frame polls it. The build
  // is checked with EXPECT because a fatal assertion returns from its function, which a
  // constructor does not allow; on failure world stays default-constructed.
  ControlsWalkTest() {
    Input::SetCurrent(&device);
    scene.AddSystem<InputPoll>();
    auto built = BuildGame(scene, DefaultContentDirectory());
    EXPECT_TRUE(built.has_value());
    if (built) world = *built;
  }
  // Runs before the members are destroyed, so the global input pointer and the toast presenter are
  // cleared while the device and the scene still exist, and nothing carries over into the next
  // test.
  ~ControlsWalkTest() override {
    Input::SetCurrent(nullptr);
    SystemToast::SetPresenter(nullptr);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.Frame(Dt);
  }
  // The path is relative to the world root, and the result is null when nothing matches. Tests
  // also look up hidden objects this way in order to check that they are inactive, so a non-null
  // result does not mean visible.
  GameObject* Find(const std::string& path) const {
    Transform* t = world.Root->GetGameObject().GetTransform().Find(path);
    return t ? &t->GetGameObject() : nullptr;
  }
  bool Topmost(ScreenType type) const { return ScreenManager::Instance->IsScreenTopmost(type); }
  // Stops as soon as the HUD is topmost, then runs one more frame for it to settle. The fatal
  // assertion leaves only this helper: the calling test carries on after a failure here.
  void WaitForTheHud() {
    for (int i = 0; i < 60 && !Topmost(ScreenType::Ingame); ++i) Frames(1);
    ASSERT_TRUE(Topmost(ScreenType::Ingame));
    Frames(1);
  }

  // Sends a real touch to the centre of the widget instead of calling its handler, so position and
  // hit testing are covered too. Press and release fall in separate frames, so that the poll sees
  // both. Finger 7 stays apart from the fingers 1, 2 and 3 that tests hold themselves. A missing
  // or hidden target fails before any touch is sent.
  void Click(const std::string& path) {
    GameObject* target = Find(path);
    ASSERT_NE(target, nullptr) << path;
    ASSERT_TRUE(target->ActiveInHierarchy()) << path;
    const Vector2 at = target->GetComponent<UIWidget>()->ScreenRect().Center();
    device.TouchDown(7, at);
    Frames(1);
    device.TouchUp(7, at);
    Frames(2);
  }
  // One frame with the key down and one after its release, so that two taps in a row count as two
  // presses.
  void TapKey(KeyCode key) {
    device.PressKey(key);
    Frames(1);
    device.ReleaseKey(key);
    Frames(1);
  }
  void PressPad(PadButton button) {
    device.PressButton(button);
    Frames(1);
    device.ReleaseButton(button);
    Frames(1);
  }
  /// The entry the screen's controller highlight is on, or -1.
  int Highlighted(ScreenType type) const {
    // ScreenObj is indexed by the enum's value, and the screen must carry a highlight handler,
    // since neither pointer is checked.
    GameObject* screen = ScreenManager::Instance->ScreenObj[static_cast<size_t>(type)].Get();
    return screen->GetComponent<ScreenOptionHighlightHandler>()->SelectedID();
  }
  // Compares the colour actually set on the sprite, where Highlighted reads only the handler's
  // index; the two together catch a selection that moved without being shown. The path must lead
  // to an object with a sprite.
  bool ShowsHighlight(const std::string& path) const {
    return Find(path)->GetComponent<UISprite>()->GetColor() ==
           ScreenOptionHighlightHandler::SpriteHighlightColor;
  }

  // The order of these members matters. The store exists before the override that refers to it,
  // and destruction runs backwards: world and scene go first, then the device, then the override
  // and last the store. Being in memory and made anew for each test, the store carries no settings
  // from one test to another.
  std::unique_ptr<PrefsStore> prefs = PrefsStore::InMemory();
  PrefsStore::ScopedCurrent usePrefs{*prefs};
  ScriptedInput device;
  Scene scene;
  GameWorld world;
};

TEST_F(ControlsWalkTest, TheMouseAloneGoesFromTheMenuIntoAMapToPauseAndBack) {
  Frames(2);
  ASSERT_TRUE(Topmost(ScreenType::Menu));
  Click("Menu/PlayButton");
  // Click has already run two frames after the release, so the loading screen must still be up by
  // then.
  EXPECT_TRUE(Topmost(ScreenType::Loading));
  WaitForTheHud();
  EXPECT_EQ(GameManager::Instance->ActiveMapID(), 0);
  Click("Ingame/SafeArea/PauseButton");
  EXPECT_TRUE(Topmost(ScreenType::Pause));
  EXPECT_TRUE(GameManager::Instance->IsPaused());
  Click("Pause/ResumeButton");
  EXPECT_TRUE(Topmost(ScreenType::Ingame));
  EXPECT_FALSE(GameManager::Instance->IsPaused());
  Click("Ingame/SafeArea/PauseButton");
  Click("Pause/MainMenuButton");
  EXPECT_TRUE(Topmost(ScreenType::Menu));
  EXPECT_FALSE(GameManager::Instance->IsPaused());
  // The HUD was under the pause screen, so going to the menu has to close it as well, not just the
  // screen on top.
  EXPECT_FALSE(ScreenManager::Instance->IsScreenActive(ScreenType::Ingame));
  // No controller in play: nothing is ever highlighted.
  EXPECT_EQ(Highlighted(ScreenType::Menu), -1);
  EXPECT_FALSE(ShowsHighlight("Menu/PlayButton"));
}

TEST_F(ControlsWalkTest, TheKeyboardAloneDoesTheSameWalkWithHighlightConfirmAndBack) {
  Frames(2);
  device.SetJoystickNames({"Keyboard"});  // as SDL reports a keyboard once a key is used
  Frames(1);
  // A keyboard showing up brings its help; the dialog takes the keys first.
  ASSERT_TRUE(MessagePopupManager::Instance->IsOpen());
  // This press does two jobs: it makes the keyboard the active controller and it reaches the open
  // dialog, not the menu below.
  TapKey(KeyCode::DownArrow);
  ASSERT_TRUE(InputManager::Instance->IsControllerActive());
  TapKey(KeyCode::Return);
  EXPECT_FALSE(MessagePopupManager::Instance->IsOpen());
  // The Return that closed the dialog must not also reach the menu, where it would press the
  // highlighted entry and start a map.
  EXPECT_TRUE(Topmost(ScreenType::Menu));

  Frames(1);
  EXPECT_EQ(Highlighted(ScreenType::Menu), 0);
  EXPECT_TRUE(ShowsHighlight("Menu/PlayButton"));
  // S steps down like the arrow key: the highlight goes from entry 0 to the second map's button,
  // which is why map 1 is loaded below.
  TapKey(KeyCode::S);
  EXPECT_TRUE(ShowsHighlight("Menu/SecondMapButton"));
  EXPECT_FALSE(ShowsHighlight("Menu/PlayButton"));
  TapKey(KeyCode::Return);
  WaitForTheHud();
  EXPECT_EQ(GameManager::Instance->ActiveMapID(), 1);

  TapKey(KeyCode::Escape);  // the back key pauses
  EXPECT_TRUE(Topmost(ScreenType::Pause));
  EXPECT_EQ(Highlighted(ScreenType::Pause), 0);
  TapKey(KeyCode::Escape);  // and over the pause opens the back screen
  EXPECT_TRUE(Topmost(ScreenType::Backscreen));
  TapKey(KeyCode::Return);  // its first entry resumes: back to the pause screen
  EXPECT_TRUE(Topmost(ScreenType::Pause));
  EXPECT_TRUE(GameManager::Instance->IsPaused());
  TapKey(KeyCode::UpArrow);  // before the first comes the last: the main menu
  EXPECT_TRUE(ShowsHighlight("Pause/MainMenuButton"));
  TapKey(KeyCode::Return);
  EXPECT_TRUE(Topmost(ScreenType::Menu));
  EXPECT_FALSE(GameManager::Instance->IsPaused());
}

TEST_F(ControlsWalkTest, AGameControllerAloneDoesTheSameWalk) {
  Frames(2);
  device.SetJoystickNames({"Xbox 360 Controller"});
  Frames(1);
  PressPad(PadButton::LeftShoulder);  // any press hands the game to the pad
  ASSERT_TRUE(InputManager::Instance->IsControllerActive());
  EXPECT_TRUE(ShowsHighlight("Menu/PlayButton"));
  PressPad(PadButton::A);
  WaitForTheHud();
  // The HUD switches to the pad layout: the touch controls go, the pad hints come.
  EXPECT_FALSE(Find("Ingame/SafeArea/DrivingControls/ButtonControls")->ActiveSelf());
  EXPECT_TRUE(Find("Ingame/SafeArea/DrivingControls/ControllerHints")->ActiveSelf());

  PressPad(PadButton::Back);
  EXPECT_TRUE(Topmost(ScreenType::Pause));
  // From entry 0 one step down reaches the sensitivity row. The two further steps below make 0 + 1
  // + 2 = 3, the main menu entry, so adding or moving a row on the pause screen changes these
  // counts.
  PressPad(PadButton::DpadDown);
  EXPECT_TRUE(SensitivityBarHandler::Instance != nullptr);
  const float before = GameManager::Instance->RotationSensitivity;
  device.SetPadAxis(PadAxis::LeftX, 1.0f);  // on the sensitivity row the stick moves the slider
  Frames(4);
  // The stick is centred before the next steps so that it does not go on moving the slider.
  device.SetPadAxis(PadAxis::LeftX, 0.0f);
  Frames(1);
  EXPECT_GT(GameManager::Instance->RotationSensitivity, before);
  PressPad(PadButton::DpadDown);
  PressPad(PadButton::DpadDown);
  EXPECT_TRUE(ShowsHighlight("Pause/MainMenuButton"));
  PressPad(PadButton::A);
  EXPECT_TRUE(Topmost(ScreenType::Menu));
  // A finger on the screen hands the game back to touch, and the highlight goes.
  device.TouchDown(3, Vector2(5.0f, 5.0f));
  // The finger is still down during these checks, so the switch to touch has to come from the
  // press and not from a release.
  Frames(2);
  EXPECT_FALSE(InputManager::Instance->IsControllerActive());
  EXPECT_FALSE(ShowsHighlight("Menu/PlayButton"));
}

TEST_F(ControlsWalkTest, TheOnScreenJoystickAndPedalsDriveTheInputAxes) {
  Frames(2);
  Click("Menu/PlayButton");
  WaitForTheHud();
  GameObject* stick = Find("Ingame/SafeArea/DrivingControls/ButtonControls/PedalsRight/Joystick");
  const Vector2 centre = stick->GetComponent<UIWidget>()->ScreenRect().Center();
  device.TouchDown(1, centre);
  Frames(1);
  // A drag of 90 must read exactly 1, the full value, not something beyond it.
  device.TouchMove(1, centre + Vector2(0.0f, 90.0f));
  Frames(1);
  EXPECT_FLOAT_EQ(InputManager::Instance->GetExtraAxisVal("Vertical_TouchInput"), 1.0f);
  device.TouchUp(1, centre + Vector2(0.0f, 90.0f));
  Frames(1);
  // Exact zero is expected one frame after release: the stick snaps back and does not ease out.
  EXPECT_EQ(InputManager::Instance->GetExtraAxisVal("Vertical_TouchInput"), 0.0f);

  // The brake writes the same axis as the stick, so the stick was let go first. The pedal must
  // give the full -1 within a single frame.
  GameObject* brake = Find("Ingame/SafeArea/DrivingControls/ButtonControls/PedalsRight/Brake");
  const Vector2 at = brake->GetComponent<UIWidget>()->ScreenRect().Center();
  device.TouchDown(2, at);
  Frames(1);
  EXPECT_FLOAT_EQ(InputManager::Instance->GetExtraAxisVal("Vertical_TouchInput"), -1.0f);
  device.TouchUp(2, at);
  Frames(1);
  EXPECT_EQ(InputManager::Instance->GetExtraAxisVal("Vertical_TouchInput"), 0.0f);

  // On foot the walking joystick takes over.
  GameManager::Instance->SetVehicleMode(false);
  Frames(1);
  GameObject* walk = Find("Ingame/SafeArea/WalkingControls/TouchWalk/WalkRight/Joystick");
  // The shared instance has to follow the mode: it now points at the walking stick, not the
  // driving one.
  EXPECT_EQ(TouchJoystick::Instance, walk->GetComponent<TouchJoystick>());
  const Vector2 walkCentre = walk->GetComponent<UIWidget>()->ScreenRect().Center();
  device.TouchDown(1, walkCentre);
  Frames(1);
  device.TouchMove(1, walkCentre + Vector2(-30.0f, 0.0f));
  Frames(1);
  // A drag of 30 to the left must read half, with the sign giving the direction. If the response
  // is linear, full deflection lies at 60.
  EXPECT_FLOAT_EQ(InputManager::Instance->GetExtraAxisVal("Horizontal_TouchInput"), -0.5f);
  device.TouchUp(1, walkCentre);
  Frames(1);
}

TEST_F(ControlsWalkTest, TheHudMirrorsForTheLeftHandAndTiltShowsOnlyPedals) {
  Frames(2);
  Click("Menu/PlayButton");
  WaitForTheHud();
  const std::string driving = "Ingame/SafeArea/DrivingControls/";
  // Gives the left edge of a widget on screen, for comparing positions before and after mirroring.
  auto left = [&](const std::string& path) {
    return Find(driving + path)->GetComponent<UIWidget>()->ScreenRect().x;
  };
  // Measured before the switch, while the right-hand layout is the one shown.
  const float rightHandJoystick = left("ButtonControls/PedalsRight/Joystick");
  const float rightHandSiren = left("TouchActions/ActionsRight/SirenButton");
  Click("Ingame/SafeArea/HandedModeButton");
  EXPECT_FALSE(GameManager::Instance->IsRightHandedMode());
  Frames(1);
  EXPECT_FALSE(Find(driving + "ButtonControls/PedalsRight")->ActiveSelf());
  EXPECT_TRUE(Find(driving + "ButtonControls/PedalsLeft")->ActiveSelf());
  // Mirroring swaps the sides: the joystick moves to a larger x and the siren button to a smaller
  // one.
  EXPECT_GT(left("ButtonControls/PedalsLeft/Joystick"), rightHandJoystick);
  EXPECT_LT(left("TouchActions/ActionsLeft/SirenButton"), rightHandSiren);

  // No frame is run after this call, so the panels must change at once. The left hand chosen above
  // still holds, which is why TiltLeft is the side expected to show.
  GameManager::Instance->SetControlMethod(ControlMethods::Tilt);
  EXPECT_TRUE(Find(driving + "TiltControls")->ActiveSelf());
  EXPECT_FALSE(Find(driving + "ButtonControls")->ActiveSelf());
  EXPECT_TRUE(Find(driving + "TiltControls/TiltLeft")->ActiveInHierarchy());
  EXPECT_FALSE(Find(driving + "TiltControls/TiltRight")->ActiveInHierarchy());
}

TEST_F(ControlsWalkTest, EveryButtonOfEveryMenuScreenCanBeReachedByTheController) {
  // The range ends at AdPersonalisation, so a screen type placed after it in the enum would not be
  // covered here.
  for (int type = 0; type <= static_cast<int>(ScreenType::AdPersonalisation); ++type) {
    if (type == static_cast<int>(ScreenType::Ingame))
      continue;  // the HUD is played with the pad's own buttons
    GameObject* screen = ScreenManager::Instance->ScreenObj[static_cast<size_t>(type)].Get();
    std::set<const ButtonHandler*> buttons;
    // A std::function because the lambda calls itself. It does not look at active flags, so
    // buttons that are hidden at the start are collected as well.
    std::function<void(Transform&)> collect = [&](Transform& t) {
      if (auto* b = t.GetGameObject().GetComponent<ButtonHandler>()) buttons.insert(b);
      for (int i = 0; i < t.ChildCount(); ++i) collect(*t.GetChild(i));
    };
    collect(screen->GetTransform());
    // A screen without buttons needs no highlight handler.
    if (buttons.empty()) continue;
    auto* handler = screen->GetComponent<ScreenOptionHighlightHandler>();
    ASSERT_NE(handler, nullptr) << screen->Name();
    EXPECT_EQ(static_cast<int>(handler->ScreenType), type);
    std::set<const ButtonHandler*> reachable;
    for (const ScreenButtons& entry : handler->Buttons) {
      // Each entry shows its highlight: on the button's sprite, or on a house-ad tile's picture.
      EXPECT_TRUE(entry.ButtonSprite.Get() != nullptr || entry.IASTexture.Get() != nullptr) << screen->Name();
      if (entry.IASTexture.Get()) {
        EXPECT_TRUE(entry.IASHandler) << screen->Name();
      }
      // Entries without a button event are allowed, but do not count as reaching a button.
      if (entry.ButtonEvent.Get()) reachable.insert(entry.ButtonEvent.Get());
    }
    // Comparing whole sets catches both a button the controller cannot reach and an entry that
    // points at a button outside this screen.
    EXPECT_EQ(reachable, buttons) << screen->Name();
  }
  // The dialog is found by path because it is not among the screens walked above.
  auto* dialog = Find("Dialog")->GetComponent<ScreenOptionHighlightHandler>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsPopupMessage);
  EXPECT_EQ(dialog->Buttons.size(), 3u);
}

TEST_F(ControlsWalkTest, SystemMessagesShowInTheToastOverAnyScreen) {
  Frames(2);
  SystemToast::Show("Now using keyboard for game input!");
  // After 0.2 seconds the message must be at full strength, neither still fading in nor already
  // fading out.
  Frames(4);
  EXPECT_EQ(Find("SystemToast/SystemToastText")->GetComponent<UILabel>()->Text(),
            "Now using keyboard for game input!");
  EXPECT_TRUE(Find("SystemToast")->ActiveInHierarchy());
  EXPECT_FLOAT_EQ(Find("SystemToast")->GetComponent<UIPanel>()->Alpha(), 1.0f);
  // The toast does not count as a screen, so the menu keeps its place on top.
  EXPECT_TRUE(Topmost(ScreenType::Menu));
}

TEST_F(ControlsWalkTest, TheHudButtonsCarryTheirActions) {
  using BT = ButtonHandler::ButtonType;
  // Pairs an object's path with the action its button must carry. Only the wiring is checked: no
  // frame runs and nothing is pressed.
  struct Case {
    const char* path;
    BT action;
  };
  const Case cases[] = {
      {"Ingame/SafeArea/PauseButton", BT::PauseGame},
      {"Ingame/SafeArea/BikeSelectButton", BT::ShowBikeSelect},
      {"Ingame/SafeArea/CameraButton", BT::NextCameraAngle},
      {"Ingame/SafeArea/RespawnButton", BT::FlipVehicle},
      {"Ingame/SafeArea/DrivingControls/TouchActions/ActionsRight/ExitVehicleButton", BT::ExitVehicle},
      {"Ingame/SafeArea/DrivingControls/TouchActions/ActionsLeft/SirenButton", BT::ToggleSiren},
      {"Ingame/SafeArea/DrivingControls/TouchActions/ActionsRight/DoorsButton", BT::ToggleDoors},
      {"Ingame/SafeArea/WalkingControls/EnterVehicleButton", BT::EnterVehicle},
      {"Ingame/SafeArea/WalkingControls/ToolsButton", BT::OpenTools},
      {"Ingame/SafeArea/ToolsPanel/Oxygen", BT::SelectToolOxygen},
  };
  for (const Case& c : cases) {
    GameObject* go = Find(c.path);
    // Fatal, since the lines below dereference the object; the path in the message tells which row
    // failed.
    ASSERT_NE(go, nullptr) << c.path;
    ASSERT_NE(go->GetComponent<ButtonHandler>(), nullptr) << c.path;
    EXPECT_EQ(go->GetComponent<ButtonHandler>()->ButtonActionType, c.action) << c.path;
  }
  // Pedals and joysticks have their own components instead of a ButtonHandler, so they are checked
  // outside the table.
  EXPECT_EQ(Find("Ingame/SafeArea/DrivingControls/TiltControls/TiltRight/Brake")
                ->GetComponent<VehicleAccelButtonHandler>()
                ->ButtonType,
            VehicleAccelButtonHandler::Type::Break);
  EXPECT_NE(Find("Ingame/SafeArea/DrivingControls/ButtonControls/PedalsLeft/Joystick")
                ->GetComponent<TouchJoystick>(),
            nullptr);
}

}  // namespace
}  // namespace sv::test
