// Driving a vehicle through Bullet with the scripted input device: the mapping as the controller
// receives it, the forced brake, walking, and the wrap-around of the first map.

#include "VehicleGameFixture.h"

namespace sv::test {
namespace {

class VehicleDriving : public VehicleGame {};

// The same backward input means two things: a brake while the vehicle rolls forward, and negative
// throttle once it has nearly stopped. The test goes through both in one run.
TEST_F(VehicleDriving, AcceleratesBrakesThenReverses) {
  Start();
  EnterDriving();
  EXPECT_FLOAT_EQ(Controller().Brake(), 1.0f);  // at rest with no input both brakes hold
  EXPECT_FLOAT_EQ(Controller().Handbrake(), 1.0f);

  Drive(1.0f);
  Seconds(3.0f);
  EXPECT_FLOAT_EQ(Controller().Throttle(), 1.0f);
  EXPECT_GT(Speed(), 8.0f);

  Drive(-1.0f);  // backward input while moving forward brakes
  Frames(1);
  EXPECT_FLOAT_EQ(Controller().Brake(), 1.0f);
  EXPECT_FLOAT_EQ(Controller().Throttle(), 0.0f);
  float lowest = Speed();
  // The loop ends as soon as the vehicle reverses at 2 m/s; the cap of 400 frames, or 8 seconds,
  // keeps a vehicle that never reverses from hanging the test.
  for (int i = 0; i < 400 && Speed() > -2.0f; ++i) {
    Frames(1);
    lowest = std::min(lowest, Speed());
  }
  EXPECT_LT(Speed(), -1.0f);  // stopped below 1 m/s, then reversed
  EXPECT_FLOAT_EQ(Controller().Throttle(), -1.0f);
  EXPECT_FLOAT_EQ(Controller().Brake(), 0.0f);

  Drive(0.0f);  // letting go while reversing coasts on the light brake
  Frames(1);
  EXPECT_FLOAT_EQ(Controller().Brake(), 0.1f);
}

TEST_F(VehicleDriving, SteeringFollowsTheInputAndTurnsTheVehicle) {
  Start();
  EnterDriving();
  Drive(1.0f, 0.6f);
  Seconds(3.0f);
  EXPECT_FLOAT_EQ(Controller().Steering(), 0.6f);
  const Vector3 f = Handler().GetTransform().Forward();
  // With x and z in this order the angle is 0 along +z and grows towards +x, so a positive value
  // is a right turn; 0.2 radians is about 11 degrees.
  EXPECT_GT(std::atan2(f.x, f.z), 0.2f);  // turned to the right
}

TEST_F(VehicleDriving, WalkingHoldsBothBrakesAndDragEveryFrame) {
  Start();
  EnterDriving();
  Drive(1.0f);
  Seconds(1.0f);
  // The acceleration input is still held at 1, so the brakes have to win against it. Checking
  // after each of five frames shows that they are held, not just set once.
  game.game->SetVehicleMode(false);
  for (int i = 0; i < 5; ++i) {
    Frames(1);
    EXPECT_FLOAT_EQ(Controller().Brake(), 1.0f);
    EXPECT_FLOAT_EQ(Controller().Handbrake(), 1.0f);
    EXPECT_FLOAT_EQ(Body().Drag(), 3.0f);
  }
  game.game->SetVehicleMode(true);
  // Back in the vehicle, the walking drag of 3 must be gone within two frames, or it would go on
  // slowing the drive.
  Frames(2);
  EXPECT_FLOAT_EQ(Body().Drag(), 0.0f);
}

TEST_F(VehicleDriving, ForcedBrakeHoldsForAboutOneSecondAgainstThrottle) {
  Start();
  EnterDriving();
  Drive(1.0f);
  Seconds(2.0f);
  vehicles->BrakeCar();
  // One second is 50 steps of 0.02 s, with one frame of slack on either side. The loop covers 100
  // frames, so the release falls inside it and the throttle can be checked at the end.
  int held = 0;
  for (int i = 0; i < 100; ++i) {
    Frames(1);
    if (Controller().Brake() == 1.0f && Controller().Handbrake() == 1.0f) ++held;
  }
  EXPECT_GE(held, 49);
  EXPECT_LE(held, 51);
  EXPECT_FLOAT_EQ(Controller().Throttle(), 1.0f);  // released afterwards
}

// Cancelling does not undo the brake for the frame already under way: the handbrake holds for one
// step and is free in the next.
TEST_F(VehicleDriving, BrakeCancelledInTheSameFrameHoldsOnce) {
  Start();
  EnterDriving();
  Drive(1.0f);
  Seconds(1.0f);
  vehicles->BrakeCar();
  vehicles->CancelBrakeCar();
  Frames(1);
  EXPECT_FLOAT_EQ(Controller().Handbrake(), 1.0f);  // the flag set once before the cancel
  Frames(1);
  EXPECT_FLOAT_EQ(Controller().Handbrake(), 0.0f);
  EXPECT_FALSE(game.game->ForceVehicleBrakes());
}

TEST_F(VehicleDriving, WrapsAroundTheFirstMapKeepingItsMotion) {
  Start();
  // The vehicle starts 8 m short of the edge at 2248 and faces +x, so it crosses the seam under
  // its own power.
  EnterDriving({2240.0f, 0.0f, 100.0f}, 90.0f);
  Drive(1.0f);
  for (int i = 0; i < 400 && teleports.empty(); ++i) Frames(1);
  // Exactly one event is required before its offset is read; the loop above also ends after 400
  // frames without a wrap.
  ASSERT_EQ(teleports.size(), 1u);
  EXPECT_FLOAT_EQ(teleports[0].x, -4496.0f);
  EXPECT_FLOAT_EQ(teleports[0].z, 0.0f);
  // The velocity is copied before the next step, so the comparison shows whether the shift
  // disturbed the motion.
  const Vector3 before = Body().Velocity();
  Frames(1);
  const Vector3 p = Handler().GetTransform().Position();
  EXPECT_NEAR(p.x, 2248.0f - 4496.0f, 1.5f);  // just inside the opposite edge, about x = -2246
  EXPECT_NEAR(p.z, 100.0f, 0.5f);
  EXPECT_NEAR(Body().Velocity().x, before.x, 0.5f);  // the speed is kept
  EXPECT_GT(Speed(), 5.0f);
  Frames(10);
  // The vehicle now stands close to the opposite seam, and ten more frames must not send it back
  // again.
  EXPECT_EQ(teleports.size(), 1u);
}

TEST_F(VehicleDriving, NothingWrapsOnTheSecondMap) {
  Start();
  // The map is switched before the vehicle is placed near the edge, so no frame runs there under
  // the rules of the first map.
  game.game->SetMap(1);
  EnterDriving({2245.0f, 0.0f, 0.0f}, 90.0f);
  Drive(1.0f);
  Seconds(2.0f);
  EXPECT_TRUE(teleports.empty());
  // Getting past 2249 shows that the vehicle really crossed the line at 2248, without which the
  // empty list would prove nothing.
  EXPECT_GT(Handler().GetTransform().Position().x, 2249.0f);
}

TEST_F(VehicleDriving, CornersOfTheMapShiftBothAxes) {
  Start();
  // Both coordinates lie 2 m beyond the seam. One offset has to carry both shifts, which brings
  // the vehicle to -2250 + 4496 = 2246 on each axis, while the height stays as it is.
  EnterDriving({-2250.0f, 0.0f, -2250.0f});
  Frames(1);
  ASSERT_FALSE(teleports.empty());
  EXPECT_FLOAT_EQ(teleports[0].x, 4496.0f);
  EXPECT_FLOAT_EQ(teleports[0].z, 4496.0f);
  EXPECT_FLOAT_EQ(teleports[0].y, 0.0f);
}

TEST_F(VehicleDriving, FlipKeepsOnlyTheHeading) {
  Start();
  EnterDriving();
  Handler().GetTransform().SetRotation(Quaternion::Euler(20.0f, 250.0f, 170.0f));
  Handler().FlipVehicle();
  const Vector3 e = Handler().GetTransform().EulerAngles();
  EXPECT_NEAR(VehicleHandler::GetFixedDegrees(e.x), 0.0f, 1e-3f);
  EXPECT_NEAR(VehicleHandler::GetFixedDegrees(e.z), 0.0f, 1e-3f);
  const Vector3 f = Handler().GetTransform().Forward();
  // The expected heading is read back from the same rotation instead of being written as 250,
  // because one rotation can be described by several sets of angles. The factor turns radians into
  // degrees, and both sides go through GetFixedDegrees so that 250 and -110 count as equal.
  EXPECT_NEAR(VehicleHandler::GetFixedDegrees(std::atan2(f.x, f.z) * 57.29578f),
              VehicleHandler::GetFixedDegrees(Quaternion::Euler(20.0f, 250.0f, 170.0f).EulerAngles().y),
              0.01f);
  EXPECT_FLOAT_EQ(Body().Velocity().Magnitude(), 0.0f);
}

// The range keeps 180 but not -180, which becomes 180. Larger values lose whole turns: 725 - 720 =
// 5 and -541 + 720 = 179.
TEST(VehicleAngles, FixedDegreesFallInMinus180To180) {
  const struct {
    float in, out;
  } cases[] = {{0, 0}, {180, 180}, {181, -179}, {360, 0}, {-90, -90}, {-180, 180}, {725, 5}, {-541, 179}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(VehicleHandler::GetFixedDegrees(c.in), c.out) << c.in;
}

/// A vehicle handler standing at one point of the first map, with nothing to drive.
struct SeamCase {
  // Used as the test's suffix, so it may hold only letters, digits and underscores.
  const char* name;
  Vector3 position;
  bool wraps;
  // Compared only when wraps is true, so the cases without a wrap leave it empty.
  Vector3 offset;
};

class WrapSeam : public ::testing::TestWithParam<SeamCase> {};

// The default map is 4496 m across: the seam is at ±2248 m, and standing exactly on it already wraps.
TEST_P(WrapSeam, IsCrossedFromExactlyHalfTheMapSize) {
  const SeamCase& c = GetParam();
  // A bare scene without a physics world: no suspension or gravity moves the car, so a centimetre
  // on either side of the seam can be told apart.
  Scene scene;
  GameObject* managers = scene.CreateGameObject("Managers");
  VehicleManager* vehicles = managers->AddComponent<VehicleManager>();
  std::vector<Vector3> offsets;
  vehicles->LeftPlayArea.Add([&](Vector3 offset) { offsets.push_back(offset); });
  GameObject* car = scene.CreateGameObject("Car");
  car->GetTransform().SetPosition(c.position);
  auto* handler = car->AddComponent<VehicleHandler>();
  ASSERT_FLOAT_EQ(handler->MapSize, 4496.0f);
  scene.Frame(kStep);
  // One frame gives at most one event, even at a corner, where the shifts of both axes arrive
  // together.
  ASSERT_EQ(offsets.size(), c.wraps ? 1u : 0u);
  if (c.wraps) {
    EXPECT_EQ(offsets[0], c.offset);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Edges, WrapSeam,
    ::testing::Values(SeamCase{"EastOnTheSeam", {2248.0f, 0.0f, 0.0f}, true, {-4496.0f, 0.0f, 0.0f}},
                      SeamCase{"EastJustInside", {2247.99f, 0.0f, 0.0f}, false, {}},
                      SeamCase{"SouthOnTheSeam", {0.0f, 0.0f, -2248.0f}, true, {0.0f, 0.0f, 4496.0f}},
                      SeamCase{"SouthJustInside", {0.0f, 0.0f, -2247.99f}, false, {}},
                      SeamCase{"BothSeams", {2248.0f, 0.0f, -2248.0f}, true, {-4496.0f, 0.0f, 4496.0f}}),
    [](const ::testing::TestParamInfo<SeamCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sv::test
