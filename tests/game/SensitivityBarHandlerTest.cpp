/*
 * Checks how a slider on the pause screen and the game's rotation sensitivity follow each other.
 * The first test takes the pure mapping alone; the others use a fixture whose constructor puts a
 * slider and its handler on one object in a controls scene. Those tests call game.Start() and then
 * ShowPause() before they look at either side. A drag travels from the pointer through the slider
 * to the live sensitivity, and the stored settings match once the pointer is released.
 */
#include <gtest/gtest.h>

#include "ControlsTestScene.h"
#include "game/SensitivityBarHandler.h"
#include "platform/ui/UISlider.h"

namespace sv::test {
namespace {

// The lower half spans 10 to 50 and the upper half 50 to 100, so 0.25 gives 10 + 0.25 * 80 = 30
// while 0.75 gives 50 + 0.25 * 100 = 75.
TEST(SensitivityMapping, IsPiecewiseLinearAroundTheMiddle) {
  struct Case {
    float position;
    float sensitivity;
  };
  for (Case c :
       {Case{0.0f, 10.0f}, Case{0.25f, 30.0f}, Case{0.5f, 50.0f}, Case{0.75f, 75.0f}, Case{1.0f, 100.0f}}) {
    EXPECT_FLOAT_EQ(SensitivityBarHandler::PositionToSensitivity(c.position), c.sensitivity) << c.position;
    EXPECT_FLOAT_EQ(SensitivityBarHandler::SensitivityToPosition(c.sensitivity), c.position) << c.sensitivity;
  }
}

class SensitivityBarTest : public ::testing::Test {
 protected:
  SensitivityBarTest() {
    GameObject* go = game.Child("Slider", game.Screen(ScreenType::Pause));
    slider = go->AddComponent<UISlider>();
    slider->SetSize(400.0f, 40.0f);
    bar = go->AddComponent<SensitivityBarHandler>();
  }
  SettingsStore StoredSettings() const {
    SettingsStore marker;
    // Lies outside the slider's 10 to 100, so a result still carrying it cannot pass for a stored
    // sensitivity.
    marker.RotationSensitivity = -1.0f;
    return game.save->DecryptString(
        game.prefs->GetString(SaveDataManager::KeyName(SaveDataManager::SaveDataTypes::SavedData_Settings)),
        marker);
  }
  void ShowPause() { game.screenManager->SetScreen(ScreenType::Pause, true); }

  ControlsTestScene game;
  UISlider* slider = nullptr;
  SensitivityBarHandler* bar = nullptr;
};

TEST_F(SensitivityBarTest, AStoredThirtyPutsTheSliderAtAQuarter) {
  game.Start();
  game.game->RotationSensitivity = 30.0f;
  ShowPause();
  EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
  EXPECT_FLOAT_EQ(game.game->RotationSensitivity, 30.0f);
}

TEST_F(SensitivityBarTest, DraggingTheSliderSetsTheSensitivityAndReleasingSavesIt) {
  game.Start();
  ShowPause();
  game.Frame();
  const Rect r = slider->ScreenRect();
  const Vector2 quarterThree(r.x + r.width * 0.75f, r.y + r.height * 0.5f);
  game.pointer->Down(Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f));
  game.pointer->Move(quarterThree);
  game.Frame();
  EXPECT_NEAR(slider->Value(), 0.75f, 1e-3f);
  // In the upper half a position error of 0.001 is 0.1 of sensitivity, which the wider tolerance
  // has to cover.
  EXPECT_NEAR(game.game->RotationSensitivity, 75.0f, 0.2f);
  EXPECT_NE(StoredSettings().RotationSensitivity, game.game->RotationSensitivity);
  game.pointer->Up(quarterThree);
  game.Frame();
  EXPECT_FLOAT_EQ(StoredSettings().RotationSensitivity, game.game->RotationSensitivity);
}

TEST_F(SensitivityBarTest, StepsMoveAQuarterUnitEachAndStopAtTheEnds) {
  game.Start();
  ShowPause();
  struct Case {
    float start;
    float delta;
    float sensitivity;
    float position;
  };
  // A delta counts a quarter each: 50 + 4 * 0.25 = 51 and 50 - 8 * 0.25 = 48, which sits at (48 -
  // 10) / 80 = 0.475. The last two would reach 9 and 101, and are held at 10 and 100.
  for (Case c : {Case{50.0f, 4.0f, 51.0f, 0.51f}, Case{50.0f, -8.0f, 48.0f, 0.475f},
                 Case{11.0f, -8.0f, 10.0f, 0.0f}, Case{99.0f, 8.0f, 100.0f, 1.0f}}) {
    game.game->RotationSensitivity = c.start;
    EXPECT_NEAR(bar->UpdateProgressBar(c.delta), c.position, 1e-4f) << c.start << " " << c.delta;
    EXPECT_NEAR(game.game->RotationSensitivity, c.sensitivity, 1e-3f) << c.start << " " << c.delta;
  }
}

}  // namespace
}  // namespace sv::test
