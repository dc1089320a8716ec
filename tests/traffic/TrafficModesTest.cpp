/*
 * Checks how the distance to a watched position puts a traffic car into one of five modes, and
 * what those modes do to its body, engine sound and object. The table test calls ModeFor directly,
 * while the others run a runtime with a pool of one car on a 1600 m street. OneCarTest replaces
 * the watched positions with a single probe and steps one frame per distance, so the car carries
 * its state from one distance to the next. Build has to run before At and Car.
 */
#include <gtest/gtest.h>

#include "TrafficFixture.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "traffic/AICarHandler.h"
#include "traffic/TrafficModes.h"

namespace sv::test {
namespace {

using TrafficModesTest = TrafficFixture;

TEST(TrafficModeTableTest, DistancesFallIntoModesTheFartherOneOnABoundary) {
  const struct {
    float metres;
    int mode;
  } cases[] = {{0, 0}, {49, 0}, {50, 1}, {60, 1}, {99.9f, 1}, {120, 2}, {141, 2}, {142, 3}, {200, 3}, {223, 3}, {230, 4}, {5000, 4}};
  // ModeFor takes squared metres: 141 m gives 19881, still under 20000 and so mode 2, while 142 m
  // gives 20164 and mode 3.
  for (const auto& c : cases)
    EXPECT_EQ(TrafficModes::ModeFor(c.metres * c.metres, 2500, 10000, 20000, 50000), c.mode) << c.metres << " m";
  EXPECT_EQ(TrafficModes::ModeFor(2500, 2500, 10000, 20000, 50000), 1);
  EXPECT_EQ(TrafficModes::ModeFor(50000, 2500, 10000, 20000, 50000), 4);
}

/// One car on a long street; a probe set at a distance from it decides its mode each frame.
class OneCarTest : public TrafficFixture {
 protected:
  Transform* probe = nullptr;
  void Build(ActionWhenFar far) {
    RoadGraph g;
    AddEdge(g, AddNode(g, {-800, 0, 0}), AddNode(g, {800, 0, 0}));
    Make(Lanes(g), [&](TrafficRuntimeSettings& s) {
      s.maxVehiclePoolSize = 1;
      s.forceSpawnCopNumber = 0;
      s.trafficActionWhenFar = far;
    }, {0, 0, 5000});
    StartUp();
    ASSERT_EQ(runtime->vehicleObjectsCount, 1);
    // The probe must be the only watched position, or a nearer one could decide the mode instead.
    runtime->ClearMonitoredTransforms();
    probe = Probe({});
    runtime->AddMonitoredTransform(probe);
  }
  VehicleTrafficData& Car() { return runtime->vehicleObjects[0]; }
  /// One frame with the probe `metres` from where the car was placed last.
  int At(float metres) {
    // The offset runs across the street, so the car's own movement along x hardly changes the
    // distance: half a metre of travel turns 49 m into about 49.003 m.
    probe->SetPosition(Car().wantedPosition + Vector3{0, 0, metres});
    Frames(1);
    return EntryOf(Car()).calculationMode;
  }
};

TEST_F(OneCarTest, EachModeSetsTheBodyTheWheelsAndTheEngine) {
  Build(ActionWhenFar::RecycleInactive);
  const struct {
    float metres;
    int mode;
    bool collisions;
    bool engine;
  } cases[] = {{49, 0, true, true}, {60, 1, true, true}, {120, 2, false, false}, {200, 3, false, false},
               {230, 4, false, false}, {10, 0, true, true}};
  // The same car goes through the rows in order, so the last row also shows collisions and engine
  // coming back after mode 4.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.metres);
    ASSERT_EQ(At(c.metres), c.mode);
    Rigidbody& body = *Car().vehicleRigidbody;
    AICarHandler& handler = *Car().carHandler;
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_FALSE(body.UseGravity());
    EXPECT_EQ(body.DetectCollisions(), c.collisions);
    EXPECT_EQ(body.Interpolation(), c.collisions ? RigidbodyInterpolation::Interpolate : RigidbodyInterpolation::None);
    EXPECT_FALSE(handler.CacheIsWheelColliderActive);
    EXPECT_FALSE(handler.WheelController);  // never needed on the rails
    EXPECT_EQ(handler.EngineAudioSource->Source().Enabled(), c.engine);
    EXPECT_EQ(Car().canBeRecycled, c.mode == 4);
    const int counts[5] = {runtime->calcMode0Count, runtime->calcMode1Count, runtime->calcMode2Count,
                           runtime->calcMode3Count, runtime->calcMode4Count};
    // A count carried over from the row before would fail here.
    for (int m = 0; m < 5; ++m) EXPECT_EQ(counts[m], m == c.mode ? 1 : 0) << "mode " << m;
  }
}

// Switching off and on happens at different distances: 300 m (90000) is past the 50000 limit and
// turns the object off, 200 m (40000) changes nothing, and 120 m (14400) turns it on again.
TEST_F(OneCarTest, FarCarsAreSwitchedOffAndBackOn) {
  Build(ActionWhenFar::DisableInactiveGameObject);
  At(300);
  EXPECT_FALSE(Car().vehicleObj->ActiveSelf());
  EXPECT_FALSE(Car().canBeRecycled);
  At(200);  // mode 3 leaves it off
  EXPECT_FALSE(Car().vehicleObj->ActiveSelf());
  At(120);
  EXPECT_TRUE(Car().vehicleObj->ActiveSelf());
}

TEST_F(OneCarTest, AKnockedOffCarComesBackOnItsLaneBeyondTheNearZone) {
  Build(ActionWhenFar::RecycleInactive);
  runtime->settings.trafficActionWhenHit = ActionWhenHit::StopBecomePhysical;
  runtime->smokeParticlesTemplate = "Smoke";
  At(30);
  AICarHandler& handler = *Car().carHandler;
  handler.DamageVehicle(60.0f);
  ASSERT_TRUE(handler.SmokeParticles);
  handler.DetachVehicleFromRails(true);
  EXPECT_FALSE(Car().isOnRoad);
  At(60);
  EXPECT_FALSE(Car().vehicleRigidbody->IsKinematic());
  EXPECT_TRUE(Car().vehicleRigidbody->UseGravity());
  EXPECT_TRUE(handler.WheelController->Enabled());
  EXPECT_TRUE(handler.CacheIsWheelColliderActive);
  EXPECT_FALSE(handler.EngineAudioSource->Source().Enabled());  // engine only for fleeing cars
  const float progress = EntryOf(Car()).vehicleProgress;
  // Off the rails the body moves under physics, so the probe is placed from the object's real
  // position, not from wantedPosition as in At. At 60 m the car stayed off its lane; at 150 m it
  // returns.
  probe->SetPosition(Car().vehicleObj->GetTransform().Position() + Vector3{0, 0, 150});
  Frames(1);
  EXPECT_TRUE(Car().isOnRoad);
  EXPECT_FLOAT_EQ(handler.VehicleHealth, 1.0f);
  EXPECT_FALSE(handler.SmokeParticles);
  Frames(1);
  // Progress is a fraction of the lane, so 0.01 allows roughly 16 m here: the car resumes near
  // where it left, not at the lane's start.
  EXPECT_NEAR(EntryOf(Car()).vehicleProgress, progress, 0.01f);
  EXPECT_LT(Vector3::Distance(Car().vehicleObj->GetTransform().Position(), Car().wantedPosition), 1e-3f);
}

TEST_F(TrafficModesTest, UndergroundCarsWaitBelowTheMapUntilTheNextUpdate) {
  RoadGraph g;
  AddEdge(g, AddNode(g, {-800, 0, 0}), AddNode(g, {800, 0, 0}));
  Make(Lanes(g), [](TrafficRuntimeSettings& s) {
    s.maxVehiclePoolSize = 1;
    s.trafficActionWhenFar = ActionWhenFar::MoveInactiveUnderground;
  }, {0, 0, 5000});
  // Stepping ends as soon as the car exists, to catch it at y = -10000 before the update that
  // brings it to wantedPosition.
  for (int i = 0; i < 2000 && runtime->vehicleObjectsCount == 0; ++i) Frames(1);
  ASSERT_EQ(runtime->vehicleObjectsCount, 1);
  const VehicleTrafficData& car = runtime->vehicleObjects[0];
  EXPECT_EQ(car.vehicleObj->GetTransform().Position(), Vector3(0, -10000, 0));
  StartUp();
  EXPECT_EQ(car.vehicleObj->GetTransform().Position(), Vector3(0, -10000, 0));
  Frames(1);
  EXPECT_LT(Vector3::Distance(car.vehicleObj->GetTransform().Position(), car.wantedPosition), 1e-3f);
  EXPECT_NEAR(car.wantedPosition.y, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace sv::test
