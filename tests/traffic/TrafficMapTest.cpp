#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "TrafficFixture.h"
#include "traffic/LaneNetworkFile.h"

namespace sv::test {
namespace {

/// The game's own lane networks, driven with the game's pool of 50 around the map's spawn point.
class TrafficMapTest : public TrafficFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(TrafficMapTest, FiftyCarsKeepMovingWithoutTouchingForThreeMinutes) {
  const LaneNetworkLoad load =
      LaneNetworkFile::Load(std::filesystem::path(SV_CONTENT_DIR) / "traffic" / (std::string(GetParam()) + ".lanes.json"));
  ASSERT_TRUE(load.Network) << load.Error;
  Make(load.Network->Map, [](TrafficRuntimeSettings& s) { s.maxVehiclePoolSize = 50; });
  StartUp();
  ASSERT_GE(runtime->vehicleObjectsCount, 40);
  std::vector<int> stoppedFrames(static_cast<size_t>(runtime->vehicleObjectsCount), 0);
  int longestStop = 0, moved = 0;
  for (int frame = 0; frame < 60 * 180; ++frame) {
    Frames(1);
    if (frame % 10 == 0) {
      ASSERT_EQ(runtime->CheckOccupancyInvariants(), "") << "frame " << frame;
      std::string where;
      ASSERT_GT(SmallestGap(*runtime, &where), 5.0f) << "frame " << frame << " " << where;
    }
    for (int id = 0; id < runtime->vehicleObjectsCount; ++id) {
      const VehicleTrafficData& car = runtime->vehicleObjects[static_cast<size_t>(id)];
      int& stopped = stoppedFrames[static_cast<size_t>(id)];
      stopped = EntryOf(car).vehicleSpeed > 0.0f ? 0 : stopped + 1;
      longestStop = std::max(longestStop, stopped);
      moved += EntryOf(car).vehicleSpeed > 0.0f;
    }
  }
  // Waiting at a junction or in a queue is fine; a minute without moving is not.
  EXPECT_LT(longestStop, 60 * 60);
  EXPECT_GT(moved, runtime->vehicleObjectsCount * 60 * 180 / 2);
}

INSTANTIATE_TEST_SUITE_P(Maps, TrafficMapTest, ::testing::Values("Wrenfield", "Harbourside"));

}  // namespace
}  // namespace sv::test
