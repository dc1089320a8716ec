#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "TrafficFixture.h"
#include "fire/FireGameFixture.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "traffic/AICarHandler.h"
#include "traffic/StreetNavigation.h"
#include "traffic/TrafficLaneManagerRuntime.h"
#include "traffic/TrafficWatch.h"
#include "traffic/VehicleRefData.h"
#include "vehicles/VehicleData.h"

namespace sv::test {
namespace {

/// The traffic of the game built from its shipped content, on each map in turn.
class TrafficInGameTest : public FireGameFixture, public ::testing::WithParamInterface<int> {
 protected:
  TrafficLaneManagerRuntime& traffic() const { return *TrafficLaneManagerRuntime::instance; }
  /// From the menu into the map, in the ambulance, with the pool filled.
  void EnterAndFill(int map) {
    Frames(2);
    GameManager::Instance->SetMap(map);
    GameManager::Instance->EnterGame();
    ASSERT_GE(FramesUntil([] { return ScreenManager::Instance->IsIngame(); }, 300), 0);
    ASSERT_NE(TrafficLaneManagerRuntime::instance, nullptr);
    ASSERT_GE(FramesUntil([this] { return traffic().isInitialisationDone; }, 3000), 0);
  }
  AIVehicleLaneData& EntryOf(const VehicleTrafficData& car) const {
    TrafficLaneData& lane = traffic().GetLane({car.activeRoadId, car.activeLaneId});
    return lane.activeAiVehicles[static_cast<size_t>(car.activeIdInLane)];
  }
  /// A car on rails on a street lane long enough to hold the player's vehicle `metres` from it and be
  /// followed a while; -1 when none is.
  int CarOnALongStreet(float metres) const {
    for (int id = 0; id < traffic().vehicleObjectsCount; ++id) {
      const VehicleTrafficData& car = traffic().vehicleObjects[static_cast<size_t>(id)];
      TrafficLaneData& lane = traffic().GetLane({car.activeRoadId, car.activeLaneId});
      const TrafficRoadData& road = traffic().activeMapTrafficData->roadData[static_cast<size_t>(car.activeRoadId)];
      const float length = LaneBlockage::Length(lane);
      const float at = EntryOf(car).vehicleProgress * length;
      if (car.isOnRoad && road.intersectionId < 0 && at > metres + 10.0f && length - at > metres + 30.0f &&
          lane.activeAiVehicles.size() == 1)
        return id;
    }
    return -1;
  }
  /// The player's vehicle put on car `id`'s lane, `metres` further along it (behind it when negative),
  /// facing the way the lane runs, at rest.
  void PlacePlayerOnLaneOf(int id, float metres) {
    const VehicleTrafficData& car = traffic().vehicleObjects[static_cast<size_t>(id)];
    TrafficLaneData& lane = traffic().GetLane({car.activeRoadId, car.activeLaneId});
    const float t = EntryOf(car).vehicleProgress + metres / LaneBlockage::Length(lane);
    truck().SetPositionAndRotation(lane.bezier.GetPosition(t, true) + Vector3{0.0f, 0.3f, 0.0f},
                                   lane.bezier.GetDirection(t));
    vehicles().GetActiveVehicle().SelfRigidbody->SetVelocity({});
  }
};

TEST_P(TrafficInGameTest, FiftyCarsDriveTheMapInQueuesAroundThePlayer) {
  EnterAndFill(GetParam());
  EXPECT_EQ(traffic().cachedActiveMap, GetParam());
  // The pool tries fifty places; one refused (too near the player, behind a blocking car) stays empty.
  ASSERT_GE(traffic().vehicleObjectsCount, 40);
  EXPECT_GE(traffic().totalCopsSpawned, 1);
  // Every car is drawn and has its engine and horn.
  for (const VehicleTrafficData& car : traffic().vehicleObjects) {
    GameObject* go = car.vehicleObj.Get();
    ASSERT_NE(go, nullptr);
    EXPECT_NE(go->GetComponentInChildren<MeshRenderer>(), nullptr);
    const VehicleRefData* refs = go->GetComponent<VehicleRefData>();
    ASSERT_NE(refs, nullptr);
    EXPECT_NE(refs->HornAudio->Source().Clip(), nullptr) << go->Name();
  }
  std::set<int> movedNearPlayer;
  for (int frame = 0; frame < 50 * 60; ++frame) {
    Frames(1);
    if (frame % 25 != 0) continue;
    ASSERT_EQ(traffic().CheckOccupancyInvariants(), "") << "frame " << frame;
    ASSERT_GT(SmallestGap(traffic()), 4.0f) << "frame " << frame;
    const Vector3 player = truck().Position();
    for (int id = 0; id < traffic().vehicleObjectsCount; ++id) {
      const VehicleTrafficData& car = traffic().vehicleObjects[static_cast<size_t>(id)];
      TrafficLaneData& lane = traffic().GetLane({car.activeRoadId, car.activeLaneId});
      const AIVehicleLaneData& entry = lane.activeAiVehicles[static_cast<size_t>(car.activeIdInLane)];
      if (entry.vehicleSpeed > 0.5f && (car.vehicleObj->GetTransform().Position() - player).Magnitude() < 200.0f)
        movedNearPlayer.insert(id);
    }
  }
  // Cars come and go around the parked ambulance, not just sit where they were put.
  EXPECT_GE(movedNearPlayer.size(), 20u);
  // The camera the player sees through is the one spawns keep out of.
  const Transform& eye = world.MainCamera->GetTransform();
  EXPECT_TRUE(traffic().IsVisibleToCamera(eye.Position() + eye.Forward() * 30.0f));
  EXPECT_FALSE(traffic().IsVisibleToCamera(eye.Position() - eye.Forward() * 30.0f));
  // The game's own watch saw the same: no car stood a minute with nothing in its way.
  const TrafficWatch* watch = traffic().GetGameObject().GetComponent<TrafficWatch>();
  ASSERT_NE(watch, nullptr);
  EXPECT_LT(watch->LongestUnexplainedStop(), 60.0f);
  EXPECT_EQ(watch->BrokenChecks(), 0);
  EXPECT_GE(watch->RecentlyMoved(), traffic().vehicleObjectsCount / 2);
  // The streets round the player have their mesh, and the runtime flees on it.
  ASSERT_NE(StreetNavigation::Instance, nullptr);
  EXPECT_NE(StreetNavigation::Instance->Mesh(), nullptr);
  EXPECT_EQ(traffic().roadNavMesh, StreetNavigation::Instance->Mesh());
}

TEST_P(TrafficInGameTest, ACarAheadOfTheSirenPullsOverAndGoesOnWhenItStops) {
  EnterAndFill(GetParam());
  ASSERT_GE(FramesUntil([this] { return CarOnALongStreet(25.0f) >= 0; }, 1500), 0);
  const int id = CarOnALongStreet(25.0f);
  PlacePlayerOnLaneOf(id, -20.0f);
  vehicles().ChangeSirenType(SirenTypes::Wail);
  Frames(150);
  EXPECT_GT(traffic().SirenYieldAmount(id), 0.9f);
  EXPECT_LE(EntryOf(traffic().vehicleObjects[static_cast<size_t>(id)]).vehicleSpeed,
            traffic().settings.sirenYieldSpeed + 0.5f);
  vehicles().ChangeSirenType(SirenTypes::None);
  Frames(75);
  EXPECT_EQ(traffic().SirenYieldAmount(id), 0.0f);
}

TEST_P(TrafficInGameTest, ACarStopsBehindTheParkedAmbulanceAndHonks) {
  EnterAndFill(GetParam());
  ASSERT_GE(FramesUntil([this] { return CarOnALongStreet(25.0f) >= 0; }, 1500), 0);
  const int id = CarOnALongStreet(25.0f);
  PlacePlayerOnLaneOf(id, 25.0f);
  VehicleTrafficData& car = traffic().vehicleObjects[static_cast<size_t>(id)];
  bool honked = false;
  for (int frame = 0; frame < 250; ++frame) {
    Frames(1);
    honked = honked || car.hornAudio->Source().IsPlaying();
  }
  EXPECT_EQ(EntryOf(car).vehicleSpeed, 0.0f);
  EXPECT_TRUE(car.isOnRoad);
  const float gap = (car.vehicleObj->GetTransform().Position() - truck().Position()).Magnitude();
  EXPECT_GT(gap, 4.0f);
  EXPECT_LT(gap, 25.0f);
  EXPECT_TRUE(honked);
}

TEST_P(TrafficInGameTest, TheAmbulanceKnocksACarOffTheRailsAndItFleesAlongTheStreets) {
  EnterAndFill(GetParam());
  ASSERT_GE(FramesUntil([this] { return CarOnALongStreet(30.0f) >= 0; }, 1500), 0);
  const int id = CarOnALongStreet(30.0f);
  // Head on: the ambulance 30 m up the car's lane, turned to face it, doing 12 m/s.
  PlacePlayerOnLaneOf(id, 30.0f);
  truck().SetRotation(truck().Rotation() * Quaternion::Euler(0.0f, 180.0f, 0.0f));
  vehicles().GetActiveVehicle().SelfRigidbody->SetVelocity(truck().Forward() * 12.0f);
  VehicleTrafficData& car = traffic().vehicleObjects[static_cast<size_t>(id)];
  ASSERT_GE(FramesUntil([&] { return !car.isOnRoad; }, 200), 0);
  AICarHandler& handler = *car.carHandler;
  EXPECT_LT(handler.VehicleHealth, 1.0f);
  EXPECT_GE(FramesUntil([&] { return handler.PathData.hasPathGenerated; }, 300), 0);
}

TEST_P(TrafficInGameTest, ADamagedCarSmokesThenBurnsThenBlowsUpInParticles) {
  EnterAndFill(GetParam());
  AICarHandler& handler = *traffic().vehicleObjects[0].carHandler;
  auto particles = [](const Ref<GameObject>& effect) {
    const ParticleSystem* system = effect ? effect->GetComponent<ParticleSystem>() : nullptr;
    return system ? system->ParticleCount() : -1;
  };
  handler.DamageVehicle(40.0f);  // health 0.6
  Frames(50);
  EXPECT_GT(particles(handler.SmokeParticles), 0);
  EXPECT_EQ(particles(handler.FireParticles), -1);
  handler.DamageVehicle(70.0f);  // below nothing: burning
  Frames(50);
  EXPECT_GT(particles(handler.FireParticles), 0);
  handler.DamageVehicle(60.0f);  // past half below nothing: the blast
  EXPECT_GT(particles(handler.Explosion), 20);
  EXPECT_TRUE(handler.IsDestroyed);
}

INSTANTIATE_TEST_SUITE_P(Maps, TrafficInGameTest, ::testing::Values(0, 1));

}  // namespace
}  // namespace sv::test
