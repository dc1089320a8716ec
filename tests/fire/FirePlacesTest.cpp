/*
 * Reads fire locations and tank refill points out of map places, from the shipped map files and
 * from a small set built by hand. The shipped maps are checked for what the fire jobs rely on: a
 * location for each call text, in the order of the calls, and several fires at each.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "fire/FireMissionTexts.h"
#include "fire/FirePlaces.h"
#include "maps/MapPlaces.h"
#include "maps/MapPlacesFile.h"

namespace sv::test {
namespace {

MapPlaces Shipped(const char* map) {
  MapPlacesLoad load =
      LoadMapPlacesFile(std::filesystem::path(SV_CONTENT_DIR) / "maps" / (std::string(map) + ".places.json"));
  // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
  // After a failed load the test goes on with empty places.
  EXPECT_TRUE(load.Ok()) << load.Error;
  return load.Places ? std::move(*load.Places) : MapPlaces();
}

TEST(FirePlacesTest, TheFirstMapHasTheElevenCalledFiresInTheCallsOrderEachWithFiresOfDifferentDifficulty) {
  const std::vector<FireLocationSpec> locations = FireLocationsFromPlaces(Shipped("Wrenfield"));
  ASSERT_GE(locations.size(), static_cast<size_t>(FireMissionTexts::PromptCount));
  for (int id = 0; id < FireMissionTexts::PromptCount; ++id) {
    const FireLocationSpec& location = locations[static_cast<size_t>(id)];
    SCOPED_TRACE(location.Name);
    // "fire/Raffles Road" is the one the call names: "... Vehicle fire reported on Raffles Road!".
    EXPECT_NE(FireMissionTexts::Prompt(id).find(location.Name.substr(5)), std::string_view::npos);
    ASSERT_GE(location.Fires.size(), 2u);
    // A set drops duplicates, so its size equals the number of fires only if no two share a
    // difficulty: 1, 2 and 2 would leave two entries for three fires.
    std::set<float> difficulties;
    for (const FirePoint& fire : location.Fires) {
      EXPECT_EQ(fire.Name.rfind(location.Name + "/", 0), 0u);
      EXPECT_GT(fire.Difficulty, 0.0f);
      EXPECT_GT(fire.Size, 0.5f);
      difficulties.insert(fire.Difficulty);
    }
    EXPECT_EQ(difficulties.size(), location.Fires.size());
  }
}

TEST(FirePlacesTest, TheSecondMapHasFireLocationsToo) {
  const std::vector<FireLocationSpec> locations = FireLocationsFromPlaces(Shipped("Harbourside"));
  ASSERT_GE(locations.size(), 3u);
  for (const FireLocationSpec& location : locations) EXPECT_GE(location.Fires.size(), 2u) << location.Name;
}

TEST(FirePlacesTest, TanksFillAtTheStationsAndHydrantsAndAMapWithoutFiresHasNoLocations) {
  MapPlaces places;
  auto add = [&](const char* name, Vector3 at) {
    MapPlace place;
    place.Name = name;
    place.Position = at;
    places.Add(place);
  };
  add("station/fire/0", {10, 0, 20});
  add("hydrant/0", {-5, 0, 3});
  add("hydrant/1", {7, 0, 8});
  add("station/ambulance/0", {0, 0, 0});
  // The ambulance station is left out, giving three points with the fire station first.
  // "station/fire/0" has "fire" in its name but is no fire location, as the empty list below
  // shows.
  const std::vector<Vector3> refills = FireRefillPoints(places);
  ASSERT_EQ(refills.size(), 3u);
  EXPECT_EQ(refills[0], Vector3(10, 0, 20));
  EXPECT_EQ(refills[2], Vector3(7, 0, 8));
  EXPECT_TRUE(FireLocationsFromPlaces(places).empty());
  EXPECT_FALSE(FireRefillPoints(Shipped("Wrenfield")).empty());
}

}  // namespace
}  // namespace sv::test
