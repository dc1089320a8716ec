// How the vehicle drives on a flat road, against real Bullet.

#include <algorithm>
#include <cmath>

#include "VehicleFixture.h"
#include "platform/vehicle/VehicleTireEffects.h"

namespace sv::test {
namespace {

// Drives a simulated van on a flat road and checks suspension, speed limits, braking, cornering,
// reversing and input clamping. Spawn has to come first in a driving test, because it sets the car
// and body pointers that Launch and the measurements use. After that, a Run callback writes the
// inputs and samples the state left by the previous 0.02 s frame, and the peaks or final values
// are compared with tolerances. Tests that need several vans place them at different x positions
// or destroy one before spawning the next. The input test at the end needs no physics and steps no
// frames.
class VehicleDriveTest : public VehicleFixture {
 protected:
  VehicleController* car = nullptr;
  Rigidbody* body = nullptr;

  // Points car and body at the new van, so an earlier one can no longer be reached through them.
  // The 100 settling frames with both brakes on keep the drop onto the springs out of the
  // measurements.
  void Spawn(const VehicleSettings& settings = AmbulanceSettings(), Vector3 at = {0, 0.2f, 0}) {
    car = MakeVehicle("Ambulance", at, settings);
    body = car->GetGameObject().GetComponent<Rigidbody>();
    Run(2.0f, [&] { Inputs(*car, 0, 0, 1, 1); });  // settle on the springs
  }
  /// Starts the vehicle rolling straight ahead at `speed` m/s.
  void Launch(float speed) { body->SetVelocity(car->GetTransform().Forward() * speed); }
};

TEST_F(VehicleDriveTest, RestsOnItsSpringsWithoutBottomingOut) {
  struct Case {
    float mass;
    float maxSuspensionForce;
    bool bottomsOut;
  };
  // The cap applies per wheel. With gravity at 9.81 m/s², 2500 kg puts about 6130 N on each of
  // four wheels, slightly more than a 6000 N cap can hold but far below 60000 N. Even 6000 kg
  // needs only about 14700 N per wheel.
  const Case cases[] = {
      {1200.0f, 60000.0f, false},
      {2500.0f, 60000.0f, false},
      {6000.0f, 60000.0f, false},
      // Bullet's own default cap cannot carry a loaded van: the body sinks onto its bump stops.
      {2500.0f, 6000.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mass " << c.mass << " max suspension force " << c.maxSuspensionForce);
    VehicleSettings s = AmbulanceSettings();
    s.Mass = c.mass;
    s.MaxSuspensionForce = c.maxSuspensionForce;
    // Mass sets the position: 1200 kg stands at x = 12 m and 6000 kg at 60 m. Both 2500 kg cases
    // stand at x = 25 m, so the earlier van must be gone before the last one spawns.
    Spawn(s, {c.mass * 0.01f, 0.2f, 0});
    const float rest = s.Wheels[0].SuspensionRestLength;
    for (int i = 0; i < car->WheelCount(); ++i) {
      EXPECT_TRUE(car->Wheel(i).IsGrounded) << "wheel " << i;
      if (c.bottomsOut)
        EXPECT_LT(car->Wheel(i).SuspensionLength, 0.05f) << "wheel " << i;
      else
        EXPECT_GT(car->Wheel(i).SuspensionLength, 0.3f * rest) << "wheel " << i;
    }
    EXPECT_LT(std::fabs(car->ForwardSpeed()), 0.02f);
    EXPECT_GT(car->GetTransform().Up().y, 0.999f);
    Destroy(&car->GetGameObject());
    Steps(1);
  }
}

TEST_F(VehicleDriveTest, ReachesItsForwardSpeedLimitInAFewSecondsAndHoldsIt) {
  struct Case {
    float limit;
    float withinSeconds;
  };
  // The time bounds follow from 12000 N on 2500 kg, which is 4.8 m/s² at best. Reaching 97% of 15
  // m/s (14.55) takes at least 3.0 s, and 97% of 25 m/s (24.25) at least 5.1 s, so 4.5 s and 7 s
  // leave some slack.
  for (const Case c : {Case{15.0f, 4.5f}, Case{25.0f, 7.0f}}) {
    SCOPED_TRACE(testing::Message() << "limit " << c.limit);
    VehicleSettings s = AmbulanceSettings();
    s.ForwardSpeedLimit = c.limit;
    Spawn(s, {c.limit * 10.0f, 0.2f, 0});
    // A negative reachedAt means the limit has not been reached yet, so only the first crossing is
    // recorded.
    float reachedAt = -1.0f, t = 0.0f, fastest = 0.0f;
    Run(20.0f, [&] {
      Inputs(*car, 0, 1, 0, 0);
      // Time is counted by hand and must match the frame length in Run. The speed is read before
      // the frame is stepped, so the recorded time is one step late at most.
      t += 0.02f;
      const float v = car->ForwardSpeed();
      if (reachedAt < 0.0f && v >= 0.97f * c.limit) reachedAt = t;
      fastest = std::max(fastest, v);
    });
    ASSERT_GT(reachedAt, 0.0f);
    EXPECT_LT(reachedAt, c.withinSeconds);
    EXPECT_GT(reachedAt, 1.0f);  // a van, not a rocket
    EXPECT_LE(fastest, c.limit + 0.1f);
    EXPECT_GT(car->ForwardSpeed(), c.limit - 0.3f);
    EXPECT_NEAR(car->GetTransform().Position().x, c.limit * 10.0f, 0.2f);  // straight ahead
    Destroy(&car->GetGameObject());
    Steps(1);
  }
}

TEST_F(VehicleDriveTest, ALoweredLimitPullsTheSpeedDownAndRestoringItLetsItGo) {
  Spawn();
  Run(8.0f, [&] { Inputs(*car, 0, 1, 0, 0); });
  ASSERT_GT(car->ForwardSpeed(), 24.0f);
  // About 8.9 m/s, while the drive force below drops to about 8570 N.
  const float lowered = 25.0f / 2.8f;  // a torn-off trailer's penalty
  car->SetForwardSpeedLimit(lowered);
  car->SetMaxDriveForce(12000.0f / 1.4f);
  // These six seconds are for slowing down and are not measured; the peak is sampled only in the
  // four seconds that follow.
  Run(6.0f, [&] { Inputs(*car, 0, 1, 0, 0); });
  float fastest = 0.0f;
  Run(4.0f, [&] {
    Inputs(*car, 0, 1, 0, 0);
    fastest = std::max(fastest, car->ForwardSpeed());
  });
  EXPECT_LE(fastest, lowered + 0.2f);
  EXPECT_GT(car->ForwardSpeed(), lowered - 0.3f);
  EXPECT_FLOAT_EQ(car->Settings().ForwardSpeedLimit, 25.0f);  // the tuning itself is untouched

  // The runtime setters leave Settings() alone, so the original limit and force can be read back
  // from there.
  car->SetForwardSpeedLimit(car->Settings().ForwardSpeedLimit);
  car->SetMaxDriveForce(car->Settings().MaxDriveForce);
  Run(8.0f, [&] { Inputs(*car, 0, 1, 0, 0); });
  EXPECT_GT(car->ForwardSpeed(), 24.0f);
}

TEST_F(VehicleDriveTest, BrakesToAStopFromThirtyMetresPerSecondWellUnderAHundredMetres) {
  VehicleSettings s = AmbulanceSettings();
  // Raised above the 30 m/s launch speed so that the limiter plays no part in the slowdown being
  // measured.
  s.ForwardSpeedLimit = 35.0f;
  Spawn(s);
  Launch(30.0f);
  const Vector3 start = car->GetTransform().Position();
  const float heading = Heading(car->GetTransform());
  float stoppedAt = -1.0f, t = 0.0f;
  Run(8.0f, [&] {
    Inputs(*car, 0, 0, 1, 0);
    t += 0.02f;
    if (stoppedAt < 0.0f && std::fabs(car->ForwardSpeed()) < 0.05f) stoppedAt = t;
  });
  ASSERT_GT(stoppedAt, 0.0f);
  const Vector3 end = car->GetTransform().Position();
  // Stopping from 30 m/s within 30 to 60 m means an average deceleration between 15 and 7.5 m/s²,
  // from v² / 2d.
  EXPECT_LT(end.z - start.z, 60.0f);
  EXPECT_GT(end.z - start.z, 30.0f);  // brakes, not a wall
  EXPECT_LT(std::fabs(end.x - start.x), 0.3f);
  EXPECT_LT(std::fabs(Mathf::DeltaAngle(heading, Heading(car->GetTransform()))), 1.0f);
  EXPECT_LT(std::fabs(car->ForwardSpeed()), 0.05f);  // and it stays stopped
}

TEST_F(VehicleDriveTest, FullSteerAtCitySpeedsTurnsTheRightWayAndStaysUpright) {
  struct Case {
    float steer;
    float speed;
  };
  int n = 0;
  for (const Case c : {Case{1.0f, 15.0f}, Case{-1.0f, 15.0f}, Case{1.0f, 20.0f}}) {
    SCOPED_TRACE(testing::Message() << "steer " << c.steer << " at " << c.speed << " m/s");
    Spawn(AmbulanceSettings(), {200.0f * n++, 0.2f, 0});
    Launch(c.speed);
    const float heading = Heading(car->GetTransform());
    float lowestUp = 1.0f, turned = 0.0f, last = heading;
    Run(5.0f, [&] {
      // Hold the speed with the throttle as a driver would.
      Inputs(*car, c.steer, car->ForwardSpeed() < c.speed ? 1.0f : 0.0f, 0, 0);
      lowestUp = std::min(lowestUp, car->GetTransform().Up().y);
      const float now = Heading(car->GetTransform());
      // Heading wraps at 180 degrees, so the turn is summed from small per-frame differences. A
      // van that goes from 170 to -170 adds 20 degrees instead of losing 340.
      turned += Mathf::DeltaAngle(last, now);
      last = now;
    });
    EXPECT_GT(lowestUp, std::cos(15.0f * Mathf::Deg2Rad));
    // Multiplying by the steering sign lets one check cover both directions: a left turn of -120
    // degrees with steer -1 gives 120.
    EXPECT_GT(turned * c.steer, 90.0f);  // positive steering turns right
    for (int i = 0; i < car->WheelCount(); ++i) EXPECT_TRUE(car->Wheel(i).IsGrounded) << "wheel " << i;
    Destroy(&car->GetGameObject());
    Steps(1);
  }
}

TEST_F(VehicleDriveTest, TheHandbrakeSlidesTheRearThroughATurn) {
  struct Corner {
    float peakYawRate = 0.0f;
    float peakRearSlip = 0.0f;
    bool skidReported = false;
    float lowestUp = 1.0f;
    float turned = 0.0f;  // degrees of heading, right positive
    float endSpeed = 0.0f;
  };
  auto corner = [&](float brake, float handbrake, float x) {
    Spawn(AmbulanceSettings(), {x, 0.2f, 0});
    auto* tyres = car->GetGameObject().AddComponent<VehicleTireEffects>();
    Launch(20.0f);
    Corner r;
    float last = Heading(car->GetTransform());
    Run(1.5f, [&] {
      Inputs(*car, 0.6f, 0, brake, handbrake);
      r.peakYawRate = std::max(r.peakYawRate, std::fabs(body->AngularVelocity().y));
      // Wheels 2 and 3 are the rear pair, the ones the handbrake acts on.
      for (int i = 2; i < 4; ++i)
        r.peakRearSlip = std::max(r.peakRearSlip, std::fabs(car->Wheel(i).SidewaysSlip));
      r.skidReported |= tyres->IsAnyTireSkidding();
      r.lowestUp = std::min(r.lowestUp, car->GetTransform().Up().y);
      const float now = Heading(car->GetTransform());
      r.turned += Mathf::DeltaAngle(last, now);
      last = now;
    });
    r.endSpeed = car->ForwardSpeed();
    return r;
  };
  // Neither van is destroyed, so the second corner is driven 300 m to the side. Comparing the two
  // runs ties the thresholds to the van's own grip instead of to fixed yaw rates.
  const Corner grip = corner(0.1f, 0.0f, 0.0f);     // lifting off with a light brake
  const Corner slide = corner(0.0f, 1.0f, 300.0f);  // the same corner on the handbrake
  EXPECT_GT(slide.peakYawRate, 1.5f * grip.peakYawRate);
  EXPECT_GT(slide.peakRearSlip, 3.0f);
  EXPECT_GT(slide.peakRearSlip, 2.0f * grip.peakRearSlip);
  EXPECT_TRUE(slide.skidReported);
  EXPECT_GT(slide.lowestUp, std::cos(15.0f * Mathf::Deg2Rad));
  // Tighter round the corner than on grip, yet a slide that carries on forwards, not a spin.
  EXPECT_GT(slide.turned, grip.turned + 20.0f);
  EXPECT_LT(slide.turned, 135.0f);
  EXPECT_GT(slide.endSpeed, 3.0f);
}

TEST_F(VehicleDriveTest, ReversesUpToItsReverseLimit) {
  Spawn();
  const float startZ = car->GetTransform().Position().z;
  float slowest = 0.0f;
  Run(6.0f, [&] {
    Inputs(*car, 0, -1, 0, 0);
    // Reverse speed is negative, so the minimum is the fastest the van went backwards.
    slowest = std::min(slowest, car->ForwardSpeed());
  });
  const float limit = car->Settings().ReverseSpeedLimit;
  EXPECT_LT(car->ForwardSpeed(), -0.95f * limit);
  EXPECT_GE(slowest, -limit - 0.1f);
  EXPECT_LT(car->GetTransform().Position().z, startZ - 20.0f);
}

TEST_F(VehicleDriveTest, CoastingSlowsGentlyAndStandingOnBothBrakesHoldsStill) {
  Spawn();
  Launch(20.0f);
  Run(3.0f, [&] { Inputs(*car, 0, 0, 0.1f, 0); });  // the coasting brake of the driving input
  const float coasted = car->ForwardSpeed();
  // Losing between 1 and 10 m/s in three seconds is an average deceleration of about 0.3 to 3.3
  // m/s².
  EXPECT_LT(coasted, 19.0f);
  EXPECT_GT(coasted, 10.0f);
  Run(10.0f, [&] { Inputs(*car, 0, 0, 1, 1); });
  const Vector3 parked = car->GetTransform().Position();
  body->AddForce({3000.0f, 0, 3000.0f});  // a shove that a held vehicle shrugs off
  Run(3.0f, [&] { Inputs(*car, 0, 0, 1, 1); });
  EXPECT_LT(Vector3::Distance(parked, car->GetTransform().Position()), 0.05f);
}

TEST(VehicleControllerInputs, AllFourAreWrittenTogetherAndClamped) {
  Scene scene;
  auto* car = scene.CreateGameObject("Car")->AddComponent<VehicleController>();
  // Order is steering, throttle, brake, handbrake. Steering is clamped to -1..1, so -3 becomes -1;
  // brake 2 becomes 1 and handbrake -1 becomes 0, while throttle 0.5 passes through unchanged.
  car->SetInputs({-3.0f, 0.5f, 2.0f, -1.0f});
  EXPECT_FLOAT_EQ(car->Steering(), -1.0f);
  EXPECT_FLOAT_EQ(car->Throttle(), 0.5f);
  EXPECT_FLOAT_EQ(car->Brake(), 1.0f);
  EXPECT_FLOAT_EQ(car->Handbrake(), 0.0f);
  const DrivingInputs back = car->Inputs();
  EXPECT_FLOAT_EQ(back.Steering, -1.0f);
  EXPECT_FLOAT_EQ(back.Throttle, 0.5f);
  EXPECT_FLOAT_EQ(back.Brake, 1.0f);
  EXPECT_FLOAT_EQ(back.Handbrake, 0.0f);
}

}  // namespace
}  // namespace sv::test
