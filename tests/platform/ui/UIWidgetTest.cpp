/*
 * Checks UI layout: screen scaling, widget rectangles, anchors, inherited alpha and draw order.
 * Positions pass from a widget's local space through its parents to root space, whose origin is
 * the screen centre, and from there to pixels counted from the lower-left corner. Anchors work the
 * other way: they fix sides against a target or the screen and derive the widget's size and local
 * position. Layout is refreshed by an explicit update call, by a frame or by enabling the object,
 * so a test that changes anchors or targets has to trigger one of these before it reads a
 * rectangle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestScene.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UIWidget.h"

namespace sv {
namespace {

using test::UITestScene;
using Side = UIWidget::Side;

void ExpectRect(const Rect& got, float x, float y, float w, float h) {
  EXPECT_NEAR(got.x, x, 1e-3f);
  EXPECT_NEAR(got.y, y, 1e-3f);
  EXPECT_NEAR(got.width, w, 1e-3f);
  EXPECT_NEAR(got.height, h, 1e-3f);
}

struct ScalingCase {
  UIRoot::Scaling scaling;
  Vector2 screen;
  // UI units per screen pixel.
  float adjustment;
};

TEST(UIRoot, PixelSizeAdjustmentFollowsTheScalingStyle) {
  // FitHeight divides the design height by the screen height: 720 / 1000 = 0.72. FitBoth takes the
  // larger of the width and height ratios, so 1000 x 1000 gives max(1.28, 0.72) = 1.28 and the
  // whole design still fits.
  const ScalingCase cases[] = {
      {UIRoot::Scaling::FitHeight, {1280, 720}, 1.0f},
      {UIRoot::Scaling::FitHeight, {1920, 1080}, 720.0f / 1080.0f},
      {UIRoot::Scaling::FitHeight, {1000, 1000}, 0.72f},
      {UIRoot::Scaling::FitBoth, {1000, 1000}, 1.28f},  // width is the tight side
      {UIRoot::Scaling::FitBoth, {2560, 1080}, 720.0f / 1080.0f},
      {UIRoot::Scaling::Pixels, {1920, 1080}, 1.0f},
  };
  UITestScene ui;
  for (const ScalingCase& c : cases) {
    ui.root->SetScaling(c.scaling);
    EXPECT_NEAR(ui.root->PixelSizeAdjustment(c.screen), c.adjustment, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " style " << static_cast<int>(c.scaling);
  }
}

TEST(UIRoot, ScreenAndRootSpaceRoundTrip) {
  UITestScene ui;
  ui.root->SetScreenSize(1920, 1080);
  // At 2/3 unit per pixel the 1920 x 1080 screen is 1280 x 720 units around the origin.
  ExpectRect(ui.root->RootRect(), -640, -360, 1280, 720);
  const Vector2 centre = ui.root->ScreenToRoot({960, 540});
  EXPECT_EQ(centre, Vector2(0, 0));
  EXPECT_EQ(ui.root->ScreenToRoot({1920, 1080}), Vector2(640, 360));
  EXPECT_EQ(ui.root->RootToScreen({-640, -360}), Vector2(0, 0));
  // Unlike RootRect, the safe area is in pixels, and it covers the whole screen when none has been
  // set.
  ExpectRect(ui.root->SafeArea(), 0, 0, 1920, 1080);
}

TEST(UIWidget, RectangleSitsAroundThePivot) {
  struct PivotCase {
    UIWidget::Pivot pivot;
    float x, y;  // lower-left corner of a 200 x 100 widget at (10, 20)
  };
  // The corner is the position minus the pivot's share of the size: for Center 10 - 100 = -90 and
  // 20 - 50 = -30, for Top 10 - 100 = -90 and 20 - 100 = -80.
  const PivotCase cases[] = {
      {UIWidget::Pivot::Center, -90, -30},    {UIWidget::Pivot::BottomLeft, 10, 20},
      {UIWidget::Pivot::TopRight, -190, -80}, {UIWidget::Pivot::Top, -90, -80},
      {UIWidget::Pivot::Left, 10, -30},
  };
  UITestScene ui;
  UIWidget* w = ui.Add<UIWidget>("W", {10, 20}, 200, 100);
  for (const PivotCase& c : cases) {
    w->SetPivot(c.pivot);
    ExpectRect(w->RootRect(), c.x, c.y, 200, 100);
  }
}

TEST(UIWidget, ScreenRectFollowsParentsAndScaling) {
  UITestScene ui;
  ui.root->SetScreenSize(2560, 1440);  // two pixels per UI unit
  GameObject* group = ui.scene.CreateGameObject("Group", &ui.rootObject->GetTransform());
  group->GetTransform().SetLocalPosition({100, 0, 0});
  // The group's scale applies to the child's offset as well as its size: 100 + 2 × 10 = 120.
  group->GetTransform().SetLocalScale({2, 2, 1});
  UIWidget* w = ui.Add<UIWidget>("W", {10, 10}, 20, 10, group);
  // Root space: centre (120, 20), size 40 x 20; screen: centre (1280 + 240, 720 + 40), size 80 x 40.
  ExpectRect(w->RootRect(), 100, 10, 40, 20);
  ExpectRect(w->ScreenRect(), 1480, 740, 80, 40);
}

TEST(UIWidget, SafeAreaAnchorsPullTheSidesIn) {
  UITestScene ui;
  ui.root->SetScreenSize(2000, 1000);
  UIPanel* notch = ui.Add<UIPanel>("Notch", {0, 0}, 10, 10);
  // A null target anchors to the screen; the fractions come in the order left, bottom, right, top.
  notch->SetAnchors(nullptr, 0.05f, 0.0f, 0.95f, 1.0f);
  notch->UpdateAnchors();
  // A 100-pixel inset on each side of a 2000-pixel screen.
  ExpectRect(notch->ScreenRect(), 100, 0, 1800, 1000);
  // Width is in UI units: a height of 1000 pixels gives 0.72 units per pixel, so 1800 pixels
  // become 1296.
  EXPECT_NEAR(notch->Width(), 0.9f * 2000 * 0.72f, 1e-3f);

  // A child stretched over the panel follows it in the same call.
  UIWidget* hud = ui.Add<UIWidget>("Hud", {0, 0}, 1, 1, &notch->GetGameObject());
  hud->SetAnchors(notch, 0, 0, 1, 1);
  notch->SetAnchors(nullptr, 0.3f, 0.0f, 0.7f, 1.0f);
  // Updating the panel must also lay out the child anchored to it; the child is not updated by
  // hand.
  notch->ResetAndUpdateAnchors();
  ExpectRect(notch->ScreenRect(), 600, 0, 800, 1000);
  ExpectRect(hud->ScreenRect(), 600, 0, 800, 1000);
}

TEST(UIWidget, AnchorsCombineRelativeAndAbsoluteAgainstAnotherWidget) {
  UITestScene ui;
  UIWidget* target = ui.Add<UIWidget>("Target", {100, 50}, 200, 100);  // edges x 0..200, y 0..100
  GameObject* group = ui.scene.CreateGameObject("Group", &ui.rootObject->GetTransform());
  group->GetTransform().SetLocalPosition({300, -40, 0});  // the anchored widget lives elsewhere
  UIWidget* w = ui.Add<UIWidget>("W", {0, 0}, 5, 5, group);
  // A side lands at the target's edge plus the fraction of its size plus the offset: left 0 + 10 =
  // 10, right 200 - 10 = 190, bottom 50, top 100 + 4 = 104, which gives 180 x 54.
  w->SetAnchor(Side::Left, target, 0.0f, 10.0f);
  w->SetAnchor(Side::Right, target, 1.0f, -10.0f);
  w->SetAnchor(Side::Bottom, target, 0.5f, 0.0f);
  w->SetAnchor(Side::Top, target, 1.0f, 4.0f);
  w->UpdateAnchors();
  ExpectRect(w->RootRect(), 10, 50, 180, 54);
  // The centre at root x 100 has to be written relative to the group at 300, hence -200.
  EXPECT_NEAR(w->GetTransform().LocalPosition().x, 100 - 300, 1e-3f);
}

TEST(UIWidget, OneAnchoredSideMovesAndTheOtherStays) {
  // A fill bar: left edge free, right edge at a fraction of its container (beyond 1 is allowed).
  const struct {
    // The container runs from -100 to 100, so 1.2 puts the right edge at -100 + 240 = 140. At -0.5
    // that edge would fall left of the fixed one, and the width stops at 0 instead of turning
    // negative.
    float relative;
    float width;
  } cases[] = {{0.5f, 100}, {0.0f, 0}, {1.2f, 240}, {-0.5f, 0}};
  for (const auto& c : cases) {
    UITestScene ui;
    UIWidget* container = ui.Add<UIWidget>("Bar", {0, 0}, 200, 20);
    UIWidget* fill = ui.Add<UIWidget>("Fill", {0, 0}, 200, 20, &container->GetGameObject());
    // With the pivot on the left, a position of -100 puts the free edge on the container's left
    // edge.
    fill->SetPivot(UIWidget::Pivot::Left);
    fill->GetTransform().SetLocalPosition({-100, 0, 0});
    fill->SetAnchor(Side::Right, container, c.relative, 0.0f);
    fill->UpdateAnchors();
    EXPECT_NEAR(fill->Width(), c.width, 1e-3f) << c.relative;
    EXPECT_NEAR(fill->RootRect().x, -100, 1e-3f) << "the free side stays: " << c.relative;
    EXPECT_NEAR(fill->Height(), 20, 1e-3f);
  }
}

TEST(UIWidget, AnchorsFollowEveryFrameUnlessSetToEnableOnly) {
  UITestScene ui;
  UIWidget* target = ui.Add<UIWidget>("Target", {0, 0}, 100, 100);
  UIWidget* follower = ui.Add<UIWidget>("Follower", {0, 0}, 10, 10);
  follower->SetAnchors(target, 0, 0, 1, 1);
  UIWidget* once = ui.Add<UIWidget>("Once", {0, 0}, 10, 10);
  once->SetAnchors(target, 0, 0, 1, 1);
  once->SetAnchorUpdate(UIWidget::AnchorUpdate::OnEnable);
  ui.Frames(1);
  ExpectRect(once->RootRect(), -50, -50, 100, 100);

  target->GetTransform().SetLocalPosition({200, 0, 0});
  target->SetWidth(50);
  // The target now covers x 175 to 225; the follower must match it while the other keeps its first
  // layout.
  ui.Frames(1);
  ExpectRect(follower->RootRect(), 175, -50, 50, 100);
  ExpectRect(once->RootRect(), -50, -50, 100, 100);
  // Enabling the object again applies the anchors at once, with no frame in between.
  once->GetGameObject().SetActive(false);
  once->GetGameObject().SetActive(true);
  ExpectRect(once->RootRect(), 175, -50, 50, 100);
}

TEST(UIWidget, AnchorChainResolvesTargetsFirstAndScreenResizesAreFollowed) {
  UITestScene ui;
  // Created in the "wrong" order: the last widget in the chain exists first.
  UIWidget* c = ui.Add<UIWidget>("C", {0, 0}, 1, 1);
  UIWidget* b = ui.Add<UIWidget>("B", {0, 0}, 1, 1);
  UIWidget* a = ui.Add<UIWidget>("A", {0, 0}, 1, 1);
  a->SetAnchors(nullptr, 0, 0, 0.5f, 1);  // left half of the screen
  b->SetAnchors(a, 0, 0, 0.5f, 1);        // left half of a
  c->SetAnchors(b, 0.5f, 0, 1, 0.5f);     // lower-right quarter of b
  // Updating the last link alone must resolve a, then b, then c. On 1280 pixels a ends at 640 and
  // b at 320, so c spans 160 to 320.
  c->UpdateAnchors();
  ExpectRect(c->ScreenRect(), 160, 0, 160, 360);

  ui.root->SetScreenSize(2560, 720);  // wider screen, same height: twice the UI units across
  ui.Frames(1);
  ExpectRect(c->ScreenRect(), 320, 0, 320, 360);
}

TEST(UIWidget, DestroyedTargetLeavesTheSideWhereItWas) {
  UITestScene ui;
  UIWidget* target = ui.Add<UIWidget>("Target", {0, 0}, 100, 100);
  UIWidget* w = ui.Add<UIWidget>("W", {0, 0}, 10, 10);
  w->SetAnchors(target, 0, 0, 1, 1);
  ui.Frames(1);
  // Once the target is gone its sides can no longer be worked out, so the last layout has to
  // survive the following frames.
  Destroy(&target->GetGameObject());
  ui.Frames(2);
  ExpectRect(w->RootRect(), -50, -50, 100, 100);
}

TEST(UIWidget, PanelAlphaMultipliesEveryWidgetBelowIt) {
  UITestScene ui;
  UIPanel* outer = ui.Add<UIPanel>("Outer", {0, 0}, 100, 100);
  UIPanel* inner = ui.Add<UIPanel>("Inner", {0, 0}, 100, 100, &outer->GetGameObject());
  // An object without a widget between panel and sprite must not break the chain of alphas.
  GameObject* plain = ui.scene.CreateGameObject("Plain", &inner->GetGameObject().GetTransform());
  UISprite* sprite = ui.Add<UISprite>("Sprite", {0, 0}, 10, 10, plain);
  sprite->SetColor({1.0f, 0.5f, 0.0f, 0.8f});
  outer->SetAlpha(0.5f);
  inner->SetAlpha(0.5f);
  // 0.8 × 0.5 × 0.5 = 0.2.
  EXPECT_FLOAT_EQ(sprite->FinalAlpha(), 0.2f);
  EXPECT_EQ(sprite->FinalColor(), Color(1.0f, 0.5f, 0.0f, 0.2f));
  outer->SetAlpha(0.0f);
  EXPECT_FLOAT_EQ(sprite->FinalAlpha(), 0.0f);
  EXPECT_FLOAT_EQ(sprite->Alpha(), 0.8f) << "the widget keeps its own alpha";
}

TEST(UIRoot, DrawOrderIsPanelDepthThenWidgetDepthThenHierarchy) {
  UITestScene ui;
  UIPanel* front = ui.Add<UIPanel>("FrontPanel", {0, 0}, 10, 10);
  front->SetDepth(5);
  UIPanel* back = ui.Add<UIPanel>("BackPanel", {0, 0}, 10, 10);
  back->SetDepth(1);
  // Depth is compared within a panel: -3 still draws after everything in the back panel, even the
  // sprite at 100.
  ui.Add<UISprite>("F_high", {0, 0}, 10, 10, &front->GetGameObject())->SetDepth(-3);
  ui.Add<UISprite>("B_high", {0, 0}, 10, 10, &back->GetGameObject())->SetDepth(100);
  ui.Add<UISprite>("B_low", {0, 0}, 10, 10, &back->GetGameObject())->SetDepth(2);
  // Equal depth to B_low, so the order under the parent decides and the later child comes second.
  ui.Add<UILabel>("B_low_later", {0, 0}, 10, 10, &back->GetGameObject())->SetDepth(2);
  UISprite* hidden = ui.Add<UISprite>("Hidden", {0, 0}, 10, 10, &back->GetGameObject());
  hidden->GetGameObject().SetActive(false);
  UISprite* disabled = ui.Add<UISprite>("Disabled", {0, 0}, 10, 10, &back->GetGameObject());
  disabled->SetEnabled(false);

  std::vector<std::string> order;
  // Panels are collected too, each ahead of its own widgets; the inactive and the disabled sprite
  // are left out.
  for (UIWidget* w : ui.root->CollectWidgets()) order.push_back(w->GetGameObject().Name());
  const std::vector<std::string> expected = {"BackPanel", "B_low",      "B_low_later",
                                             "B_high",    "FrontPanel", "F_high"};
  EXPECT_EQ(order, expected);
}

}  // namespace
}  // namespace sv

namespace sv {
namespace {

TEST(UIWidget, AnchorsCanBeMovedKeepingTheirTargetAndRestoredAsRead) {
  test::UITestScene ui;
  UIWidget* container = ui.Add<UIWidget>("Bar", {0, 0}, 200, 20);
  UIWidget* fill = ui.Add<UIWidget>("Fill", {0, 0}, 200, 20, &container->GetGameObject());
  fill->SetAnchors(container, 0, 0, 1, 1);
  // Saved by value, so the later edits of the widget's anchors do not reach these copies.
  const UIWidget::AnchorPoint initialRight = fill->GetAnchor(Side::Right);
  const UIWidget::AnchorPoint initialLeft = fill->GetAnchor(Side::Left);

  // Changes the fraction and offset but not the target: the right edge moves to -100 + 0.25 × 200
  // = -50, leaving a width of 50.
  fill->SetAnchorOffsets(Side::Right, 0.25f, 0.0f);
  fill->UpdateAnchors();
  EXPECT_EQ(fill->GetAnchor(Side::Right).target.Get(), container);
  ExpectRect(fill->RootRect(), -100, -10, 50, 20);

  fill->SetAnchor(Side::Left, UIWidget::AnchorPoint{});  // free again
  fill->SetAnchor(Side::Right, initialRight);
  // The container now spans -200 to 200. The freed left side stays at -100 while the restored
  // right side follows to 200, so the width is 300.
  container->SetWidth(400);
  fill->UpdateAnchors();
  ExpectRect(fill->RootRect(), -100, -10, 300, 20);
  fill->SetAnchor(Side::Left, initialLeft);
  fill->UpdateAnchors();
  ExpectRect(fill->RootRect(), -200, -10, 400, 20);

  UIWidget* loose = ui.Add<UIWidget>("Loose", {0, 0}, 10, 10);
  // The screen's top is at 360, so the side lands at 355. The bottom stays at -5, which stretches
  // the widget from 10 to 360 high.
  loose->SetAnchorOffsets(Side::Top, 1.0f, -5.0f);  // no target given: the screen
  loose->UpdateAnchors();
  EXPECT_NEAR(loose->RootRect().YMax(), 355, 1e-3f);
  EXPECT_NEAR(loose->RootRect().YMin(), -5, 1e-3f);
}

}  // namespace
}  // namespace sv
