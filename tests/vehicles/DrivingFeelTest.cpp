// How each shipped vehicle pulls away on a flat road at full throttle, in simulated time: the ambulance
// like a loaded van, the fire engines slower still, every one up to its own speed limit.

#include <cstdio>
#include <map>

#include "VehicleGameFixture.h"

namespace sv::test {
namespace {

constexpr float kMph = 0.44704f;  // m/s per mile an hour

struct PullAway {
  float to40 = -1.0f;  ///< seconds to 40 mph, -1 when never reached
  float to60 = -1.0f;  ///< seconds to 60 mph
  float top = 0.0f;    ///< m/s after a minute
};

class DrivingFeel : public VehicleGame {
 protected:
  PullAway Measure(int id) {
    vehicles->OnVehicleChanged(id, false);
    EnterDriving();
    PullAway out;
    Drive(1.0f);
    float t = 0.0f;
    for (int step = 0; step < static_cast<int>(60.0f / kStep); ++step) {
      Frames(1);
      t += kStep;
      if (out.to40 < 0.0f && Speed() >= 40.0f * kMph) out.to40 = t;
      if (out.to60 < 0.0f && Speed() >= 60.0f * kMph) out.to60 = t;
    }
    out.top = Speed();
    Drive(0.0f);
    vehicles->CleanupLevelVehicles();
    return out;
  }
};

TEST_F(DrivingFeel, EachVehiclePullsAwayAsItsKindDoes) {
  const VehicleRosterLoad roster = LoadVehicleRosterFile(SV_CONTENT_DIR "/vehicles.json");
  ASSERT_TRUE(roster.Ok()) << roster.Error;
  Start(roster.Vehicles);
  std::map<std::string, PullAway> measured;
  for (int id = 0; id < static_cast<int>(roster.Vehicles.size()); ++id) {
    const VehicleRosterEntry& e = roster.Vehicles[static_cast<size_t>(id)];
    const PullAway p = Measure(id);
    measured[e.Name] = p;
    std::printf("%-22s 0-40 mph %5.1f s   0-60 mph %5.1f s   top %4.1f m/s (%3.0f mph), limit %4.1f m/s\n",
                e.Name.c_str(), p.to40, p.to60, p.top, p.top / kMph, e.Tuning.ForwardSpeedLimit);
    EXPECT_GT(p.top, e.Tuning.ForwardSpeedLimit - 1.0f) << e.Name << " keeps its top speed";
    EXPECT_LT(p.top, e.Tuning.ForwardSpeedLimit + 0.5f) << e.Name;
  }
  const PullAway& ambulance = measured.at("City Ambulance");
  EXPECT_GE(ambulance.to60, 10.0f) << "no sports car";
  EXPECT_LE(ambulance.to60, 12.0f);
  for (const VehicleRosterEntry& e : roster.Vehicles) {
    if (!e.IsFireEngine) continue;
    EXPECT_GT(measured.at(e.Name).to40, ambulance.to40 * 1.3f) << e.Name << " is slower than the ambulance";
  }
  EXPECT_LT(measured.at("Rapid Response Car").to60, ambulance.to60) << "the car is the quick one";
}

}  // namespace
}  // namespace sv::test
