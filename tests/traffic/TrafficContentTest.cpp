/*
 * Checks how traffic content gets from JSON into the runtime: the shipped folder through LoadInto,
 * and small texts built in code through the separate parsers. A parser returns an empty string on
 * success and otherwise a message that starts with the label it was given and names the faulty
 * entry. The tests also pin down that a failed load or parse leaves the earlier values in place.
 * No test here calls StartUp, so an empty map is enough for the runtime.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TrafficFixture.h"
#include "platform/core/Log.h"
#include "traffic/TrafficContentFile.h"

namespace sv::test {
namespace {

using TrafficContentTest = TrafficFixture;

TEST_F(TrafficContentTest, TheGamesTrafficContentLoads) {
  Make(MapTrafficData{});
  LogCapture log;
  ASSERT_TRUE(TrafficContentFile::LoadInto(*runtime, std::filesystem::path(SV_CONTENT_DIR) / "traffic"));
  EXPECT_TRUE(log.Entries().empty());
  // An ASSERT, because the next line reads element 0 and would run off an empty list.
  ASSERT_GE(runtime->vehicleTemplates.size(), 6u);
  EXPECT_TRUE(runtime->vehicleTemplates[0].IsPolice);
  for (const TrafficCarTemplate& car : runtime->vehicleTemplates) {
    EXPECT_EQ(car.Wheels.size(), 4u) << car.Name;
    EXPECT_FALSE(car.HornSound.empty()) << car.Name;
    EXPECT_FALSE(car.EngineSound.empty()) << car.Name;
    EXPECT_FALSE(car.Colours.empty()) << car.Name;
  }
  // Names and male flags are separate lists matched by index, so their lengths have to agree.
  EXPECT_EQ(runtime->driverForenames.size(), runtime->driverIsMaleForename.size());
  EXPECT_GT(runtime->driverSurnames.size(), 10u);
  // The game switches the rules beyond the basic ones on.
  EXPECT_TRUE(runtime->settings.yieldToSirens);
  EXPECT_TRUE(runtime->settings.hideSpawnsFromCamera);
  EXPECT_EQ(runtime->settings.trafficActionWhenHit, ActionWhenHit::FleeFromPlayer);
  // The fixture set this mask to "Player", so the check also shows that the loaded file replaced
  // it.
  EXPECT_EQ(runtime->settings.playerLayer, Layers::GetMask({"Bike", "Trailer"}));  // the player's vehicles and trailers
  EXPECT_FALSE(runtime->smokeParticlesTemplate.empty());
}

TEST(TrafficContentFileTest, FaultsAreNamedAndLeaveTheDefaults) {
  std::vector<TrafficCarTemplate> cars = TestCars(2);
  const std::string wheel = R"({"position": [0.8, 0.3, 1.4], "radius": 0.3, "front": true})";
  const std::string wheels = "[" + wheel + "," + wheel + "," + wheel + "," + wheel + "]";
  // `extra` is spliced in just before the closing brace, so it has to bring its own leading comma.
  // In the mass case this puts a second "mass" of -3 after the 1200, and the error must still name
  // that field.
  auto car = [&](const std::string& extra) {
    return R"({"name": "A", "size": [1.8, 1.4, 4.4], "mass": 1200, "colours": [[1, 0, 0]], "wheels": )" + wheels +
           R"(, "hornSound": "H", "engineSound": "E")" + extra + "}";
  };
  EXPECT_EQ(TrafficContentFile::ParseCars(
                R"({"version": 1, "cars": [)" + car(R"(, "police": true)") + "," + car("") + "]}", "cars", cars),
            "");
  EXPECT_EQ(cars[0].Name, "A");
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {R"({"version": 1, "cars": [)" + car("") + "," + car("") + "]}", "cars: cars[0]: the first car must be the police car"},
      {R"({"version": 1, "cars": [)" + car(R"(, "police": true)") + "," + car(R"(, "police": true)") + "]}",
       "cars: cars[1].police: only the first car may be a police car"},
      {R"({"version": 1, "cars": [)" + car(R"(, "police": true, "mass": -3)") + "," + car("") + "]}", "cars: cars[0].mass"},
  };
  for (const auto& c : cases) {
    // A fresh list for each case: a parse that wrote to it before failing would turn "Police" into
    // "A".
    std::vector<TrafficCarTemplate> kept = TestCars(2);
    EXPECT_NE(TrafficContentFile::ParseCars(c.text, "cars", kept).find(c.error), std::string::npos) << c.error;
    EXPECT_EQ(kept[0].Name, "Police");
  }
  TrafficRuntimeSettings s;
  TrafficEffects e;
  EXPECT_NE(TrafficContentFile::ParseSettings(R"({"version": 1, "playerLayer": ["Nope"]})", "t", s, e).find(
                "t: playerLayer[0]: no layer is called \"Nope\""),
            std::string::npos);
  EXPECT_NE(TrafficContentFile::ParseSettings(R"({"version": 1, "trafficActionWhenFar": "Vanish"})", "t", s, e).find(
                "unknown value \"Vanish\""),
            std::string::npos);
  // Still the value it had before the rejected "Vanish".
  EXPECT_EQ(s.trafficActionWhenFar, ActionWhenFar::RecycleInactive);
  DriverNames names;
  EXPECT_NE(TrafficContentFile::ParseDrivers(R"({"version": 1, "forenames": [], "surnames": ["X"]})", "d", names), "");
}

TEST_F(TrafficContentTest, AMissingFolderIsLoggedPerFileAndChangesNothing) {
  Make(MapTrafficData{});
  LogCapture log;
  EXPECT_FALSE(TrafficContentFile::LoadInto(*runtime, std::filesystem::temp_directory_path() / "sv-no-traffic-here"));
  // One entry for each of the three content files, so a missing file does not end the load early.
  EXPECT_EQ(log.Count("the file cannot be read"), 3);
  // The three templates are the ones Make put in, and 50 is the pool size that holds when no tune
  // function is passed.
  EXPECT_EQ(runtime->vehicleTemplates.size(), 3u);
  EXPECT_EQ(runtime->settings.maxVehiclePoolSize, 50);
}

}  // namespace
}  // namespace sv::test
