/*
 * Drives the traffic runtime through yielding to a siren and through recycling that keeps cars out
 * of the camera's view or near the player. The scene tests fill the pool with the fixture's Make
 * and StartUp, then swap the runtime's own watched position for a probe that stands in for the
 * player. The siren tests move that probe along with the car, while the recycling tests compare
 * each car's place before and after a direct RecycleTrafficVehicles call. CameraView is also
 * tested alone, since the camera test uses it to judge where the runtime put its cars.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "TrafficFixture.h"
#include "traffic/CameraView.h"

namespace sv::test {
namespace {

using TrafficBeyondTest = TrafficFixture;

/// One car driving north up a long one-way street with the player's vehicle behind it.
class SirenTest : public TrafficFixture {
 protected:
  Transform* ambulance = nullptr;
  // The swap of watched positions has to follow StartUp, because the runtime watches its own
  // place, 3 km east of the street, from start-up on.
  void Build(bool yield) {
    RoadGraph g;
    // C++ may run the two AddNode calls in either order, but each returned id lands in its own
    // argument, so the edge still runs north.
    AddEdge(g, AddNode(g, {0, 0, -1500}), AddNode(g, {0, 0, 1500}), 2, 0);
    Make(Lanes(g), [&](TrafficRuntimeSettings& s) {
      s.maxVehiclePoolSize = 1;
      s.forceSpawnCopNumber = 0;
      s.yieldToSirens = yield;
    }, {3000, 0, 0});
    StartUp();
    ambulance = Probe({});
    ambulance->SetRotation(Quaternion::Identity());  // facing north
    runtime->ClearMonitoredTransforms();
    runtime->AddMonitoredTransform(ambulance);
    runtime->SetPlayerVehicle(ambulance);
  }
  VehicleTrafficData& Car() { return runtime->vehicleObjects[0]; }
  /// Keeps the ambulance `behind` metres behind the car for `frames` frames.
  void Follow(float behind, int frames) {
    // The gap is set afresh before each step, so it holds whatever speed the car takes; a negative
    // `behind` puts the ambulance ahead.
    for (int i = 0; i < frames; ++i) {
      ambulance->SetPosition(Car().wantedPosition - Vector3{0, 0, behind});
      Frames(1);
    }
  }
  // Sideways shift of the car's object from its place on the lane. The street runs along z, so x
  // alone measures it, and positive is the northbound car's right.
  float Aside() { return Car().vehicleObj->GetTransform().Position().x - Car().wantedPosition.x; }
};

TEST_F(SirenTest, CarsAheadOfASirenPullOverToTheKerbAndSlowThenCarryOn) {
  Build(true);
  Follow(40, 240);
  const float cruising = EntryOf(Car()).vehicleSpeed;
  ASSERT_GT(cruising, 15.0f);
  runtime->SetPlayerSiren(true);
  // 180 frames at 1/60 s give the car 3 s to reach the full yield amount of 1.
  Follow(40, 180);
  EXPECT_FLOAT_EQ(runtime->SirenYieldAmount(0), 1.0f);
  EXPECT_NEAR(Aside(), 1.3f, 0.05f);  // to the right, the kerb side
  EXPECT_LT(EntryOf(Car()).vehicleSpeed, 4.0f + 2.5f);
  runtime->SetPlayerSiren(false);
  Follow(40, 240);
  EXPECT_FLOAT_EQ(runtime->SirenYieldAmount(0), 0.0f);
  EXPECT_NEAR(Aside(), 0.0f, 1e-3f);
  EXPECT_GT(EntryOf(Car()).vehicleSpeed, 15.0f);
}

TEST_F(SirenTest, TheSirenRuleIsOffUnlessSwitchedOnAndIgnoresCarsBehind) {
  Build(false);
  runtime->SetPlayerSiren(true);
  Follow(40, 300);
  EXPECT_FLOAT_EQ(runtime->SirenYieldAmount(0), 0.0f);
  EXPECT_GT(EntryOf(Car()).vehicleSpeed, 15.0f);
  // The siren is still on from above, so with the rule enabled only the ambulance's place ahead of
  // the car keeps the amount at 0.
  runtime->settings.yieldToSirens = true;
  Follow(-30, 120);  // the ambulance ahead of the car
  EXPECT_FLOAT_EQ(runtime->SirenYieldAmount(0), 0.0f);
}

TEST(CameraViewTest, ThePyramidWithAMarginOutToADistance) {
  const CameraView view({0, 2, 0}, Quaternion::Identity(), 60.0f, 16.0f / 9.0f, 10.0f, 450.0f);
  EXPECT_TRUE(view.Sees({0, 0, 100}));
  EXPECT_TRUE(view.Sees({80, 0, 100}));    // 38.7° off: inside the 16:9 view (about 52° half-width)
  EXPECT_FALSE(view.Sees({200, 0, 100}));  // 63°
  EXPECT_FALSE(view.Sees({0, 0, -30}));    // behind
  EXPECT_FALSE(view.Sees({0, 0, 460}));    // too far to matter
  // 1 m behind the eye and 1 m to its right, about 1.4 m away: nearness counts even outside the
  // pyramid.
  EXPECT_TRUE(view.Sees({1, 2, -1}));      // right by the camera
}

TEST_F(TrafficBeyondTest, RecyclingNeverPutsACarWhereTheCameraLooks) {
  Make(Lanes(Grid(5, 5, 150.0f)), [](TrafficRuntimeSettings& s) {
    s.maxVehiclePoolSize = 40;
    s.maxVehiclesToSpawnOnSingleRoad = 10;
    s.hideSpawnsFromCamera = true;
  }, {0, 0, 0});
  StartUp();
  runtime->ClearMonitoredTransforms();
  runtime->AddMonitoredTransform(Probe({-300, 0, -300}));
  // Looking north-east across the whole map from its south-west corner.
  const Vector3 eye{-300, 3, -300};
  const Quaternion look = Quaternion::LookRotation({1, 0, 1});
  runtime->SetViewCamera(eye, look, 60.0f, 16.0f / 9.0f);
  const CameraView view(eye, look, 60.0f, 16.0f / 9.0f, runtime->settings.cameraViewMargin,
                        runtime->settings.cameraVisibleDistance);
  int moved = 0;
  for (int pass = 0; pass < 5; ++pass) {
    // Road, lane and progress together fix a car's place. No frame runs between the two readings,
    // so a difference comes from recycling, not from driving.
    auto place = [&](const VehicleTrafficData& car) {
      return std::tuple(car.activeRoadId, car.activeLaneId, EntryOf(car).vehicleProgress);
    };
    std::vector<std::tuple<int, int, float>> before;
    for (const VehicleTrafficData& car : runtime->vehicleObjects) before.push_back(place(car));
    runtime->RecycleTrafficVehicles();
    for (size_t i = 0; i < runtime->vehicleObjects.size(); ++i) {
      const VehicleTrafficData& car = runtime->vehicleObjects[i];
      if (place(car) == before[i]) continue;
      ++moved;
      EXPECT_FALSE(view.Sees(LaneOf(car).bezier.GetPosition(EntryOf(car).vehicleProgress, true)));
    }
    Frames(10);
  }
  // Unmoved cars are skipped above, so without this the test would pass even if recycling did
  // nothing.
  EXPECT_GT(moved, 10);
}

/// Recycling on a town much wider than the player's surroundings, with and without the radius.
class RecycleRadiusTest : public TrafficFixture, public ::testing::WithParamInterface<float> {};

TEST_P(RecycleRadiusTest, FarCarsComeBackOnlyOntoStreetsNearThePlayer) {
  const float within = GetParam();
  Make(Lanes(Grid(12, 12, 150.0f)), [&](TrafficRuntimeSettings& s) {
    s.maxVehiclePoolSize = 40;
    s.spawnWithinDistance = within;
  }, {0, 0, 0});
  StartUp();
  const Vector3 player{-600, 0, -600};
  runtime->ClearMonitoredTransforms();
  runtime->AddMonitoredTransform(Probe(player));
  Frames(1);  // the far cars are marked recyclable
  std::vector<std::pair<int, int>> before;
  for (const VehicleTrafficData& car : runtime->vehicleObjects) before.emplace_back(car.activeRoadId, car.activeLaneId);
  runtime->RecycleTrafficVehicles();
  int near = 0, far = 0;
  for (size_t i = 0; i < runtime->vehicleObjects.size(); ++i) {
    const VehicleTrafficData& car = runtime->vehicleObjects[i];
    // A car put back on its old lane is skipped here, even if its progress changed.
    if (before[i] == std::pair(car.activeRoadId, car.activeLaneId)) continue;
    // Distance is taken from the nearer end of the road's lane 0, not from the car, which may
    // itself stand further off.
    const LaneBezierHandler& lane0 = runtime->activeMapTrafficData->roadData[static_cast<size_t>(car.activeRoadId)].lanes[0].bezier;
    const float nearest = std::min((lane0.GetPoint(0) - player).Magnitude(), (lane0.GetPoint(3) - player).Magnitude());
    (nearest <= 200.0f ? near : far) += 1;
  }
  if (within > 0.0f) {
    EXPECT_EQ(far, 0);
  } else {
    EXPECT_GT(far, near);  // the whole town is open to them
  }
  EXPECT_GT(near, 0);
}

// 0 sets no radius. The other value has to agree with the 200 m that splits near from far in the
// test: with a larger one, correctly placed cars could count as far.
INSTANTIATE_TEST_SUITE_P(Radius, RecycleRadiusTest, ::testing::Values(0.0f, 200.0f));

}  // namespace
}  // namespace sv::test
