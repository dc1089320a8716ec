/*
 * Checks how accelerometer readings become steering and how a tutorial prompt gets the name of the
 * right button. The tilt tests set a raw acceleration, usually calibrate so that the pose held
 * becomes neutral, and then read the angle directly or run a frame and read the horizontal touch
 * axis in the input manager. The prompt tests that show a label connect a pad first, because the
 * text is filled in when its object becomes active.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "InputManagerFixture.h"
#include "input/AccelerometerManager.h"
#include "input/ControllerButtonPromptTutorial.h"
#include "platform/ui/UILabel.h"

namespace sv::testing {
namespace {

class TiltTest : public InputManagerTest {
 protected:
  TiltTest() { tilt = scene.CreateGameObject("Tilt")->AddComponent<AccelerometerManager>(); }
  AccelerometerManager* tilt = nullptr;
};

TEST_F(TiltTest, ReadingsAreZeroUntilTheFirstCalibration) {
  device.SetAcceleration(Vector3(0.5f, 0.2f, -0.8f));
  EXPECT_EQ(tilt->GetAngle(true), Vector3());
}

TEST_F(TiltTest, ThePoseHeldAtCalibrationIsNeutralAndTiltingFromItSteers) {
  // Held at 40 degrees towards the player, as one holds a phone to play.
  const float a = 40.0f * 3.14159265f / 180.0f;
  // This is gravity at unit length, about (0, -0.643, -0.766); calibrating on it turns that
  // direction into (0, 0, -1), which stands for no tilt.
  device.SetAcceleration(Vector3(0.0f, -std::sin(a), -std::cos(a)));
  tilt->SetCalibrationAngle();
  Vector3 v = tilt->GetAngle(true);
  EXPECT_NEAR(v.x, 0.0f, 1e-4f);
  EXPECT_NEAR(v.y, 0.0f, 1e-4f);
  EXPECT_NEAR(v.z, -1.0f, 1e-4f);
  // Rolled to the right by 20 degrees from that pose.
  const float r = 20.0f * 3.14159265f / 180.0f;
  // About (0.342, -0.604, -0.720), still of unit length; undoing the 40 degrees turns it around
  // the x axis, so x stays 0.342.
  device.SetAcceleration(Vector3(std::sin(r), -std::sin(a) * std::cos(r), -std::cos(a) * std::cos(r)));
  v = tilt->GetAngle(true);
  EXPECT_NEAR(v.x, std::sin(r), 1e-3f);
}

TEST_F(TiltTest, ReadingsAreSmoothedOverRealTime) {
  device.SetAcceleration(Vector3(0.0f, 0.0f, -1.0f));
  // A flat pose is already neutral, so calibration turns nothing and the two readings below agree.
  tilt->SetCalibrationAngle();
  device.SetAcceleration(Vector3(1.0f, 0.0f, -1.0f));
  Frame();  // 0.02 s at 20 per second: 40 % of the way
  EXPECT_NEAR(tilt->GetAngle(false).x, 0.4f, 1e-4f);
  EXPECT_NEAR(tilt->RawSmoothedAngle().x, 0.4f, 1e-4f);
}

TEST_F(TiltTest, PastVerticalTheStoredReadingStaysInTheSensorsRange) {
  for (float y : {-0.7f, -0.1f, 0.0f, 0.3f, 0.9f}) {
    device.SetAcceleration(Vector3(0.1f, y, 0.4f));
    tilt->GetAngle(true);
    const Vector3 s = tilt->RawSmoothedAngle();
    EXPECT_GE(s.y, -1.0f) << y;
    EXPECT_LE(s.y, 1.0f) << y;
    // With z positive, y is pushed to the end of its range on its own side: -0.1 gives -1, and 0
    // counts as positive and gives 1.
    EXPECT_EQ(s.y, y < 0.0f ? -1.0f : 1.0f) << y;
  }
}

TEST_F(TiltTest, TiltSteersOnlyWhenTheGameWantsItAndNoPadIsPlaying) {
  device.SetAcceleration(Vector3(0.0f, 0.0f, -1.0f));
  tilt->SetCalibrationAngle();
  device.SetAcceleration(Vector3(0.5f, 0.0f, -0.866f));
  // 0.02 s at 1000 per second makes a step of 20, which is cut to the full way, so one frame
  // reaches the reading.
  tilt->LerpSpeed = 1000.0f;  // no smoothing lag in this test
  Frame();
  EXPECT_EQ(manager->GetExtraAxisVal("Horizontal_TouchInput"), 0.0f);  // nobody asked for tilt

  // Tilt is wanted while it is the chosen method, the player drives and the HUD is in front.
  GameState& state = GameState::For(scene);
  state.SelectedControlMethod = ControlMethods::Tilt;
  state.IsInVehicleMode = true;
  game.ShowIngame();
  Frame();
  EXPECT_NEAR(manager->GetExtraAxisVal("Horizontal_TouchInput"), 0.5f, 1e-3f);

  // The plus turns each lambda into a plain function pointer, so that the list has a single
  // element type.
  for (auto notWanted : {+[](GameState& s) { s.SelectedControlMethod = ControlMethods::Joystick; },
                         +[](GameState& s) { s.IsInVehicleMode = false; }}) {
    // The 0.5 written earlier is cleared by hand, so that anything but 0 after the frame must come
    // from tilt.
    manager->SetAxis("Horizontal_TouchInput", 0.0f);
    notWanted(state);
    Frame();
    EXPECT_EQ(manager->GetExtraAxisVal("Horizontal_TouchInput"), 0.0f);
    state.SelectedControlMethod = ControlMethods::Tilt;
    state.IsInVehicleMode = true;
  }
  manager->SetAxis("Horizontal_TouchInput", 0.0f);
  game.ShowControlSelect();  // the HUD is not in front
  Frame();
  EXPECT_EQ(manager->GetExtraAxisVal("Horizontal_TouchInput"), 0.0f);

  game.ShowIngame();
  Connect({"Xbox 360 Controller"});
  device.PressButton(PadButton::A);
  Frame();
  ASSERT_TRUE(manager->IsControllerActive());
  manager->SetAxis("Horizontal_TouchInput", 0.0f);
  Frame();
  EXPECT_EQ(manager->GetExtraAxisVal("Horizontal_TouchInput"), 0.0f);
}

class TutorialPromptTest : public InputManagerTest {
 protected:
  UILabel* MakePrompt(ControllerButtonPromptTutorial::PromptType type, const std::string& text) {
    GameObject* go = scene.CreateGameObject("Prompt");
    // Built inactive so that text and type are in place before the prompt component is first
    // enabled.
    go->SetActive(false);
    auto* label = go->AddComponent<UILabel>();
    label->SetText(text);
    go->AddComponent<ControllerButtonPromptTutorial>()->Type = type;
    object = go;
    return label;
  }
  GameObject* object = nullptr;
};

TEST_F(TutorialPromptTest, TheButtonNameTableIsExact) {
  using P = ControllerButtonPromptTutorial::PromptType;
  using F = ButtonMapType;
  struct Case {
    P type;
    F family;
    const char* name;
  };
  const Case cases[] = {
      {P::GetOut, F::Xbox, "[[c]Y[/c]]"},
      {P::GetOut, F::Amazon, "[[c]Y[/c]]"},
      {P::GetOut, F::Sony, "[[c]TRIANGLE[/c]]"},
      {P::GetOut, F::Keyboard, "[[c]C[/c]]"},
      {P::GetOut, F::Default, "[[c]BTN_TOP or C[/c]]"},
      {P::GetBackInPass, F::Sony, "[[c]TRIANGLE[/c]]"},
      {P::GetBackInFail, F::Keyboard, "[[c]C[/c]]"},
      {P::TurnOnHose, F::Xbox, "[[c]B[/c]]"},
      {P::TurnOnHose, F::Amazon, "[[c]B[/c]]"},
      {P::TurnOnHose, F::Sony, "[[c]CIRCLE[/c]]"},
      {P::TurnOnHose, F::Keyboard, "[[c]Q[/c]]"},
      {P::TurnOnHose, F::Default, "[[c]BTN_RIGHT or Q[/c]]"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ControllerButtonPromptTutorial::ButtonName(c.type, c.family), c.name)
        << static_cast<int>(c.type) << "/" << static_cast<int>(c.family);
}

TEST_F(TutorialPromptTest, ThePlaceholderNamesTheButtonOfThePadInUseEachTimeItIsShown) {
  UILabel* label = MakePrompt(ControllerButtonPromptTutorial::PromptType::GetOut, "Press [KEY] to get out");
  Connect({"Wireless Controller PLAYSTATION(R)3"});
  object->SetActive(true);
  EXPECT_EQ(label->Text(), "Press [[c]TRIANGLE[/c]] to get out");
  object->SetActive(false);
  Connect({"Xbox One Controller"});
  object->SetActive(true);
  // The placeholder was already replaced by TRIANGLE, so the prompt has to start again from its
  // original text with [KEY] on each showing.
  EXPECT_EQ(label->Text(), "Press [[c]Y[/c]] to get out");
}

}  // namespace
}  // namespace sv::testing
