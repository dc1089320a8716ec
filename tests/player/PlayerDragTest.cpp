// Drags on the view: looking on foot, orbiting, raising and zooming the chase camera at the wheel.

#include <gtest/gtest.h>

#include "CameraTestScene.h"
#include "platform/ui/ScriptedPointer.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIWidget.h"
#include "player/OnFootPlayerBuilder.h"
#include "player/PlayerDragListener.h"
#include "player/PlayerHandler.h"

namespace sv::test {
namespace {

class PlayerDragTest : public ::testing::Test {
 protected:
  CameraTestScene t;
  OnFootPlayer walker = BuildOnFootPlayer(t.game.scene, nullptr, nullptr);
  UIEventSystem* events = t.game.rootObject->AddComponent<UIEventSystem>();
  ScriptedPointer& pointer = events->AddSource<ScriptedPointer>();
  PlayerDragListener* listener = nullptr;

  void SetUp() override {
    GameObject* area = t.game.scene.CreateGameObject("DragArea", &t.game.rootObject->GetTransform());
    auto* widget = area->AddComponent<UIWidget>();
    widget->SetSize(1280.0f, 720.0f);
    widget->SetInteractive(true);
    listener = area->AddComponent<PlayerDragListener>();
    listener->Player = walker.Handler;
    t.Start();
    t.EnterDriving();
    t.Run(0.1f);
  }
  CameraManager& Camera() { return *t.manager; }
  Vector2 Wanted() const { return walker.Handler->WantedRotation; }
};

TEST_F(PlayerDragTest, OnFootADragLooksAndLeavesTheCameraAlone) {
  walker.Root->SetActive(true);
  listener->OnDrag({64.0f, -32.0f});
  const float k = walker.Handler->RotationSensitivity / 28.0f;
  EXPECT_NEAR(Wanted().x, -64.0f * k, 1e-3f);
  EXPECT_NEAR(Wanted().y, 16.0f * k, 1e-3f);
  EXPECT_EQ(Camera().ManualAngleChange, 0.0f);

  // The right stick, full right, for a frame of 0.02 s: the same turn a second whatever the frame rate.
  walker.Handler->WantedRotation = Vector2::zero();
  listener->ApplyLookStick({1.0f, 0.0f});
  EXPECT_NEAR(Wanted().x, -PlayerDragListener::StickLook * 0.02f * 60.0f * k, 1e-3f);
}

TEST_F(PlayerDragTest, AtTheWheelADragOrbitsAndRaisesTheCamera) {
  listener->OnDrag({90.0f, 36.0f});
  EXPECT_GT(Camera().ManualAngleChange, 0.0f);  // dragged right: the camera swings round
  EXPECT_LT(Camera().ManualHeightChange, 0.0f);
  EXPECT_EQ(Wanted(), Vector2::zero());

  const float angle = Camera().ManualAngleChange;
  listener->ApplyLookStick({1.0f, 0.0f});  // the stick right swings it on the same way
  EXPECT_GT(Camera().ManualAngleChange, angle);

  listener->OnScroll(3.0f);
  EXPECT_GT(Camera().ManualZoomChange, 0.0f);
  listener->OnDoubleClick();
  EXPECT_EQ(Camera().ManualZoomChange, 0.0f);
  EXPECT_EQ(Camera().ManualAngleChange, 0.0f);
  EXPECT_EQ(Camera().ManualHeightChange, 0.0f);
}

TEST_F(PlayerDragTest, TwoFingersSpreadingZoomInFromTheSecondFrameOfThePinch) {
  const Vector2 centre = t.game.root->RootToScreen({0.0f, 0.0f});
  pointer.Down(centre + Vector2(-50.0f, 0.0f), 1);
  pointer.Down(centre + Vector2(50.0f, 0.0f), 2);
  t.Run(0.02f);
  float orbitOnceBothDrag = 0.0f;
  for (int frame = 1; frame <= 6; ++frame) {
    pointer.Move(centre + Vector2(-50.0f - 20.0f * frame, 0.0f), 1);
    pointer.Move(centre + Vector2(50.0f + 20.0f * frame, 0.0f), 2);
    t.Run(0.02f);
    if (frame == 1) {
      EXPECT_EQ(Camera().ManualZoomChange, 0.0f);  // the first frame of the pinch only measures
      orbitOnceBothDrag = Camera().ManualAngleChange;
    }
  }
  EXPECT_TRUE(listener->LastFramePinch);
  EXPECT_LT(Camera().ManualZoomChange, 0.0f);                // spread: the chase camera comes closer
  EXPECT_EQ(Camera().ManualAngleChange, orbitOnceBothDrag);  // a pinch is not an orbit
  pointer.Up(centre, 1);
  pointer.Up(centre, 2);
  t.Run(0.02f);
  EXPECT_FALSE(listener->LastFramePinch);
}

TEST_F(PlayerDragTest, TheLookStickWaitsWhileAnotherScreenIsInFront) {
  t.game.screenManager->SetScreen(ScreenType::Pause, false);
  listener->ApplyLookStick({1.0f, 1.0f});
  EXPECT_EQ(Camera().ManualAngleChange, 0.0f);
}

}  // namespace
}  // namespace sv::test
