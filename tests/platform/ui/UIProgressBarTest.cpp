/*
 * Checks how a bar's value drives its visuals and how pointer input drives the value of a slider
 * or scroll bar. Each test builds its own UITestScene, places widgets by centre and size, then
 * sets the value directly or scripts the pointer. The scripted pointer moves are followed by
 * Frames before the value is read, while a value set directly shows in the visuals without a
 * frame. A new bar or slider starts at 1, so setting 1 again is no change, and the expected event
 * counts depend on that.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "UITestScene.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UIScrollBar.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UISprite.h"

namespace sv {
namespace {

using test::UITestScene;
using Fill = UIProgressBar::FillDirection;

void ExpectRect(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.width, want.width, 1e-4f);
  EXPECT_NEAR(got.height, want.height, 1e-4f);
}

TEST(UIProgressBar, ValueIsClampedSnappedAndReportedOnlyWhenItChanges) {
  struct Case {
    int steps;
    float set;
    float value;
    bool fires;
  };
  // With n steps the stops lie 1 / (n - 1) apart: for 5 steps 0.3 × 4 = 1.2 rounds to stop 1,
  // which is 0.25, and 0.9 × 4 = 3.6 rounds to stop 4, which is the starting 1 and so fires
  // nothing. A step count of 1 leaves the value unsnapped, and NaN ends up as 0.
  const Case cases[] = {
      {0, 0.3f, 0.3f, true},  {0, 1.5f, 1.0f, false},  // starts at 1: clamped to the same value
      {0, -2.0f, 0.0f, true}, {0, std::numeric_limits<float>::quiet_NaN(), 0.0f, true},
      {5, 0.3f, 0.25f, true},  // stops at 0, 0.25, 0.5, 0.75, 1
      {5, 0.9f, 1.0f, false}, {1, 0.3f, 0.3f, true},
  };
  for (const Case& c : cases) {
    UITestScene ui;
    auto* bar = ui.Add<UIProgressBar>("Bar", {0, 0}, 200, 20);
    bar->SetNumberOfSteps(c.steps);
    int fired = 0;
    UIProgressBar* seen = nullptr;
    // Current() is read inside the callback because it names the sender during the notification
    // and is null again afterwards.
    bar->OnChange.Add([&] {
      ++fired;
      seen = UIProgressBar::Current();
    });
    bar->SetValue(c.set);
    EXPECT_FLOAT_EQ(bar->Value(), c.value) << c.set << " steps " << c.steps;
    EXPECT_EQ(fired, c.fires ? 1 : 0) << c.set << " steps " << c.steps;
    if (c.fires) {
      EXPECT_EQ(seen, bar);
    }
    EXPECT_EQ(UIProgressBar::Current(), nullptr);
  }
}

TEST(UIProgressBar, SettingWithoutNotifyMovesTheVisualsSilently) {
  UITestScene ui;
  auto* bar = ui.Add<UIProgressBar>("Bar", {0, 0}, 200, 20);
  auto* fg = ui.Add<UISprite>("Fg", {0, 0}, 200, 20, &bar->GetGameObject());
  bar->SetForeground(fg);
  int fired = 0;
  bar->OnChange.Add([&] { ++fired; });
  // False suppresses OnChange, yet the foreground region must already be right without a frame in
  // between.
  bar->Set(0.4f, false);
  EXPECT_EQ(fired, 0);
  ExpectRect(fg->DrawRegion(), {0, 0, 0.4f, 1});
}

TEST(UIProgressBar, ForegroundShowsTheFilledPartInTheFillDirection) {
  struct Case {
    Fill direction;
    // Fractions of the sprite with y counted from the bottom, so a bottom-to-top fill starts at y
    // 0.
    Rect region;  // at value 0.25
    // Offset from the bar's centre. On the 200-wide bar 0.25 lies 50 units in from the edge at
    // -100, giving -50; on the 40-high bar it lies 10 in from -20, giving -10.
    Vector2 thumb;
  };
  const Case cases[] = {
      {Fill::LeftToRight, {0, 0, 0.25f, 1}, {-50, 0}},
      {Fill::RightToLeft, {0.75f, 0, 0.25f, 1}, {50, 0}},
      {Fill::BottomToTop, {0, 0, 1, 0.25f}, {0, -10}},
      {Fill::TopToBottom, {0, 0.75f, 1, 0.25f}, {0, 10}},
  };
  for (const Case& c : cases) {
    UITestScene ui;
    auto* bar = ui.Add<UIProgressBar>("Bar", {100, 100}, 200, 40);
    auto* fg = ui.Add<UISprite>("Fg", {0, 0}, 200, 40, &bar->GetGameObject());
    auto* thumb = ui.Add<UISprite>("Thumb", {0, 0}, 10, 10);  // not a child: placed through world space
    bar->SetFillDirection(c.direction);
    bar->SetForeground(fg);
    bar->SetThumb(thumb);
    bar->SetValue(0.25f);
    ExpectRect(fg->DrawRegion(), c.region);
    // The thumb hangs under the root, so its local position is already in root space: a
    // left-to-right bar at (100, 100) puts it at (50, 100).
    EXPECT_EQ(thumb->GetTransform().LocalPosition().ToVector2(), Vector2(100, 100) + c.thumb)
        << static_cast<int>(c.direction);
  }
}

TEST(UIProgressBar, FilledSpriteForegroundUsesItsFillAmount) {
  UITestScene ui;
  auto* bar = ui.Add<UIProgressBar>("Bar", {0, 0}, 200, 20);
  auto* fg = ui.Add<UISprite>("Fg", {0, 0}, 200, 20, &bar->GetGameObject());
  // A Filled sprite takes the value as its fill amount, and its draw region has to stay whole or
  // the picture would be cut twice.
  fg->SetType(UISprite::Type::Filled);
  bar->SetForeground(fg);
  bar->SetValue(0.6f);
  EXPECT_FLOAT_EQ(fg->FillAmount(), 0.6f);
  ExpectRect(fg->DrawRegion(), {0, 0, 1, 1});
}

// The slider is centred on the root's origin, so a point x maps to the value (x + 100) / 200. The
// listeners capture this, so a fixture must not be copied or moved once it is built.
struct SliderFixture {
  UITestScene ui;
  UISlider* slider = ui.Add<UISlider>("Slider", {0, 0}, 200, 40);  // x from -100 to 100
  int changes = 0;
  int finished = 0;
  SliderFixture() {
    slider->OnChange.Add([this] { ++changes; });
    slider->OnDragFinished.Add([this] { ++finished; });
  }
  Vector2 At(float x, float y = 0) const { return ui.Px({x, y}); }
};

TEST(UISlider, PressJumpsToThePointerDragFollowsItAndReleaseFinishesOnce) {
  SliderFixture f;
  f.ui.pointer.Down(f.At(-50));
  f.ui.Frames(1);
  EXPECT_FLOAT_EQ(f.slider->Value(), 0.25f);
  f.ui.pointer.Move(f.At(50, 15));  // off the axis only counts along it
  f.ui.Frames(1);
  EXPECT_FLOAT_EQ(f.slider->Value(), 0.75f);
  f.ui.pointer.Move(f.At(400, 300));  // far outside: clamped, still following
  f.ui.Frames(1);
  EXPECT_FLOAT_EQ(f.slider->Value(), 1.0f);
  EXPECT_EQ(f.finished, 0);
  // The move and the release arrive in the same frame: the last position must still count before
  // the drag finishes.
  f.ui.pointer.Move(f.At(0));
  f.ui.pointer.Up(f.At(0));
  f.ui.Frames(1);
  EXPECT_FLOAT_EQ(f.slider->Value(), 0.5f);
  EXPECT_EQ(f.finished, 1);
  // 1 to 0.25, 0.75, 1 and 0.5 makes four changes.
  EXPECT_EQ(f.changes, 4);
  f.ui.Frames(3);
  EXPECT_EQ(f.finished, 1);
}

TEST(UISlider, ATapSetsTheValueAndFinishes) {
  SliderFixture f;
  // Press and release both fall before the next frame, and the tap must still set the value and
  // finish.
  f.ui.pointer.Tap(f.At(100));
  f.ui.Frames(1);
  EXPECT_FLOAT_EQ(f.slider->Value(), 1.0f);
  EXPECT_EQ(f.changes, 0) << "it was already 1";
  EXPECT_EQ(f.finished, 1);
}

TEST(UISlider, TheNewestFingerOwnsTheSlider) {
  SliderFixture f;
  // The second finger at 60 gives (60 + 100) / 200 = 0.8; had the first kept control, its move to
  // -60 would give 0.2.
  f.ui.pointer.Down(f.At(-100), 1);
  f.ui.pointer.Down(f.At(60), 2);
  f.ui.pointer.Move(f.At(-60), 1);  // the first finger no longer moves it
  f.ui.Frames(1);
  EXPECT_FLOAT_EQ(f.slider->Value(), 0.8f);
  // Lifting a finger that has lost the slider does not end the drag.
  f.ui.pointer.Up(f.At(-60), 1);
  f.ui.Frames(1);
  EXPECT_EQ(f.finished, 0);
  f.ui.pointer.Up(f.At(60), 2);
  f.ui.Frames(1);
  EXPECT_EQ(f.finished, 1);
}

TEST(UISlider, VerticalAndReversedSlidersUnderAScaledScreen) {
  struct Case {
    Fill direction;
    Vector2 press;  // root space
    float value;
  };
  // The track is 40 high, so a press at y -10 is (-10 + 20) / 40 = 0.25 from the bottom, and 0.75
  // when filling from the top.
  const Case cases[] = {
      {Fill::BottomToTop, {0, -10}, 0.25f},
      {Fill::TopToBottom, {0, -10}, 0.75f},
      {Fill::RightToLeft, {-50, 0}, 0.75f},
  };
  for (const Case& c : cases) {
    UITestScene ui;
    // The size has to be set before Px is called, because Px converts with the current screen.
    ui.root->SetScreenSize(640, 360);  // half a pixel per UI unit
    auto* slider = ui.Add<UISlider>("Slider", {0, 0}, 200, 40);
    slider->SetFillDirection(c.direction);
    ui.pointer.Down(ui.Px(c.press));
    ui.Frames(1);
    EXPECT_FLOAT_EQ(slider->Value(), c.value) << static_cast<int>(c.direction);
  }
}

TEST(UIScrollBar, DraggingMovesByTheDistanceOverTheFreeTrack) {
  UITestScene ui;
  auto* bar = ui.Add<UIScrollBar>("Scroll", {0, 0}, 400, 20);  // free track: 400 × (1 − 0.25) = 300
  auto* thumb = ui.Add<UISprite>("Thumb", {0, 0}, 400, 20, &bar->GetGameObject());
  bar->SetForeground(thumb);
  bar->SetBarSize(0.25f);
  bar->SetValue(0.0f);
  ExpectRect(thumb->DrawRegion(), {0, 0, 0.25f, 1});
  int finished = 0;
  bar->OnDragFinished.Add([&] { ++finished; });

  ui.pointer.Down(ui.Px({-150, 0}));  // on the thumb (x -200..-100): no jump
  ui.Frames(1);
  EXPECT_FLOAT_EQ(bar->Value(), 0.0f);
  ui.pointer.Move(ui.Px({0, 0}));  // 150 units dragged
  ui.Frames(1);
  EXPECT_NEAR(bar->Value(), 0.5f, 1e-5f);
  // The thumb starts at value × (1 - size) = 0.5 × 0.75 = 0.375 of the track.
  ExpectRect(thumb->DrawRegion(), {0.375f, 0, 0.25f, 1});
  ui.pointer.Up(ui.Px({0, 0}));
  ui.Frames(1);
  EXPECT_EQ(finished, 1);

  // Centring the 0.25-wide thumb on the end would start it at 0.875, and 0.875 / 0.75 is above 1,
  // hence the clamp.
  ui.pointer.Tap(ui.Px({200, 0}));  // the far end of the track: the thumb centres there, clamped
  ui.Frames(1);
  EXPECT_FLOAT_EQ(bar->Value(), 1.0f);
}

}  // namespace
}  // namespace sv
