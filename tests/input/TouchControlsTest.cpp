/*
 * Checks the on-screen joystick, pedals and walking buttons by what they write to the touch axes
 * of the input manager. Some tests send a scripted pointer through the UI events and run a frame
 * before they look; others call the controls directly and read the axis at once. Different
 * controls write the same axis, so the last write counts, and letting go of a control or hiding it
 * while held puts its axis back to zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "InputManagerFixture.h"
#include "input/PlayerMovementButtonHandler.h"
#include "input/TouchJoystick.h"
#include "input/VehicleAccelButtonHandler.h"
#include "platform/core/Log.h"
#include "platform/ui/ScriptedPointer.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"

namespace sv::testing {
namespace {

/// The input manager plus a UI root (one UI unit per pixel) whose widgets a scripted pointer touches.
class TouchControlsTest : public InputManagerTest {
 protected:
  TouchControlsTest() {
    GameObject* rootObject = scene.CreateGameObject("UIRoot");
    root = rootObject->AddComponent<UIRoot>();
    auto* events = rootObject->AddComponent<UIEventSystem>();
    pointer = &events->AddSource<ScriptedPointer>();
  }
  /// A 200 × 200 joystick pad in the middle of the screen with its knob.
  TouchJoystick* MakeJoystick() {
    GameObject* pad = scene.CreateGameObject("Joystick", &root->GetTransform());
    // The pad stays inactive until the knob is assigned, because the joystick looks for its knob
    // when enabled and reports a missing one.
    pad->SetActive(false);
    auto* sprite = pad->AddComponent<UISprite>();
    sprite->SetSize(200.0f, 200.0f);
    sprite->SetInteractive(true);
    GameObject* knobObject = scene.CreateGameObject("Knob", &pad->GetTransform());
    // Holds the knob of the latest joystick only; a second call replaces it.
    knob = knobObject->AddComponent<UISprite>();
    auto* joystick = pad->AddComponent<TouchJoystick>();
    joystick->JoystickObject = knobObject;
    pad->SetActive(true);
    return joystick;
  }
  // Handler is named by the caller and Type follows from the argument, so one helper serves pedals
  // and walking buttons. Positions count from the screen centre, one unit per pixel: a button at
  // (-200, 0) is touched at kCentre + (-200, 0).
  template <class Handler, class Type>
  Handler* MakeButton(Type type, Vector2 position) {
    GameObject* go = scene.CreateGameObject("Button", &root->GetTransform());
    go->GetTransform().SetLocalPosition(Vector3(position.x, position.y, 0.0f));
    auto* sprite = go->AddComponent<UISprite>();
    sprite->SetSize(100.0f, 100.0f);
    sprite->SetInteractive(true);
    auto* handler = go->AddComponent<Handler>();
    handler->ButtonType = type;
    return handler;
  }
  static constexpr Vector2 kCentre{640.0f, 360.0f};
  float Vertical() const { return manager->GetExtraAxisVal("Vertical_TouchInput"); }
  float Horizontal() const { return manager->GetExtraAxisVal("Horizontal_TouchInput"); }

  UIRoot* root = nullptr;
  ScriptedPointer* pointer = nullptr;
  UISprite* knob = nullptr;
};

// The knob travels 50 units. At 80 it stands at 50 and the axis at 1; back at 60 the total is
// still past the edge; at 25 the axis reads 25 / 50 = 0.5.
TEST_F(TouchControlsTest, ADragPastTheEdgeHasToComeBackAsFarBeforeTheKnobLeavesIt) {
  TouchJoystick* joystick = MakeJoystick();
  Frame();
  pointer->Down(kCentre);
  pointer->Move(kCentre + Vector2(0.0f, 80.0f));
  Frame();
  EXPECT_FLOAT_EQ(Vertical(), 1.0f);
  EXPECT_FLOAT_EQ(Horizontal(), 0.0f);
  EXPECT_FLOAT_EQ(knob->GetTransform().LocalPosition().y, 50.0f);
  pointer->Move(kCentre + Vector2(0.0f, 60.0f));
  Frame();
  EXPECT_FLOAT_EQ(Vertical(), 1.0f);  // the accumulated 60 units are still beyond the edge
  EXPECT_EQ(joystick->CurPos(), Vector2(0.0f, 60.0f));
  pointer->Move(kCentre + Vector2(0.0f, 25.0f));
  Frame();
  EXPECT_FLOAT_EQ(Vertical(), 0.5f);
  pointer->Up(kCentre + Vector2(0.0f, 25.0f));
  Frame();
  EXPECT_EQ(Vertical(), 0.0f);
  // Releasing clears the accumulated drag as well, so the next one starts from the centre.
  EXPECT_EQ(joystick->CurPos(), Vector2());
  EXPECT_EQ(knob->GetTransform().LocalPosition(), Vector3());
}

TEST_F(TouchControlsTest, KnobPositionsStayInsideTheCircle) {
  struct Case {
    Vector2 drag;
    Vector2 percent;
  };
  // A drag of (40, 40) is 56.6 units long and is shortened to 50 along its direction, which leaves
  // 40 / 56.6 = 0.707 on each axis. Likewise (-300, 400) is 500 long and gives (-0.6, 0.8).
  const float d = std::sqrt(0.5f);
  for (Case c : {Case{{40.0f, 40.0f}, {d, d}}, Case{{-30.0f, 0.0f}, {-0.6f, 0.0f}},
                 Case{{0.0f, -200.0f}, {0.0f, -1.0f}}, Case{{30.0f, -40.0f}, {0.6f, -0.8f}},
                 Case{{-300.0f, 400.0f}, {-0.6f, 0.8f}}}) {
    TouchJoystick* joystick = MakeJoystick();
    joystick->DragBy(c.drag);
    EXPECT_NEAR(joystick->PercentMovement().x, c.percent.x, 1e-3f) << c.drag.x << "," << c.drag.y;
    EXPECT_NEAR(joystick->PercentMovement().y, c.percent.y, 1e-3f) << c.drag.x << "," << c.drag.y;
    EXPECT_NEAR(Horizontal(), c.percent.x, 1e-3f);
    EXPECT_NEAR(Vertical(), c.percent.y, 1e-3f);
    // Hiding it gives up the instance and its axes before the next case builds another joystick.
    joystick->GetGameObject().SetActive(false);
  }
}

TEST_F(TouchControlsTest, AStalledJoystickOnlyGoesForward) {
  TouchJoystick* joystick = MakeJoystick();
  joystick->isStalled = true;
  // The drag is 44.7 units long, inside the circle, so x is 20 / 50 = 0.4; y would be -0.8 but is
  // held at 0 while stalled.
  joystick->DragBy(Vector2(20.0f, -40.0f));
  EXPECT_EQ(Vertical(), 0.0f);
  EXPECT_FLOAT_EQ(Horizontal(), 0.4f);
  joystick->SetPosition(Vector2(0.0f, 0.5f), true);
  EXPECT_FLOAT_EQ(Vertical(), 0.5f);
}

TEST_F(TouchControlsTest, ADisabledJoystickIgnoresDragsAndHidesItsKnob) {
  TouchJoystick* joystick = MakeJoystick();
  joystick->ToggleJoystickControl(false);
  EXPECT_FALSE(knob->GetGameObject().ActiveSelf());
  joystick->DragBy(Vector2(0.0f, 30.0f));
  EXPECT_EQ(Vertical(), 0.0f);
  joystick->ToggleJoystickControl(true);
  joystick->DragBy(Vector2(0.0f, 30.0f));
  // 0.6 is 30 / 50; a drag counted while disabled would have made it 60 units and the axis 1.
  EXPECT_FLOAT_EQ(Vertical(), 0.6f);
  joystick->ResetPosition();
  EXPECT_EQ(Vertical(), 0.0f);
}

TEST_F(TouchControlsTest, TheEnabledJoystickIsTheInstanceAndAMissingKnobIsReported) {
  TouchJoystick* first = MakeJoystick();
  MakeJoystick();
  EXPECT_EQ(TouchJoystick::Instance, first);
  first->GetGameObject().SetActive(false);
  // The second joystick is still enabled but does not move up to be the instance.
  EXPECT_EQ(TouchJoystick::Instance, nullptr);

  LogCapture log;
  GameObject* bare = scene.CreateGameObject("BareJoystick", &root->GetTransform());
  // Added to an active object, the component is enabled before a knob can be assigned.
  bare->AddComponent<TouchJoystick>();
  EXPECT_EQ(log.Count("input: the joystick knob sprite is missing on (no object)"), 1);
}

TEST_F(TouchControlsTest, ReleasingTheBrakeWhileAcceleratingStillZeroesTheAxis) {
  using Type = VehicleAccelButtonHandler::Type;
  MakeButton<VehicleAccelButtonHandler>(Type::Break, {-200.0f, 0.0f});
  MakeButton<VehicleAccelButtonHandler>(Type::Accelerator, {200.0f, 0.0f});
  Frame();
  pointer->Down(kCentre + Vector2(-200.0f, 0.0f), 0);
  Frame();
  EXPECT_FLOAT_EQ(Vertical(), -1.0f);
  pointer->Down(kCentre + Vector2(200.0f, 0.0f), 1);
  Frame();
  EXPECT_FLOAT_EQ(Vertical(), 1.0f);
  // The release writes 0 without looking at the other pedal, so the axis drops although pointer 1
  // still holds the accelerator.
  pointer->Up(kCentre + Vector2(-200.0f, 0.0f), 0);
  Frame();
  EXPECT_EQ(Vertical(), 0.0f);
}

TEST_F(TouchControlsTest, EveryPedalWritesItsAxisWhileHeld) {
  using Type = VehicleAccelButtonHandler::Type;
  struct Case {
    Type type;
    const char* axis;
    float value;
  };
  for (Case c :
       {Case{Type::Accelerator, "Vertical_TouchInput", 1.0f}, Case{Type::Break, "Vertical_TouchInput", -1.0f},
        Case{Type::RightTurn, "Horizontal_TouchInput", 1.0f},
        Case{Type::LeftTurn, "Horizontal_TouchInput", -1.0f},
        Case{Type::LeanBackward, "Lean_TouchInput", 1.0f},
        Case{Type::LeanForward, "Lean_TouchInput", -1.0f}}) {
    auto* pedal = MakeButton<VehicleAccelButtonHandler>(c.type, {0.0f, 0.0f});
    // OnPress writes the axis straight away, so no frame is needed here.
    pedal->OnPress(true);
    EXPECT_EQ(manager->GetExtraAxisVal(c.axis), c.value) << c.axis;
    pedal->OnPress(false);
    EXPECT_EQ(manager->GetExtraAxisVal(c.axis), 0.0f) << c.axis;
    pedal->GetGameObject().SetActive(false);
  }
}

TEST_F(TouchControlsTest, EveryWalkingButtonWritesItsAxisWhileHeld) {
  using Type = PlayerMovementButtonHandler::Type;
  struct Case {
    Type type;
    const char* axis;
    float value;
  };
  for (Case c : {Case{Type::MoveForward, "Vertical_TouchInput", 1.0f},
                 Case{Type::MoveBackward, "Vertical_TouchInput", -1.0f},
                 Case{Type::MoveRight, "Horizontal_TouchInput", 1.0f},
                 Case{Type::MoveLeft, "Horizontal_TouchInput", -1.0f}}) {
    auto* button = MakeButton<PlayerMovementButtonHandler>(c.type, {0.0f, 0.0f});
    Frame();
    pointer->Down(kCentre);
    Frame();
    EXPECT_EQ(manager->GetExtraAxisVal(c.axis), c.value) << c.axis;
    pointer->Up(kCentre);
    Frame();
    EXPECT_EQ(manager->GetExtraAxisVal(c.axis), 0.0f) << c.axis;
    // The next button lies on the same spot, so this one is hidden to keep it from taking the
    // touch.
    button->GetGameObject().SetActive(false);
  }
}

TEST_F(TouchControlsTest, ControlsHiddenWhileHeldLetGoOfTheirAxes) {
  TouchJoystick* joystick = MakeJoystick();
  auto* lean =
      MakeButton<VehicleAccelButtonHandler>(VehicleAccelButtonHandler::Type::LeanBackward, {300.0f, 0.0f});
  auto* walk =
      MakeButton<PlayerMovementButtonHandler>(PlayerMovementButtonHandler::Type::MoveLeft, {-300.0f, 0.0f});
  joystick->DragBy(Vector2(0.0f, 40.0f));
  lean->OnPress(true);
  ASSERT_FLOAT_EQ(Vertical(), 0.8f);
  joystick->GetGameObject().SetActive(false);  // a screen shown over the HUD hides it
  lean->GetGameObject().SetActive(false);
  EXPECT_EQ(Vertical(), 0.0f);
  EXPECT_EQ(joystick->CurPos(), Vector2());
  EXPECT_EQ(manager->GetExtraAxisVal("Lean_TouchInput"), 0.0f);

  // Walking is tested after the joystick is hidden, since both write the horizontal axis.
  walk->OnPress(true);
  ASSERT_EQ(Horizontal(), -1.0f);
  walk->GetGameObject().SetActive(false);
  EXPECT_EQ(Horizontal(), 0.0f);
  // A control hidden while not held leaves the axes to whoever writes them now.
  manager->SetAxis("Vertical_TouchInput", 0.3f);
  // The first hiding ended the hold; were it still remembered, this second one would wipe out the
  // 0.3.
  joystick->GetGameObject().SetActive(true);
  joystick->GetGameObject().SetActive(false);
  EXPECT_FLOAT_EQ(Vertical(), 0.3f);
}

}  // namespace
}  // namespace sv::testing
