/*
 * Places a widget beside a target and checks when one of its sides gets anchored to the target to
 * keep a minimum distance, and where that side ends up. Layout builds both under one parent and
 * leaves the widget inactive, so a test can still change its setup before activation starts the
 * component. Depending on the chosen moment, the adjustment then happens during activation or in a
 * later frame. Tests read the result from the side's anchor and from the widget's corners.
 */
#include <gtest/gtest.h>

#include "TestNames.h"
#include "platform/core/Scene.h"
#include "screens/AdjustAtMinDistance.h"

namespace sv {
namespace {

using Sides = AdjustAtMinDistance::Sides;
using RunOn = AdjustAtMinDistance::RunOn;

/// A 100 x 100 target centred on the origin (edges at +-50) and a 40 x 40 widget beside it that keeps
/// 20 units away.
struct Layout {
  Scene scene;
  GameObject* hud = scene.CreateGameObject("Hud");
  UIWidget* target = nullptr;
  GameObject* selfObject = nullptr;
  UIWidget* self = nullptr;
  AdjustAtMinDistance* adjust = nullptr;

  // The target keeps its default place at the origin, while the widget gets the given centre. With
  // a half width of 20, a centre at x = 80 puts its left side at 60, only 10 from the target's
  // edge at 50.
  Layout(Sides side, Vector2 position, RunOn runOn = RunOn::Awake) {
    GameObject* t = scene.CreateGameObject("Compass", &hud->GetTransform());
    target = t->AddComponent<UIWidget>();
    target->SetSize(100.0f, 100.0f);
    selfObject = scene.CreateGameObject("Distance", &hud->GetTransform());
    selfObject->SetActive(false);
    selfObject->GetTransform().SetLocalPosition({position.x, position.y, 0.0f});
    self = selfObject->AddComponent<UIWidget>();
    self->SetSize(40.0f, 40.0f);
    adjust = selfObject->AddComponent<AdjustAtMinDistance>();
    adjust->TargetWidget = target;
    adjust->MarginDistance = 20.0f;
    adjust->SelfSideToAdjust = side;
    adjust->SelectedRunOn = runOn;
  }

  void Activate() { selfObject->SetActive(true); }

  /// The adjusted side's coordinate in the parent's space.
  float SidePosition(Sides side) const {
    // World corners can stand for the parent's space because the parent is never moved. Two
    // opposite corners are enough: the lower-left holds left and bottom, the upper-right holds
    // right and top.
    const auto c = self->WorldCorners();  // lower-left, upper-left, upper-right, lower-right
    switch (side) {
      case Sides::Left: return c[0].x;
      case Sides::Right: return c[2].x;
      case Sides::Top: return c[2].y;
      case Sides::Bottom: return c[0].y;
    }
    return 0.0f;
  }
  // Maps the component's side enum to the widget's own one. The return after the switch is reached
  // only by a value outside the four sides.
  const UIWidget::AnchorPoint& Anchor(Sides side) const {
    switch (side) {
      case Sides::Left: return self->GetAnchor(UIWidget::Side::Left);
      case Sides::Right: return self->GetAnchor(UIWidget::Side::Right);
      case Sides::Top: return self->GetAnchor(UIWidget::Side::Top);
      case Sides::Bottom: return self->GetAnchor(UIWidget::Side::Bottom);
    }
    return self->GetAnchor(UIWidget::Side::Left);
  }
};

struct DistanceCase {
  const char* name;
  Sides side;
  Vector2 position;
  bool anchored;
  float sideAfter;
};

class MinimumDistance : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(MinimumDistance, PushesATooCloseSideOutToTheMargin) {
  const DistanceCase& c = GetParam();
  Layout layout(c.side, c.position);
  layout.Activate();
  const UIWidget::AnchorPoint& anchor = layout.Anchor(c.side);
  EXPECT_EQ(anchor.enabled, c.anchored);
  if (c.anchored) {
    EXPECT_EQ(anchor.target.Get(), layout.target);
    // A left or bottom side hangs on the target's far edge, relative 1, plus 20: 50 + 20 = 70. A
    // right or top side hangs on the near edge, relative 0, minus 20: -50 - 20 = -70.
    const bool leftOrBottom = c.side == Sides::Left || c.side == Sides::Bottom;
    EXPECT_FLOAT_EQ(anchor.relative, leftOrBottom ? 1.0f : 0.0f);
    EXPECT_FLOAT_EQ(anchor.absolute, leftOrBottom ? 20.0f : -20.0f);
  }
  EXPECT_NEAR(layout.SidePosition(c.side), c.sideAfter, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MinimumDistance,
    ::testing::Values(DistanceCase{"LeftTooClose", Sides::Left, {80.0f, 0.0f}, true, 70.0f},
                      DistanceCase{"LeftExactlyAtTheMargin", Sides::Left, {90.0f, 0.0f}, true, 70.0f},
                      DistanceCase{"LeftHalfPixelRoundsDownToEven", Sides::Left, {90.5f, 0.0f}, true, 70.0f},
                      DistanceCase{"LeftHalfPixelRoundsUpToEven", Sides::Left, {91.5f, 0.0f}, false, 71.5f},
                      DistanceCase{"LeftFarEnough", Sides::Left, {100.0f, 0.0f}, false, 80.0f},
                      DistanceCase{"RightTooClose", Sides::Right, {-80.0f, 0.0f}, true, -70.0f},
                      DistanceCase{"RightFarEnough", Sides::Right, {-100.0f, 0.0f}, false, -80.0f},
                      DistanceCase{"TopTooClose", Sides::Top, {0.0f, -75.0f}, true, -70.0f},
                      DistanceCase{"TopFarEnough", Sides::Top, {0.0f, -95.0f}, false, -75.0f},
                      DistanceCase{"BottomTooClose", Sides::Bottom, {0.0f, 60.0f}, true, 70.0f},
                      DistanceCase{"BottomFarEnough", Sides::Bottom, {0.0f, 100.0f}, false, 80.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// The authored anchor has no target and an offset of 700, so it cannot be mistaken for the
// adjusted one. Getting it back proves that it was kept before being overwritten.
TEST(MinimumDistance, AGrownWidgetGetsItsOriginalAnchorBack) {
  Layout layout(Sides::Left, {80.0f, 0.0f}, RunOn::Update);
  // Authored: the left side hangs off the screen's left edge.
  layout.self->SetAnchor(UIWidget::Side::Left, nullptr, 0.0f, 700.0f);
  layout.Activate();
  layout.scene.Frame(0.02f);
  ASSERT_EQ(layout.Anchor(Sides::Left).target.Get(), layout.target);

  // Only the height changes, though the adjusted side is a horizontal one; the new size alone has
  // to bring the old anchor back on the next update.
  layout.self->SetHeight(55.0f);  // a second line of text
  layout.scene.Frame(0.02f);
  const UIWidget::AnchorPoint& anchor = layout.Anchor(Sides::Left);
  EXPECT_TRUE(anchor.enabled);
  EXPECT_EQ(anchor.target.Get(), nullptr);
  EXPECT_FLOAT_EQ(anchor.absolute, 700.0f);
}

struct TimingCase {
  RunOn runOn;
  bool afterActivation;
  bool afterFirstFrame;
};

class RunMoment : public ::testing::TestWithParam<TimingCase> {};

// The anchor is read twice: right after activation, which covers Awake and OnEnable, and after one
// frame, by which time Start and Update have run too.
TEST_P(RunMoment, RunsAtTheChosenMoment) {
  const TimingCase& c = GetParam();
  Layout layout(Sides::Left, {80.0f, 0.0f}, c.runOn);
  layout.Activate();
  EXPECT_EQ(layout.Anchor(Sides::Left).enabled, c.afterActivation);
  layout.scene.Frame(0.02f);
  EXPECT_EQ(layout.Anchor(Sides::Left).enabled, c.afterFirstFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, RunMoment,
    ::testing::Values(TimingCase{RunOn::Awake, true, true}, TimingCase{RunOn::Start, false, true},
                      TimingCase{RunOn::OnEnable, true, true}, TimingCase{RunOn::Update, false, true}),
    [](const auto& i) { return sv::test::ParamName("RunOn", static_cast<int>(i.param.runOn)); });

TEST(MinimumDistance, OnEnableRunsAgainEachTimeTheWidgetIsShown) {
  Layout layout(Sides::Left, {80.0f, 0.0f}, RunOn::OnEnable);
  layout.Activate();
  ASSERT_TRUE(layout.Anchor(Sides::Left).enabled);
  layout.selfObject->SetActive(false);
  // Wipes the first adjustment while the widget is hidden, so an enabled anchor afterwards can
  // only come from the second showing.
  layout.self->ClearAnchors();
  layout.selfObject->GetTransform().SetLocalPosition({85.0f, 0.0f, 0.0f});
  // Sets the size again in case anchoring one side had stretched the widget. With a width of 40 at
  // x = 85 the left side is at 65, a gap of 15, so it must move to 70 again.
  layout.self->SetSize(40.0f, 40.0f);
  layout.selfObject->SetActive(true);
  EXPECT_TRUE(layout.Anchor(Sides::Left).enabled);
  EXPECT_NEAR(layout.SidePosition(Sides::Left), 70.0f, 1e-4f);
}

}  // namespace
}  // namespace sv
