// The vehicle roster as content: the shipped file, and one clear error for each kind of bad file.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "vehicles/VehicleRoster.h"

namespace sv {
namespace {

// Loads vehicle rosters from JSON and checks both outcomes: a filled list, or an empty one with an
// error naming the place. The shipped file is tested for rules the game's content must keep, while
// inline texts under the made-up name test.json cover field mapping and refusals. A result is
// asked for Ok before its vehicles are indexed, because a refused roster holds none. The final
// test takes the path where the file itself cannot be read and looks for the message in the log.
TEST(VehicleRoster, ShippedRosterHasTheAmbulanceFirstTrailersAndAFireEngine) {
  const VehicleRosterLoad load = LoadVehicleRosterFile(SV_CONTENT_DIR "/vehicles.json");
  ASSERT_TRUE(load.Ok()) << load.Error;
  ASSERT_GE(load.Vehicles.size(), 2u);
  // The same upper limit that the parser enforces, as the nine-vehicle text further down shows.
  EXPECT_LE(load.Vehicles.size(), 8u);
  const VehicleRosterEntry& first = load.Vehicles[0];
  EXPECT_FALSE(first.IsFireEngine);
  // No miles, hours or jobs may be needed for the first vehicle, so a new player has something to
  // drive.
  EXPECT_EQ(first.MilesNeeded + first.HoursNeeded + static_cast<float>(first.JobsNeeded), 0.0f);
  EXPECT_TRUE(first.HasStinger);
  const auto trailers = std::count_if(load.Vehicles.begin(), load.Vehicles.end(),
                                      [](const VehicleRosterEntry& e) { return e.Trailer.has_value(); });
  EXPECT_GE(trailers, 2);
  EXPECT_TRUE(std::any_of(load.Vehicles.begin(), load.Vehicles.end(),
                          [](const VehicleRosterEntry& e) { return e.IsFireEngine; }));
  for (const VehicleRosterEntry& e : load.Vehicles) {
    EXPECT_GT(e.Tuning.ForwardSpeedLimit, 0.0f) << e.Name;
    EXPECT_GT(e.Tuning.MaxDriveForce, 0.0f) << e.Name;
    EXPECT_GT(e.Tuning.Mass, 0.0f) << e.Name;
  }
}

TEST(VehicleRoster, ReadsEveryField) {
  // The first entry gives little more than a name, and so shows the defaults. The second fills in
  // the optional parts, with values chosen to differ from one another where they could be mixed
  // up.
  const VehicleRosterLoad load = ParseVehicleRoster(R"({"version": 1, "vehicles": [
      {"name": "A", "tuning": {"mass": 2000}},
      {"name": "B", "unlock": {"miles": 5, "jobs": 3, "hours": 1.5}, "waterCapacity": 0.5, "fireEngine": true,
       "sirens": ["Wail"], "tuning": {"mass": 9000, "maxDriveForce": 30000, "forwardSpeedLimit": 24,
       "reverseSpeedLimit": 5}, "body": {"size": [2.5, 3, 8], "halfTrack": 1.1, "halfBase": 2.5,
       "wheelRadius": 0.55}, "trailer": {"mass": 700, "size": [2, 1, 3], "halfTrack": 0.7, "axleZ": -0.4,
       "hitch": [0.6, 0.4], "tearForce": 650000, "afterTear": {"speedLimit": 0.25},
       "loader": {"rate": 0.5, "parts": [{"down": [-90, 180, 180], "stroke": [10.5, 0, 0]},
                                         {"down": [-90, 0, 0], "stroke": [45, 0, 0]}]}}}]})",
                                                    "test.json");
  ASSERT_TRUE(load.Ok()) << load.Error;
  const VehicleRosterEntry& b = load.Vehicles[1];
  EXPECT_EQ(b.Name, "B");
  EXPECT_FLOAT_EQ(b.MilesNeeded, 5.0f);
  EXPECT_EQ(b.JobsNeeded, 3);
  EXPECT_FLOAT_EQ(b.HoursNeeded, 1.5f);
  EXPECT_FLOAT_EQ(b.WaterCapacity, 0.5f);
  EXPECT_TRUE(b.IsFireEngine);
  // Its siren list names Wail alone, so the stinger must be off. Listing sirens replaces the set
  // and does not add to it.
  EXPECT_FALSE(b.HasStinger);
  EXPECT_TRUE(b.HasWail);
  EXPECT_FLOAT_EQ(b.Tuning.ForwardSpeedLimit, 24.0f);
  EXPECT_FLOAT_EQ(b.Tuning.ReverseSpeedLimit, 5.0f);
  EXPECT_FLOAT_EQ(b.BodySize.z, 8.0f);
  EXPECT_FLOAT_EQ(b.WheelRadius, 0.55f);
  ASSERT_TRUE(b.Trailer.has_value());
  EXPECT_FLOAT_EQ(b.Trailer->AxleZ, -0.4f);
  // The hitch pair [0.6, 0.4] is split into separate fields, and the second number is the distance
  // to the back.
  EXPECT_FLOAT_EQ(b.Trailer->Tuning.HitchBack, 0.4f);
  EXPECT_FLOAT_EQ(b.Trailer->Tuning.TearForce, 650000.0f);
  // Comes from speedLimit inside afterTear. It is a share of the limit, not a speed: 0.25 leaves a
  // quarter.
  EXPECT_FLOAT_EQ(b.Trailer->Tuning.TornSpeedLimitShare, 0.25f);
  EXPECT_FLOAT_EQ(b.Trailer->Tuning.LoaderRate, 0.5f);
  ASSERT_EQ(b.Trailer->Tuning.LoaderParts.size(), 2u);
  // Checks the second part, so a parser that repeated the first one or changed the order would be
  // caught.
  EXPECT_EQ(b.Trailer->Tuning.LoaderParts[1].Stroke, Vector3(45.0f, 0.0f, 0.0f));
  EXPECT_FALSE(load.Vehicles[0].Trailer.has_value());
  // Left out in the first entry, so this is the default, distinct from the 0.5 given to the
  // second.
  EXPECT_FLOAT_EQ(load.Vehicles[0].WaterCapacity, 1.0f);
}

TEST(VehicleRoster, BadFilesAreRefusedWholeWithThePlace) {
  const struct {
    const char* text;
    // The start of the expected message: file, then place, then reason. The siren case ends at
    // "must be", which leaves the list of permitted names free to change.
    const char* error;
  } cases[] = {
      {"{", "test.json: byte 2: not valid JSON"},
      {R"({"version": 2, "vehicles": []})", "test.json: version: must be 1"},
      {R"({"version": 1, "vehicles": []})", "test.json: vehicles: must hold 1 to 8 vehicles"},
      {R"({"version": 1, "vehicles": [{"tuning": {}}]})", "test.json: vehicles[0]: missing \"name\""},
      {R"({"version": 1, "vehicles": [{"name": "", "tuning": {}}]})",
       "test.json: vehicles[0].name: must be a non-empty text"},
      {R"({"version": 1, "vehicles": [{"name": "A"}]})", "test.json: vehicles[0]: missing \"tuning\""},
      {R"({"version": 1, "vehicles": [{"name": "A", "unlock": {"miles": 2}, "tuning": {}}]})",
       "test.json: vehicles[0].unlock: the first vehicle is always usable"},
      {R"({"version": 1, "vehicles": [{"name": "A", "tuning": {}}, {"name": "A", "tuning": {}}]})",
       "test.json: vehicles[1].name: used by another vehicle"},
      {R"({"version": 1, "vehicles": [{"name": "A", "tuning": {"mass": -5}}]})",
       "test.json: vehicles[0].tuning.mass: must be above 0"},
      {R"({"version": 1, "vehicles": [{"name": "A", "tuning": {}, "colour": 1}]})",
       "test.json: vehicles[0]: unknown field \"colour\""},
      {R"({"version": 1, "vehicles": [{"name": "A", "tuning": {}, "sirens": ["Horn"]}]})",
       "test.json: vehicles[0].sirens[0]: must be"},
      {R"({"version": 1, "vehicles": [{"name": "A", "tuning": {}}, {"name": "B", "tuning": {},
          "unlock": {"jobs": 1.5}}]})",
       "test.json: vehicles[1].unlock.jobs: expected a whole number"},
      {R"({"version": 1, "vehicles": [{"name": "A", "tuning": {}, "body": {"size": [1, 0, 2]}}]})",
       "test.json: vehicles[0].body.size: sizes must be numbers above 0"},
  };
  // Where a text breaks two rules, the expected error also fixes the order of checks: version 2
  // with an empty list must report the version. The lone brace is reported at byte 2, just past
  // its single character.
  for (const auto& c : cases) {
    const VehicleRosterLoad load = ParseVehicleRoster(c.text, "test.json");
    EXPECT_FALSE(load.Ok()) << c.text;
    // One bad entry refuses the whole roster. In the duplicate-name case the valid first vehicle
    // must not be left in the list either.
    EXPECT_TRUE(load.Vehicles.empty()) << c.text;
    // Searching backward from position 0 can match at the very start alone, so this is a prefix
    // test.
    EXPECT_EQ(load.Error.rfind(c.error, 0), 0u) << load.Error;
  }
  // Builds entries named V0 to V8. The names differ and the tuning is present, so the count is the
  // one rule broken.
  const std::string nine = [] {
    std::string s = R"({"version": 1, "vehicles": [)";
    for (int i = 0; i < 9; ++i)
      s += std::string(i ? "," : "") + R"({"name": "V)" + std::to_string(i) + R"(", "tuning": {}})";
    return s + "]}";
  }();
  EXPECT_EQ(ParseVehicleRoster(nine, "test.json").Error, "test.json: vehicles: must hold 1 to 8 vehicles");
}

TEST(VehicleRoster, MissingFileIsOneErrorLine) {
  // Has to exist before the load, or the line would be written with nothing capturing it.
  LogCapture log;
  const VehicleRosterLoad load = LoadVehicleRosterFile("/nonexistent/vehicles.json");
  EXPECT_FALSE(load.Ok());
  EXPECT_EQ(log.Count("vehicles: /nonexistent/vehicles.json: the file cannot be read"), 1);
}

}  // namespace
}  // namespace sv
