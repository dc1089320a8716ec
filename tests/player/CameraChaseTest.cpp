// The chase step with a real Bullet body as the target: placement behind a fresh vehicle, the heading
// frozen at walking pace, the placement of each angle, zoom and height limits, the wrap-around teleport
// and the slope adaptation.

#include <gtest/gtest.h>

#include <string>

#include "TestNames.h"
#include "player/CameraTestScene.h"

namespace sv::test {
namespace {

class InitialCamera : public ::testing::TestWithParam<float> {};

// A fresh vehicle has no velocity to take a heading from, so the camera must use the way the
// vehicle faces. The 9.06 m below is 9 + (12 - 9) * 0.02, the glide after one 0.02 s step.
TEST_P(InitialCamera, IsPlacedStraightBehindAFreshVehicleAtOnce) {
  const float yaw = GetParam();
  CameraTestScene t;
  t.Start();
  t.Place({10.0f, 0.0f, 20.0f}, yaw);
  t.EnterDriving(0);
  const Vector3 toBody = t.BodyPosition() - t.Cam().Position();
  // The heading from camera to body equals the vehicle's yaw only when the camera is straight
  // behind. DeltaAngle makes 330 and -30 degrees count as the same direction.
  EXPECT_NEAR(Mathf::DeltaAngle(Heading(toBody), yaw), 0.0f, 0.05f);
  EXPECT_NEAR(Mathf::DeltaAngle(t.CameraYaw(), yaw), 0.0f, 0.05f);
  // 9 m start distance, one step of its glide towards 12 m; 4 m above the 1.5 m look offset.
  EXPECT_NEAR(GroundDistance(t.Cam().Position(), t.BodyPosition()), 9.06f, 1e-3f);
  EXPECT_NEAR(t.Cam().Position().y, 5.5f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Yaws, InitialCamera, ::testing::Values(0.0f, 90.0f, 225.0f, 330.0f),
                         [](const auto& i) { return sv::test::ParamName("Yaw", i.param); });

struct CreepCase {
  const char* name;
  Vector3 velocity;
  Vector3 spin;  // rad/s
  // Degrees about the vertical axis: 0 is travel along +z, 90 along +x and 180 along -z.
  float expectedHeading;
};

class SlowMotion : public ::testing::TestWithParam<CreepCase> {};

TEST_P(SlowMotion, BelowOneMetrePerSecondTheHeadingIsFrozen) {
  const CreepCase& c = GetParam();
  CameraTestScene t;
  t.Start();
  t.EnterDriving(0);
  t.body->SetVelocity({0.0f, 0.0f, 10.0f});
  // Three seconds outlast the velocity override of the level start, which holds for about two, so
  // the heading of 0 really comes from the motion.
  t.Run(3.0f);
  ASSERT_NEAR(t.manager->LastTargetAngle, 0.0f, 0.01f);

  t.body->SetVelocity(c.velocity);
  t.body->SetAngularVelocity(c.spin);
  t.Run(5.0f);
  EXPECT_NEAR(Mathf::DeltaAngle(t.manager->LastTargetAngle, c.expectedHeading), 0.0f, 0.5f);
  // The camera's position is smoothed and follows the heading with a delay, hence 2 degrees of
  // tolerance here against 0.5 for the heading itself.
  EXPECT_NEAR(Mathf::DeltaAngle(Heading(t.BodyPosition() - t.Cam().Position()), c.expectedHeading), 0.0f,
              2.0f);
}

// The first three cases stay below 1 m/s and must keep heading 0. The last two exceed it and must
// turn the chase: -0.6 m/s along z is ignored, while -3 m/s swings it to 180 degrees.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlowMotion,
    ::testing::Values(CreepCase{"TurningOnTheSpot", {0.0f, 0.0f, 0.0f}, {0.0f, 1.5f, 0.0f}, 0.0f},
                      CreepCase{"CreepingSideways", {0.9f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.0f},
                      CreepCase{"CreepingBackwards", {0.0f, 0.0f, -0.6f}, {0.0f, -0.4f, 0.0f}, 0.0f},
                      CreepCase{"DrivingRight", {2.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 90.0f},
                      CreepCase{"Reversing", {0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, 0.0f}, 180.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the camera comes to rest, in the vehicle's own axes: a negative right is to its left and a
// negative forward is behind it. Angle 1 has no case because it sits at the driver's anchor
// instead.
struct PlacementCase {
  int angle;
  float right;    // metres along the vehicle's right axis
  float forward;  // metres along the vehicle's forward axis
  float height;   // metres above the body
  float lookUp;   // the point looked at, metres above the body
};

class AnglePlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(AnglePlacement, SettlesWhereTheAngleWantsIt) {
  const PlacementCase& c = GetParam();
  CameraTestScene t;
  t.Start();
  // A position off the origin and a yaw of 30 degrees expose any mix-up of world and vehicle axes,
  // which would go unnoticed at yaw 0.
  t.Place({-30.0f, 2.0f, 40.0f}, 30.0f);
  t.EnterDriving(c.angle);
  // The distance starts at 9 m and only glides to its final value, so 12 s are given for the
  // remaining gap to fall below the 2 cm tolerance.
  t.Run(12.0f);
  const Transform& v = t.vehicleObject->GetTransform();
  const Vector3 expected = t.BodyPosition() + v.Right() * c.right + v.Forward() * c.forward;
  EXPECT_NEAR(t.Cam().Position().x, expected.x, 0.02f);
  EXPECT_NEAR(t.Cam().Position().z, expected.z, 0.02f);
  EXPECT_NEAR(t.Cam().Position().y, t.BodyPosition().y + c.height, 0.02f);
  const Vector3 look = t.BodyPosition() + Vector3(0.0f, c.lookUp, 0.0f) - t.Cam().Position();
  EXPECT_LT(Vector3::Angle(t.Cam().Forward(), look), 0.2f);
}

INSTANTIATE_TEST_SUITE_P(Angles, AnglePlacement,
                         ::testing::Values(PlacementCase{0, 0.0f, -12.0f, 5.5f, 3.0f},
                                           PlacementCase{2, -4.5f, -6.5f, 5.5f, 2.25f},
                                           PlacementCase{3, 0.0f, -15.0f, 5.5f, 3.0f},
                                           PlacementCase{4, 0.0f, -15.0f, 4.0f, 1.5f}),
                         [](const auto& i) { return sv::test::ParamName("Angle", i.param.angle); });

TEST(ChaseAngles, TheCinematicChaseTurnsSlowlyWhereTheFarViewSnaps) {
  // Each angle gets a scene of its own, so nothing smoothed in one run leaks into the other. The
  // travel turns from +z to +x, and 1.5 s later the result is the angle between the camera's view
  // and the line to the body.
  auto offAxisAfterATurn = [](int angle) {
    CameraTestScene t;
    t.Start();
    t.EnterDriving(angle);
    t.body->SetVelocity({0.0f, 0.0f, 10.0f});
    t.Run(6.0f);
    t.body->SetVelocity({10.0f, 0.0f, 0.0f});
    t.Run(1.5f);
    return Mathf::Abs(Mathf::DeltaAngle(t.CameraYaw(), Heading(t.BodyPosition() - t.Cam().Position())));
  };
  EXPECT_LT(offAxisAfterATurn(3), 0.5f) << "the far view looks straight at the vehicle";
  EXPECT_GT(offAxisAfterATurn(4), 5.0f) << "the cinematic view lags behind its own position";
}

// Position and rotation behave differently here: the position must match the anchor after one
// frame, while the rotation closes in over time.
TEST(ChaseAngles, TheDriverEyeSitsAtTheAnchorAndTurnsTowardsIt) {
  CameraTestScene t;
  t.Start();
  t.Place({3.0f, 0.0f, -4.0f}, 40.0f);
  t.EnterDriving(1);
  EXPECT_FLOAT_EQ(t.camera->NearClipPlane(), 0.01f);
  t.Run(0.02f);
  EXPECT_LT(Vector3::Distance(t.Cam().Position(), t.firstPerson->Position()), 1e-4f);
  const float before = Quaternion::Angle(t.Cam().Rotation(), t.firstPerson->Rotation());
  t.Run(0.1f);
  const float after = Quaternion::Angle(t.Cam().Rotation(), t.firstPerson->Rotation());
  // The check is relative, so it needs no known starting angle. It also fails if the rotation was
  // already aligned, because 0 is not less than 0.
  EXPECT_LT(after, before * 0.7f);
  t.Run(2.0f);
  EXPECT_LT(Quaternion::Angle(t.Cam().Rotation(), t.firstPerson->Rotation()), 0.05f);
}

struct ManualCase {
  const char* name;
  float zoomDelta;
  float heightDelta;
  float zoom;
  float height;
  // 12 m plus the zoom, so the limits of -2 and 20 give 10 m and 32 m.
  float distance;   // ground distance the chase settles at
  // 4 m plus the height change, so the limits of -2 and 5 give 2 m and 9 m.
  float aboveLook;  // metres above the 1.5 m look offset
};

class ZoomAndHeight : public ::testing::TestWithParam<ManualCase> {};

TEST_P(ZoomAndHeight, AreClampedAndOutliveTheOrbitTimer) {
  const ManualCase& c = GetParam();
  CameraTestScene t;
  t.Start();
  t.EnterDriving(0);
  // Each delta is scaled by the frame time. A zoom of 0.05 adds 0.05 * 170 * 0.02 = 0.17 m per
  // frame, 3.4 m in 20 frames, while a delta of 50 would add 170 m at once and hits the limit.
  // Height runs the other way: a negative delta raises the camera.
  for (int i = 0; i < 20; ++i) {
    t.manager->MoveZoomDelta(c.zoomDelta);
    t.manager->MoveHeightDelta(c.heightDelta);
    t.Run(0.02f);
  }
  EXPECT_NEAR(t.manager->ManualZoomChange, c.zoom, 1e-4f);
  EXPECT_NEAR(t.manager->ManualHeightChange, c.height, 1e-4f);
  // Every move restarts the timer at 5 s, so after 20 moves only the last frame has been taken
  // off.
  EXPECT_FLOAT_EQ(t.manager->ManualControlTimer, 5.0f - 0.02f);

  // 15 s run well past the timer, and zoom and height must still hold once it reaches 0.
  t.Run(15.0f);
  EXPECT_EQ(t.manager->ManualControlTimer, 0.0f);
  EXPECT_NEAR(t.manager->ManualZoomChange, c.zoom, 1e-4f);
  EXPECT_NEAR(GroundDistance(t.Cam().Position(), t.BodyPosition()), c.distance, 0.05f);
  EXPECT_NEAR(t.Cam().Position().y - (t.BodyPosition().y + 1.5f), c.aboveLook, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZoomAndHeight,
    ::testing::Values(ManualCase{"FarAndHigh", 50.0f, -50.0f, 20.0f, 5.0f, 32.0f, 9.0f},
                      ManualCase{"CloseAndLow", -50.0f, 50.0f, -2.0f, -2.0f, 10.0f, 2.0f},
                      ManualCase{"WithinLimits", 0.05f, -0.02f, 0.05f * 170.0f * 0.02f * 20.0f,
                                 0.02f * 180.0f * 0.02f * 20.0f, 12.0f + 0.05f * 170.0f * 0.02f * 20.0f,
                                 4.0f + 0.02f * 180.0f * 0.02f * 20.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// When the body jumps relative to the camera being told: right after it, three steps late, or with
// no announcement at all.
enum class TeleportOrder { BodyInTheSameFrame, BodyThreeStepsLater, CameraNotTold };

class Teleport : public ::testing::TestWithParam<TeleportOrder> {};

TEST_P(Teleport, AWrapAroundDoesNotSwingTheCamera) {
  const TeleportOrder order = GetParam();
  CameraTestScene t;
  t.Start();
  t.EnterDriving(0);
  t.body->SetVelocity({0.0f, 0.0f, 10.0f});
  t.Run(4.0f);
  const Vector3 offsetBefore = t.Cam().Position() - t.BodyPosition();
  const Vector3 wrap{-600.0f, 0.0f, 0.0f};

  if (order != TeleportOrder::CameraNotTold) t.manager->SeamlessTeleport(wrap);
  if (order == TeleportOrder::BodyThreeStepsLater) {
    // Three steps pass between the announcement and the jump. The flag must stay set through them,
    // or the late jump would be taken for real motion.
    t.Run(0.06f);
    EXPECT_TRUE(t.manager->HasBeenTeleported) << "waits for the body";
  }
  t.Place(t.BodyPosition() + wrap);
  float worstHeading = 0.0f;
  float worstYaw = 0.0f;
  // The worst value of every frame in the following second is kept, since a swing that had
  // recovered by the end would otherwise be missed.
  for (int i = 0; i < 50; ++i) {
    t.game.scene.Frame(0.02f);
    worstHeading = Mathf::Max(worstHeading, Mathf::Abs(Mathf::DeltaAngle(t.manager->LastTargetAngle, 0.0f)));
    worstYaw = Mathf::Max(worstYaw, Mathf::Abs(Mathf::DeltaAngle(t.CameraYaw(), 0.0f)));
  }
  // This is the control case: 600 m within one 0.02 s step looks like 30000 m/s along -x and drags
  // the heading round, which shows that the limits below can detect a swing.
  if (order == TeleportOrder::CameraNotTold) {
    EXPECT_GT(worstHeading, 45.0f) << "an unannounced jump reads as a burst of sideways speed";
    return;
  }
  EXPECT_FALSE(t.manager->HasBeenTeleported);
  EXPECT_LT(worstHeading, 0.5f);
  EXPECT_LT(worstYaw, 0.5f);
  const Vector3 offsetAfter = t.Cam().Position() - t.BodyPosition();
  EXPECT_LT(Vector3::Distance(offsetAfter, offsetBefore), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Orders, Teleport,
                         ::testing::Values(TeleportOrder::BodyInTheSameFrame,
                                           TeleportOrder::BodyThreeStepsLater, TeleportOrder::CameraNotTold),
                         [](const auto& info) {
                           switch (info.param) {
                             case TeleportOrder::BodyInTheSameFrame: return std::string("BodyInTheSameFrame");
                             case TeleportOrder::BodyThreeStepsLater:
                               return std::string("BodyThreeStepsLater");
                             case TeleportOrder::CameraNotTold: return std::string("CameraNotTold");
                           }
                           return std::string("Unknown");
                         });

struct SlopeCase {
  const char* name;
  float pitch;  // degrees, positive tips the nose down
  // The adaptation reached, from -1 for a steep climb to 0.3 for a steep descent; 0 means none.
  float lookChange;
};

class Slope : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(Slope, AdaptsHeightAndPitchOnSteepSlopesOnly) {
  const SlopeCase& c = GetParam();
  CameraTestScene t;
  t.Start();
  t.EnterDriving(0);
  t.body->SetVelocity({0.0f, 0.0f, 10.0f});
  t.Run(12.0f);
  ASSERT_EQ(t.manager->LookChangePercent, 0.0f);

  t.Place(t.BodyPosition(), 0.0f, c.pitch);
  // The velocity follows the pitched nose, so the body really travels up or down the slope instead
  // of only being tilted.
  t.body->SetVelocity(t.vehicleObject->GetTransform().Forward() * 10.0f);
  t.Run(1.0f);
  EXPECT_FLOAT_EQ(t.manager->LookChangePercent, c.lookChange);
  // Lowered (or raised) by 3 m per unit, pitched by 10 degrees per unit about the camera's right axis;
  // the smoothed position trails the climbing body by about a tenth of a metre.
  EXPECT_NEAR(t.Cam().Position().y - t.BodyPosition().y, 5.5f + 3.0f * c.lookChange, 0.15f);
  // Without adaptation the camera looks at a point 3 m above the body, so the tilt away from that
  // line is the adaptation alone: -10 degrees uphill and 3 degrees downhill.
  const Vector3 look = t.BodyPosition() + Vector3(0.0f, 3.0f, 0.0f) - t.Cam().Position();
  const float tilt = Vector3::SignedAngle(look, t.Cam().Forward(), t.Cam().Right());
  EXPECT_NEAR(tilt, 10.0f * c.lookChange, 0.6f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Slope,
                         ::testing::Values(SlopeCase{"Uphill20", -20.0f, -1.0f},
                                           SlopeCase{"Downhill20", 20.0f, 0.3f},
                                           SlopeCase{"Uphill10", -10.0f, 0.0f},
                                           SlopeCase{"Downhill10", 10.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SlopeAdaptation, KeepsAdaptingAboveFiveDegreesAndReturnsToNeutralAtTwoPerSecond) {
  CameraTestScene t;
  t.Start();
  t.EnterDriving(0);
  t.body->SetVelocity({0.0f, 0.0f, 10.0f});
  t.Run(4.0f);
  // Each call continues from the state the previous one left, so the order of the climbs matters:
  // what 8 degrees does depends on the adaptation already running.
  auto climb = [&](float pitch, float seconds) {
    t.Place(t.BodyPosition(), 0.0f, pitch);
    t.body->SetVelocity(t.vehicleObject->GetTransform().Forward() * 10.0f);
    t.Run(seconds);
  };
  // At 2 units per second, 0.2 s give -0.4.
  climb(-20.0f, 0.2f);
  EXPECT_NEAR(t.manager->LookChangePercent, -0.4f, 1e-4f);
  // Flattening to 8 degrees keeps it going: the threshold drops to 5 once adapting.
  climb(-8.0f, 0.2f);
  EXPECT_NEAR(t.manager->LookChangePercent, -0.8f, 1e-4f);
  // Under 5 degrees it eases back at 2 units per second and stops at 0.
  climb(-4.0f, 0.2f);
  EXPECT_NEAR(t.manager->LookChangePercent, -0.4f, 1e-4f);
  // The remaining 0.4 is used up after 0.2 s. Without the stop at 0, the other 0.3 s would carry
  // the value to 0.6.
  climb(-4.0f, 0.5f);
  EXPECT_EQ(t.manager->LookChangePercent, 0.0f);
}

TEST(SlopeAdaptation, ReversingDownhillCountsAsClimbing) {
  CameraTestScene t;
  t.Start();
  t.EnterDriving(0);
  t.body->SetVelocity({0.0f, 0.0f, -10.0f});
  t.Run(4.0f);
  ASSERT_NEAR(Mathf::DeltaAngle(t.manager->LastTargetAngle, 180.0f), 0.0f, 0.5f);
  // Nose down while travelling backwards: the tail climbs.
  t.Place(t.BodyPosition(), 0.0f, 20.0f);
  t.body->SetVelocity(t.vehicleObject->GetTransform().Forward() * -10.0f);
  t.Run(1.0f);
  // The same pitch of 20 degrees gives 0.3 when driving forwards, so the sign has to come from the
  // direction of travel and not from the nose.
  EXPECT_FLOAT_EQ(t.manager->LookChangePercent, -1.0f);
}

}  // namespace
}  // namespace sv::test
