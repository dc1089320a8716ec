// Camera modes and the state around the chase: the lens reset of a mode change, the walking hand-off,
// the velocity overrides and their lifetimes, the manual orbit timer and the underwater overlay.

#include <gtest/gtest.h>

#include <string>

#include "TestNames.h"
#include "platform/core/Log.h"
#include "platform/physics/SphereCollider.h"
#include "player/CameraTestScene.h"
#include "vehicles/WaterDetectionHandler.h"

namespace sv::test {
namespace {

TEST(CameraModes, AModeChangeResetsTheLensOfTheDriverEye) {
  CameraTestScene t;
  t.Start();
  t.EnterDriving(1);
  t.manager->SetCameraFOV(90.0f);
  ASSERT_FLOAT_EQ(t.camera->NearClipPlane(), 0.01f);
  ASSERT_FLOAT_EQ(t.camera->FieldOfView(), 75.0f);

  t.manager->SetCameraMode(CameraMode::IngameWalking);
  EXPECT_EQ(t.manager->CurrentCameraMode, CameraMode::IngameWalking);
  EXPECT_FLOAT_EQ(t.camera->NearClipPlane(), 0.1f);
  EXPECT_FLOAT_EQ(t.camera->FieldOfView(), 60.0f);
  EXPECT_FLOAT_EQ(t.manager->ActiveFOVFull, 60.0f);
  EXPECT_FALSE(t.manager->IsHalfFOVMode);
}

/// The on-foot player's own motion: walks and turns its head in its Update.
class HeadMover : public Behaviour {
 public:
  int frame = 0;

 protected:
  void Update() override {
    ++frame;
    GetTransform().SetPosition({0.37f * frame, 1.7f + 0.01f * frame, -2.0f * frame});
    GetTransform().SetRotation(Quaternion::Euler(3.0f * frame, 11.0f * frame, 0.5f * frame));
  }
};

TEST(CameraModes, WalkingCopiesTheHeadPoseExactlyEveryFrame) {
  CameraTestScene t;
  // The head is a child of a turned player object, so its world pose is a composition.
  GameObject* player = t.game.scene.CreateGameObject("Player");
  player->GetTransform().SetPositionAndRotation({5.0f, 0.0f, 5.0f}, Quaternion::Euler(0.0f, 30.0f, 0.0f));
  GameObject* head = t.game.scene.CreateGameObject("Head", &player->GetTransform());
  head->AddComponent<HeadMover>();
  t.manager->PlayerCameraTransform = &head->GetTransform();
  t.Start();
  t.EnterDriving(0);
  t.manager->SetCameraMode(CameraMode::IngameWalking);

  for (int i = 0; i < 20; ++i) {
    t.game.scene.Frame(i % 2 ? 0.02f : 0.033f);
    const Transform& h = head->GetTransform();
    ASSERT_EQ(t.Cam().Position().x, h.Position().x) << "frame " << i;
    ASSERT_EQ(t.Cam().Position().y, h.Position().y);
    ASSERT_EQ(t.Cam().Position().z, h.Position().z);
    const Quaternion a = t.Cam().Rotation(), b = h.Rotation();
    // Rotations are stored normalised: equal to the last bits of a float.
    ASSERT_FLOAT_EQ(a.x, b.x);
    ASSERT_FLOAT_EQ(a.y, b.y);
    ASSERT_FLOAT_EQ(a.z, b.z);
    ASSERT_FLOAT_EQ(a.w, b.w);
  }

  // Back in the seat the head no longer leads.
  t.manager->SetCameraMode(CameraMode::IngameDriving);
  t.Run(0.2f);
  EXPECT_GT(Vector3::Distance(t.Cam().Position(), head->GetTransform().Position()), 1.0f);
}

TEST(CameraModes, MenuAndCutsceneLeaveTheCameraWhereItIs) {
  for (CameraMode mode : {CameraMode::Menu, CameraMode::Cutscene}) {
    CameraTestScene t;
    t.Start();
    t.EnterDriving(0);
    t.manager->SetCameraMode(mode);
    const Vector3 before = t.Cam().Position();
    t.body->SetVelocity({0.0f, 0.0f, 10.0f});
    t.Run(1.0f);
    EXPECT_EQ(t.Cam().Position(), before) << static_cast<int>(mode);
  }
}

struct OverrideCase {
  const char* name;
  bool setBySkid;
  bool releaseBySkid;
  bool stillOverridden;
};

class OverrideRelease : public ::testing::TestWithParam<OverrideCase> {};

TEST_P(OverrideRelease, ASkidReleaseKeepsAnOverrideItDidNotSet) {
  const OverrideCase& c = GetParam();
  CameraTestScene t;
  t.Start();
  t.manager->EnableOverrideVelocity({0.0f, 0.0f, 1.0f}, c.setBySkid);
  EXPECT_TRUE(t.manager->UseVelocityOverride);
  EXPECT_EQ(t.manager->VeloFromTireSkid, c.setBySkid);
  t.manager->DisableOverrideVelocity(c.releaseBySkid);
  EXPECT_EQ(t.manager->UseVelocityOverride, c.stillOverridden);
}

INSTANTIATE_TEST_SUITE_P(Cases, OverrideRelease,
                         ::testing::Values(OverrideCase{"LevelStartThenSkidRelease", false, true, true},
                                           OverrideCase{"LevelStartThenPlainRelease", false, false, false},
                                           OverrideCase{"SkidThenSkidRelease", true, true, false},
                                           OverrideCase{"SkidThenPlainRelease", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LevelStartCase {
  float timeScale;
  float stillOnAt;  // seconds of real time
  float goneAfter;
};

class LevelStartOverride : public ::testing::TestWithParam<LevelStartCase> {};

TEST_P(LevelStartOverride, LastsOneFramePlusTwoSecondsOfGameTime) {
  const LevelStartCase& c = GetParam();
  CameraTestScene t;
  t.Start();
  Time::SetTimeScale(c.timeScale);
  t.EnterDriving(0);
  EXPECT_TRUE(t.manager->UseVelocityOverride);
  EXPECT_FALSE(t.manager->VeloFromTireSkid);
  t.Run(c.stillOnAt);
  EXPECT_TRUE(t.manager->UseVelocityOverride);
  t.Run(c.goneAfter - c.stillOnAt);
  EXPECT_FALSE(t.manager->UseVelocityOverride);
}

INSTANTIATE_TEST_SUITE_P(Scales, LevelStartOverride,
                         ::testing::Values(LevelStartCase{1.0f, 1.98f, 2.1f},
                                           LevelStartCase{0.5f, 3.96f, 4.2f}),
                         [](const auto& i) { return sv::test::ParamName("TimeScale", i.param.timeScale); });

TEST(CameraOverrides, WhileSkiddingTheChaseStaysBehindTheNose) {
  CameraTestScene t;
  t.Start();
  t.EnterDriving(0);
  t.body->SetVelocity({0.0f, 0.0f, 10.0f});
  t.Run(3.0f);
  // Sliding sideways with the nose still pointing along +z.
  t.body->SetVelocity({10.0f, 0.0f, 0.0f});
  for (int i = 0; i < 100; ++i) {
    t.manager->EnableOverrideVelocity(t.thirdPerson->Forward(), true);
    t.game.scene.Frame(0.02f);
  }
  EXPECT_NEAR(Mathf::DeltaAngle(t.manager->LastTargetAngle, 0.0f), 0.0f, 0.5f);
  // The camera trails the sideways slide a little, but stays far from the 90 degrees of the travel.
  EXPECT_LT(Mathf::Abs(Mathf::DeltaAngle(Heading(t.BodyPosition() - t.Cam().Position()), 0.0f)), 15.0f);

  // Grip again: the chase turns to the direction of travel.
  t.manager->DisableOverrideVelocity(true);
  t.Run(4.0f);
  EXPECT_NEAR(Mathf::DeltaAngle(t.manager->LastTargetAngle, 90.0f), 0.0f, 0.5f);
}

TEST(CameraManualControl, TheOrbitIsDroppedAfterFiveSecondsOfUnscaledTime) {
  CameraTestScene t;
  t.Start();
  t.EnterDriving(0);
  t.body->SetVelocity({0.0f, 0.0f, 10.0f});
  t.Run(3.0f);
  // Slow motion: a timer on game time would still run for 15 s after the real 5 s.
  Time::SetTimeScale(0.25f);
  t.Run(0.1f);
  t.manager->MoveAngleDelta(-60.0f / (2850.0f * Time::DeltaTime()));
  EXPECT_NEAR(t.manager->ManualAngleChange, 60.0f, 1e-3f);
  EXPECT_FLOAT_EQ(t.manager->ManualControlTimer, 5.0f);

  t.Run(4.9f);
  EXPECT_FLOAT_EQ(t.manager->ManualAngleChange, 60.0f);
  const float orbit = Mathf::DeltaAngle(0.0f, Heading(t.BodyPosition() - t.Cam().Position()));
  EXPECT_GT(orbit, 10.0f) << "the camera has swung round while the orbit held";

  t.Run(0.2f);
  EXPECT_EQ(t.manager->ManualAngleChange, 0.0f);
  EXPECT_EQ(t.manager->ManualControlTimer, 0.0f);
  // And it swings back behind the direction of travel.
  Time::SetTimeScale(1.0f);
  t.Run(4.0f);
  EXPECT_NEAR(Mathf::DeltaAngle(0.0f, Heading(t.BodyPosition() - t.Cam().Position())), 0.0f, 1.0f);
}

TEST(CameraManualControl, ResetDropsTheOrbitAndOnlyAUserResetDropsZoomAndHeight) {
  CameraTestScene t;
  t.Start();
  t.Run(0.1f);
  t.manager->MoveAngleDelta(0.5f);
  t.manager->MoveZoomDelta(1.0f);
  t.manager->MoveHeightDelta(-1.0f);
  ASSERT_NE(t.manager->ManualZoomChange, 0.0f);
  ASSERT_NE(t.manager->ManualHeightChange, 0.0f);

  t.manager->ResetManualCameraMovement(false);
  EXPECT_EQ(t.manager->ManualAngleChange, 0.0f);
  EXPECT_EQ(t.manager->ManualControlTimer, 0.0f);
  EXPECT_NE(t.manager->ManualZoomChange, 0.0f);
  EXPECT_NE(t.manager->ManualHeightChange, 0.0f);

  t.manager->ResetManualCameraMovement(true);
  EXPECT_EQ(t.manager->ManualZoomChange, 0.0f);
  EXPECT_EQ(t.manager->ManualHeightChange, 0.0f);
}

TEST(CameraUnderwater, TheOverlayFollowsTheCameraInAndOutOfWater) {
  CameraTestScene t;
  // The camera carries a small kinematic sensor body so the water trigger reports it.
  t.cameraObject->AddComponent<SphereCollider>()->SetRadius(0.2f);
  t.cameraObject->AddComponent<Rigidbody>()->SetIsKinematic(true);
  t.cameraObject->AddComponent<WaterDetectionHandler>();
  GameObject* water = t.game.scene.CreateGameObject("Harbour");
  water->SetTag("Water");
  water->GetTransform().SetPosition({0.0f, -10.0f, 100.0f});
  auto* volume = water->AddComponent<BoxCollider>();
  volume->SetSize({20.0f, 10.0f, 20.0f});
  volume->SetIsTrigger(true);
  t.Start();
  ASSERT_TRUE(t.manager->MainCameraWaterDetectionHandler);

  t.Run(0.1f);
  EXPECT_FALSE(t.overlay->ActiveSelf());
  t.Cam().SetPosition({0.0f, -9.0f, 100.0f});
  t.Run(0.1f);
  EXPECT_TRUE(t.manager->UnderwaterEffectActive);
  EXPECT_TRUE(t.overlay->ActiveSelf());
  t.Cam().SetPosition({0.0f, 5.0f, 100.0f});
  t.Run(0.1f);
  EXPECT_FALSE(t.manager->UnderwaterEffectActive);
  EXPECT_FALSE(t.overlay->ActiveSelf());
}

TEST(CameraUnderwater, TheOverlayIsOnlyTouchedWhenTheStateChanges) {
  CameraTestScene t;
  t.Start();
  t.manager->SetUnderwaterEffects(true);
  EXPECT_TRUE(t.overlay->ActiveSelf());
  // Someone else hides it; repeating the same state must not fight them.
  t.overlay->SetActive(false);
  t.manager->SetUnderwaterEffects(true);
  EXPECT_FALSE(t.overlay->ActiveSelf());
  t.manager->SetUnderwaterEffects(false);
  EXPECT_FALSE(t.overlay->ActiveSelf());
}

TEST(CameraUsage, AnAnalyticsLineEverySixtySecondsInGame) {
  CameraTestScene t;
  t.Start();
  t.EnterDriving(3);
  LogCapture log;
  t.Run(59.0f, 0.25f);
  EXPECT_EQ(log.Count("camera_angle_used"), 0);
  t.Run(2.0f, 0.25f);
  EXPECT_EQ(log.Count("camera_angle_used angle=3"), 1);
}

}  // namespace
}  // namespace sv::test
