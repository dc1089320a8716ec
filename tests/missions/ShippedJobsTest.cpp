// The jobs the game ships: every file of both maps passes its check, and every kind of emergency has
// jobs on each map.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "missions/AmbulanceMission.h"
#include "missions/MapJobsFile.h"
#include "missions/MissionInfo.h"
#include "missions/MissionNames.h"

namespace sv::test {
namespace {

struct MapCase {
  const char* map;
  int perKind;
};

TEST(ShippedJobs, EveryJobOfBothMapsLoadsAndEveryKindHasItsShare) {
  for (MapCase c : {MapCase{"Wrenfield", 4}, MapCase{"Harbourside", 2}}) {
    const MapJobsLoad load = LoadMapJobs(std::filesystem::path(SV_CONTENT_DIR) / "jobs" / c.map);
    for (const std::string& error : load.Errors) ADD_FAILURE() << error;
    EXPECT_EQ(load.MapName, c.map);
    std::map<MissionType, int> kinds;
    for (const MapJobSet& set : load.Sets) {
      for (const auto& job : set.Jobs) {
        AmbulanceMission copy(*job);
        ASSERT_NE(dynamic_cast<const MissionInfo*>(copy[0]), nullptr);
        ++kinds[static_cast<const MissionInfo&>(*copy[0]).missionType];
      }
    }
    for (int k = 0; k < MissionTypeCount; ++k) {
      const auto type = static_cast<MissionType>(k);
      EXPECT_GE(kinds[type], c.perKind) << c.map << " " << MissionTypeName(type);
    }
  }
}

}  // namespace
}  // namespace sv::test
