/*
 * Checks the screen stack, the safe area anchors, the drag scaling and the title label by driving
 * the real components in a small scene and reading back their state. The stack, inset and drag
 * tests are tables whose rows hold an input and the expected result. Screen sizes, the safe area
 * and the sensitivity mode are set before game.Activate(), and ScreenManager::Instance is read
 * only after it. Stack and visibility are compared separately because the two can disagree.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestNames.h"
#include "game/GameTestScene.h"
#include "screens/ScreenManager.h"
#include "screens/SetTitleText.h"
#include "state/GameState.h"

namespace sv::test {
namespace {

struct ScreenOp {
  // Show closes the other screens and ShowOver leaves them open; the loop in the test turns the
  // two into the second argument of SetScreen.
  enum Kind { Show, ShowOver, Hide } kind;
  ScreenType screen;
};

struct StackCase {
  const char* name;
  std::vector<ScreenOp> ops;
  std::vector<ScreenType> stack;
  // Listed in enum order, not in the order of showing, because the test collects it by counting up
  // through ScreenType.
  std::vector<ScreenType> active;
};

class ScreenStackTest : public ::testing::TestWithParam<StackCase> {};

TEST_P(ScreenStackTest, StackAndVisibilityFollowTheOperations) {
  GameTestScene game(false);
  game.Activate();
  ScreenManager& screens = *ScreenManager::Instance;
  for (const ScreenOp& op : GetParam().ops) {
    if (op.kind == ScreenOp::Hide)
      screens.HideScreen(op.screen);
    else
      screens.SetScreen(op.screen, op.kind == ScreenOp::Show);
  }
  EXPECT_EQ(screens.ActiveScreenStack(), GetParam().stack);
  std::vector<ScreenType> active;
  for (int i = 0; i < ScreenCount; ++i)
    if (screens.IsScreenActive(static_cast<ScreenType>(i))) active.push_back(static_cast<ScreenType>(i));
  EXPECT_EQ(active, GetParam().active);
  for (int i = 0; i < ScreenCount; ++i)
    EXPECT_EQ(game.screens[static_cast<size_t>(i)]->ActiveSelf(),
              screens.IsScreenActive(static_cast<ScreenType>(i)));
  // An empty stack has no back() to read, so the expected topmost screen is then Unknown.
  const ScreenType top = GetParam().stack.empty() ? ScreenType::Unknown : GetParam().stack.back();
  EXPECT_EQ(screens.GetTopmostScreen(), top);
  // IsIngame depends on the top of the stack and not on visibility. In HidingBelowTheTopPopsTheTop
  // it is true while the Ingame object is switched off.
  EXPECT_EQ(screens.IsIngame(), top == ScreenType::Ingame);
}

using S = ScreenType;
// Hiding an active screen removes the last stack entry, whichever screen was named: with Ingame
// and Backscreen both open, hiding Ingame leaves Ingame on the stack and Backscreen visible.
// Uncovering an entry does not reopen it, so hiding Ingame above Menu and Loading leaves nothing
// active. Showing a screen already on the stack moves it up rather than adding a duplicate.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ScreenStackTest,
    ::testing::Values(
        StackCase{"Empty", {}, {}, {}},
        StackCase{"CloseOthersKeepsTheStack",
                  {{ScreenOp::Show, S::Pause}, {ScreenOp::Show, S::Ingame}},
                  {S::Pause, S::Ingame},
                  {S::Ingame}},
        StackCase{"ShowingAgainMovesToTheTop",
                  {{ScreenOp::Show, S::Menu}, {ScreenOp::ShowOver, S::Ingame}, {ScreenOp::ShowOver, S::Menu}},
                  {S::Ingame, S::Menu},
                  {S::Menu, S::Ingame}},
        StackCase{"BackscreenOverAndHidden",
                  {{ScreenOp::Show, S::Ingame},
                   {ScreenOp::ShowOver, S::Backscreen},
                   {ScreenOp::Hide, S::Backscreen}},
                  {S::Ingame},
                  {S::Ingame}},
        StackCase{"HidingAnInactiveScreenChangesNothing",
                  {{ScreenOp::Show, S::Menu}, {ScreenOp::Show, S::Ingame}, {ScreenOp::Hide, S::Menu}},
                  {S::Menu, S::Ingame},
                  {S::Ingame}},
        StackCase{
            "HidingBelowTheTopPopsTheTop",
            {{ScreenOp::Show, S::Ingame}, {ScreenOp::ShowOver, S::Backscreen}, {ScreenOp::Hide, S::Ingame}},
            {S::Ingame},
            {S::Backscreen}},
        StackCase{"HidingTheTopUncoversAClosedScreen",
                  {{ScreenOp::Show, S::Loading},
                   {ScreenOp::Show, S::Menu},
                   {ScreenOp::Show, S::Ingame},
                   {ScreenOp::Hide, S::Ingame}},
                  {S::Loading, S::Menu},
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenManagerTest, IsScreenActiveIsFalseBeyondTheScreenObjects) {
  GameTestScene game(false);
  game.Activate();
  // With every object on, a false result can come only from the value asked for, not from a screen
  // that happens to be closed.
  for (GameObject* s : game.screens) s->SetActive(true);
  EXPECT_TRUE(ScreenManager::Instance->IsScreenActive(ScreenType::AdPersonalisation));
  EXPECT_FALSE(ScreenManager::Instance->IsScreenActive(ScreenType::Unknown));
  EXPECT_FALSE(ScreenManager::Instance->IsScreenActive(static_cast<ScreenType>(42)));
  EXPECT_FALSE(ScreenManager::Instance->IsScreenActive(static_cast<ScreenType>(-1)));
}

TEST(ScreenManagerTest, ASecondManagerLeavesTheFirstInPlace) {
  GameTestScene game(false);
  game.Activate();
  ScreenManager* first = ScreenManager::Instance;
  game.scene.CreateGameObject("Other")->AddComponent<ScreenManager>();
  EXPECT_EQ(ScreenManager::Instance, first);
}

struct SafeAreaCase {
  const char* name;
  Rect safeArea;  // pixels on a 2000 x 1000 screen
  // Expected share of the screen width taken off both sides: {60, 0, 1840, 1000} leaves 60 pixels
  // free on the left and 100 on the right, so 100 / 2000 = 0.05. An inset of 800 pixels would give
  // 0.4 and is held at 0.3.
  float inset;
};

class SafeAreaTest : public ::testing::TestWithParam<SafeAreaCase> {};

TEST_P(SafeAreaTest, HorizontalAnchorsArePulledInByTheLargerInset) {
  GameTestScene game(false);
  game.root->SetScreenSize(2000.0f, 1000.0f);
  game.root->SetSafeArea(GetParam().safeArea);
  game.Activate();
  game.Frames(1);  // the safe area is applied in Start
  const UIPanel& panel = *game.notchPanel;
  EXPECT_NEAR(panel.GetAnchor(UIWidget::Side::Left).relative, GetParam().inset, 1e-6f);
  EXPECT_NEAR(panel.GetAnchor(UIWidget::Side::Right).relative, 1.0f - GetParam().inset, 1e-6f);
  EXPECT_FLOAT_EQ(panel.GetAnchor(UIWidget::Side::Bottom).relative, 0.0f);
  EXPECT_FLOAT_EQ(panel.GetAnchor(UIWidget::Side::Top).relative, 1.0f);
  // The anchors were applied: the panel spans the safe part of the whole screen's width.
  const float screenUnits = game.root->RootRect().width;
  EXPECT_NEAR(panel.Width(), screenUnits * (1.0f - 2.0f * GetParam().inset), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Insets, SafeAreaTest,
                         ::testing::Values(SafeAreaCase{"LeftNotch", {100, 0, 1900, 1000}, 0.05f},
                                           SafeAreaCase{"RightNotch", {0, 0, 1900, 1000}, 0.05f},
                                           SafeAreaCase{"LargerSideWins", {60, 0, 1840, 1000}, 0.05f},
                                           SafeAreaCase{"NoNotch", {0, 0, 2000, 1000}, 0.0f},
                                           SafeAreaCase{
                                               "ClampedAtThirtyPercent", {800, 0, 1200, 1000}, 0.3f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DragCase {
  RotationSensitivityModes mode;
  float multiplier;
};

class ConsistentDragTest : public ::testing::TestWithParam<DragCase> {};

TEST_P(ConsistentDragTest, AWholeScreenDragGivesTheDesignSizeTimesTheSensitivity) {
  GameTestScene game;
  game.root->SetScreenSize(2000.0f, 1000.0f);
  game.root->SetDesignSize(1280.0f, 720.0f);
  GameState::For(game.scene).rotationSenstivityMode = GetParam().mode;
  game.Activate();
  const Vector2 whole = ScreenManager::Instance->ConvertToConsistentDrag({2000.0f, 1000.0f});
  EXPECT_FLOAT_EQ(whole.x, 1280.0f * GetParam().multiplier);
  EXPECT_FLOAT_EQ(whole.y, 720.0f * GetParam().multiplier);
  // Each axis is scaled by design size over screen size before the sensitivity: -500 pixels is a
  // quarter of the 2000 wide screen, so x is -0.25 * 1280 = -320, and the sign is kept.
  const Vector2 part = ScreenManager::Instance->ConvertToConsistentDrag({-500.0f, 250.0f});
  EXPECT_FLOAT_EQ(part.x, -320.0f * GetParam().multiplier);
  EXPECT_FLOAT_EQ(part.y, 180.0f * GetParam().multiplier);
}

using M = RotationSensitivityModes;
// The cast value 9 must behave like Standard, with a multiplier of 1.
INSTANTIATE_TEST_SUITE_P(Modes, ConsistentDragTest,
                         ::testing::Values(DragCase{M::Standard, 1.0f}, DragCase{M::VeryLow, 0.5f},
                                           DragCase{M::Extreme, 3.0f}, DragCase{static_cast<M>(9), 1.0f}),
                         [](const auto& i) {
                           return sv::test::ParamName("Mode", static_cast<int>(i.param.mode));
                         });

TEST(SetTitleTextTest, WritesTheTitleEveryTimeItsObjectIsEnabled) {
  Scene scene;
  GameObject* go = scene.CreateGameObject("Title");
  // The object is off while the components are added, so the label stays empty until the first
  // enabling.
  go->SetActive(false);
  UILabel* label = go->AddComponent<UILabel>();
  go->AddComponent<SetTitleText>();
  EXPECT_EQ(label->Text(), "");
  go->SetActive(true);
  EXPECT_EQ(label->Text(), "[003380]Sirenvale -[-] [008033]Wrenfield[-]");
  EXPECT_EQ(label->PrintedText(), "Sirenvale - Wrenfield");
  // Overwriting the text first proves that the second enabling writes it again, since the title
  // would otherwise still be there from the first.
  label->SetText("changed");
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(label->Text(), "[003380]Sirenvale -[-] [008033]Wrenfield[-]");
}

}  // namespace
}  // namespace sv::test
