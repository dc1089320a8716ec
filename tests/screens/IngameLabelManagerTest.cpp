/*
 * Checks the in-game speed and siren labels: how a speed becomes text, and when each label is
 * rewritten. The speed text is tested directly as a static function, while the other tests run
 * frames with the in-game screen in front or not. Each label has a flag that takes it out of the
 * refresh made every frame, and a direct update call writes to a label at once.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestNames.h"
#include "game/GameTestScene.h"
#include "screens/IngameLabelManager.h"

namespace sv::test {
namespace {

struct SpeedCase {
  float speed;
  const char* text;
};

class SpeedTextTest : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(SpeedTextTest, RoundsHalvesToEvenAndDropsTheSign) {
  EXPECT_EQ(IngameLabelManager::SpeedText(GetParam().speed), GetParam().text);
}

// A half goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4; 2.51 is past the half and
// gives 3. The sign is dropped, so -3.5 also reads 4.
INSTANTIATE_TEST_SUITE_P(
    Speeds, SpeedTextTest,
    ::testing::Values(SpeedCase{2.5f, "[b]Speed:[/b] 2 mph"}, SpeedCase{3.5f, "[b]Speed:[/b] 4 mph"},
                      SpeedCase{-3.5f, "[b]Speed:[/b] 4 mph"}, SpeedCase{0.49f, "[b]Speed:[/b] 0 mph"},
                      SpeedCase{2.51f, "[b]Speed:[/b] 3 mph"}, SpeedCase{87.6f, "[b]Speed:[/b] 88 mph"}),
    [](const auto& i) { return sv::test::ParamName("Speed", i.param.speed); });

class LabelTest : public ::testing::Test {
 protected:
  // Both labels are handed to the manager before the scene is activated.
  void SetUp() override {
    GameObject* hud = game.Screen(ScreenType::Ingame);
    speed = game.Child("Speed", hud)->AddComponent<UILabel>();
    siren = game.Child("Siren", hud)->AddComponent<UILabel>();
    game.labels->SpeedLabel = speed;
    game.labels->SirenLabel = siren;
    game.Activate();
  }
  GameTestScene game{false};
  UILabel* speed = nullptr;
  UILabel* siren = nullptr;
};

TEST_F(LabelTest, AForcedTextIsWrittenAsItStands) {
  IngameLabelManager::Instance->UpdateLabel(IngameLabelManager::LabelType::Siren, "[c]Wail[/c]");
  EXPECT_EQ(siren->Text(), "[c]Wail[/c]");
  EXPECT_EQ(speed->Text(), "");
}

// Goes through three states: no in-game screen, where nothing is written; the default flags, where
// only speed is refreshed; and both flags flipped, where speed keeps its text and the siren is
// refreshed instead.
TEST_F(LabelTest, OnlyTheSpeedLabelIsRefreshedEachFrameAndOnlyInGame) {
  game.Frames(3);
  EXPECT_EQ(speed->Text(), "");  // no in-game screen in front yet
  ScreenManager::Instance->SetScreen(ScreenType::Ingame, true);
  speed->SetText("stale");
  siren->SetText("stale");
  game.Frames(1);
  EXPECT_EQ(speed->Text(), "[b]Speed:[/b] 0 mph");
  EXPECT_EQ(siren->Text(), "stale");
  IngameLabelManager::Instance->SirenLabelManualUpdate = false;
  IngameLabelManager::Instance->SpeedLabelManualUpdate = true;
  speed->SetText("kept");
  game.Frames(1);
  EXPECT_EQ(speed->Text(), "kept");
  // With no siren type set, the refreshed label reads None.
  EXPECT_EQ(siren->Text(), "None");
}

TEST_F(LabelTest, TheLabelsShowWhatTheVehicleManagerReports) {
  IngameLabelManager& labels = *IngameLabelManager::Instance;
  labels.ActiveVehicleSpeed = -42.6f;  // reversing reads as a plain speed
  labels.ActiveSirenTypeName = "Wail";
  ScreenManager::Instance->SetScreen(ScreenType::Ingame, true);
  game.Frames(1);
  EXPECT_EQ(speed->Text(), "[b]Speed:[/b] 43 mph");
  // The siren label is not part of the default refresh, so the new siren name appears only through
  // this direct call.
  labels.UpdateLabel(IngameLabelManager::LabelType::Siren, "");
  EXPECT_EQ(siren->Text(), "Wail");
}

}  // namespace
}  // namespace sv::test
