// The driving input mapping, cell by cell with the boundaries of each speed band, and again through
// the scripted device, the input manager and Bullet.

#include <gtest/gtest.h>

#include "TestNames.h"
#include "VehicleGameFixture.h"
#include "vehicles/DrivingInput.h"

namespace sv {
namespace {

// Pins down how pedal, steering and speed turn into brake, handbrake, throttle and steering, first
// by calling the mapping directly, then in a running game. Both tables hold a label, the three
// inputs and the expected outputs, and the label also becomes the test's name. The direct table
// sits on the band edges at -1, 1 and 10 m/s, while the live one sets the pedals, forces the body
// to a speed for three frames and reads what the controller received. Expected steering has no
// column because it equals the input.
struct Row {
  const char* what;
  float speed, acc, steer;
  // Brake and handbrake are sizes, so a pedal of -0.7 appears as 0.7, while throttle keeps its
  // sign and a negative one drives backward.
  float brake, handbrake, throttle;
};

class DrivingInputTable : public ::testing::TestWithParam<Row> {};

TEST_P(DrivingInputTable, ChoosesBrakeHandbrakeAndThrottle) {
  const Row& r = GetParam();
  // The row lists speed first but the function takes it last. All three are floats, so a swapped
  // order would still compile.
  const DrivingInputs in = MapDrivingInput(r.acc, r.steer, r.speed);
  EXPECT_FLOAT_EQ(in.Brake, r.brake) << r.what;
  EXPECT_FLOAT_EQ(in.Handbrake, r.handbrake) << r.what;
  EXPECT_FLOAT_EQ(in.Throttle, r.throttle) << r.what;
  EXPECT_FLOAT_EQ(in.Steering, r.steer) << r.what;  // steering always follows the input
}

// Braking while moving forward picks one of two brakes. The handbrake needs both 10 m/s or more
// and steering beyond 0.1 to either side: -0.11 at 10 m/s gives handbrake 1, whereas -0.1 at 20
// m/s or 0.8 at 9.9 m/s stays on the foot brake.
INSTANTIATE_TEST_SUITE_P(
    EveryCell, DrivingInputTable,
    ::testing::Values(
        // reversing (v <= -1)
        Row{"reversing, forward input brakes by its size", -3.0f, 0.6f, 0.2f, 0.6f, 0.0f, 0.0f},
        Row{"reversing at exactly -1 counts as reversing", -1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f},
        Row{"reversing, no input coasts on 0.1", -4.0f, 0.0f, -0.3f, 0.1f, 0.0f, 0.0f},
        Row{"reversing, backward input keeps reversing", -2.0f, -0.7f, 0.0f, 0.0f, 0.0f, -0.7f},
        // almost stopped (-1 < v < 1)
        Row{"almost stopped, forward input drives", 0.5f, 0.8f, 0.0f, 0.0f, 0.0f, 0.8f},
        Row{"almost stopped, no input holds both brakes", 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f},
        Row{"almost stopped rolling back slowly, no input holds", -0.99f, 0.0f, 0.5f, 1.0f, 1.0f, 0.0f},
        Row{"at 0.5 m/s full backward input reverses", 0.5f, -1.0f, 0.0f, 0.0f, 0.0f, -1.0f},
        // moving forward (v >= 1)
        Row{"forward at exactly 1, forward input drives", 1.0f, 0.4f, 0.0f, 0.0f, 0.0f, 0.4f},
        Row{"forward, no input coasts on 0.1", 20.0f, 0.0f, 0.9f, 0.1f, 0.0f, 0.0f},
        Row{"at 3 m/s, wheel straight, full backward input brakes, no reverse", 3.0f, -1.0f, 0.0f, 1.0f, 0.0f,
            0.0f},
        Row{"slow (below 10) and steering: foot brake", 9.9f, -0.5f, 0.8f, 0.5f, 0.0f, 0.0f},
        Row{"fast with steering 0.1 or less: foot brake", 20.0f, -0.6f, -0.1f, 0.6f, 0.0f, 0.0f},
        Row{"at 12 m/s steering 0.5: handbrake equal to the brake input", 12.0f, -0.7f, 0.5f, 0.0f, 0.7f,
            0.0f},
        Row{"at exactly 10 m/s steering left: handbrake", 10.0f, -1.0f, -0.11f, 0.0f, 1.0f, 0.0f}),
    [](const auto& i) { return sv::test::ParamName(i.param.what); });

}  // namespace
}  // namespace sv

namespace sv::test {
namespace {

// The same cells through the whole game: the scripted device's touch axes, the input manager, the
// vehicle's own speed from Bullet, and the four inputs the wheeled-vehicle controller receives.
struct LiveRow {
  const char* what;
  float speed, acc, steer;
  float brake, handbrake, throttle;
};

class DrivingInputLive : public VehicleGame, public ::testing::WithParamInterface<LiveRow> {};

TEST_P(DrivingInputLive, ControllerReceivesTheCell) {
  const LiveRow& r = GetParam();
  Start();
  EnterDriving();
  // The pedals are set before the speed is held, so all three held frames already map this row's
  // input.
  Drive(r.acc, r.steer);
  // Hold the speed for a few frames so the input settles on this cell.
  Frames(3, [&] { Body().SetVelocity(Handler().GetTransform().Forward() * r.speed); });
  // Stops the test here when the body is not at the row's speed, since the expected inputs below
  // hold for that speed band alone.
  ASSERT_NEAR(Speed(), r.speed, 0.3f) << r.what;
  EXPECT_FLOAT_EQ(Controller().Brake(), r.brake) << r.what;
  EXPECT_FLOAT_EQ(Controller().Handbrake(), r.handbrake) << r.what;
  EXPECT_FLOAT_EQ(Controller().Throttle(), r.throttle) << r.what;
  EXPECT_FLOAT_EQ(Controller().Steering(), r.steer) << r.what;
}

// These speeds stay at least 1 m/s away from a band edge, so the 0.3 m/s allowed above cannot move
// a row into another cell. Exact edges are left to the direct table.
INSTANTIATE_TEST_SUITE_P(
    ThroughBullet, DrivingInputLive,
    ::testing::Values(LiveRow{"reversing, forward input brakes", -4.0f, 0.6f, 0.0f, 0.6f, 0.0f, 0.0f},
                      LiveRow{"reversing, no input coasts", -4.0f, 0.0f, 0.0f, 0.1f, 0.0f, 0.0f},
                      LiveRow{"reversing, backward input reverses", -4.0f, -0.7f, 0.0f, 0.0f, 0.0f, -0.7f},
                      LiveRow{"almost stopped, forward input drives", 0.0f, 0.8f, 0.0f, 0.0f, 0.0f, 0.8f},
                      LiveRow{"almost stopped, no input holds both", 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f},
                      LiveRow{"almost stopped, backward input reverses", 0.0f, -1.0f, 0.0f, 0.0f, 0.0f,
                              -1.0f},
                      LiveRow{"forward, forward input drives", 15.0f, 0.5f, 0.2f, 0.0f, 0.0f, 0.5f},
                      LiveRow{"forward, no input coasts", 15.0f, 0.0f, 0.0f, 0.1f, 0.0f, 0.0f},
                      LiveRow{"3 m/s, straight, backward input brakes", 3.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                      LiveRow{"12 m/s, steering 0.5, braking slides", 12.0f, -0.7f, 0.5f, 0.0f, 0.7f, 0.0f}),
    [](const auto& i) { return sv::test::ParamName(i.param.what); });

}  // namespace
}  // namespace sv::test
