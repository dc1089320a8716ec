// A job held against a map: a small town of two streets (one not joined to the spawn's), a scene, a
// house with its room, and a hospital. Each case spoils one thing of a job that plays there.

#include <gtest/gtest.h>

#include <string>

#include "maps/CityLayout.h"
#include "maps/MapPlaces.h"
#include "maps/RoadGraph.h"
#include "missions/AmbulanceMissionFile.h"
#include "missions/JobPlaces.h"

namespace sv::test {
namespace {

// Checks jobs written as JSON against hand-made maps, where the expected distances can be worked
// out from the coordinates. A job text is parsed first, and the resulting mission is then passed
// with places and either a road graph or a city layout to a checker that returns a list of
// problems. The tests compare the number of problems and their wording, and for the spoiled jobs
// also the path of the JSON field at fault. Town, Roads and the job text depend on each other, so
// moving a place or renaming one can change several expected results.
MapPlaces Town() {
  MapPlaces places;
  places.MapName = "Testville";
  auto add = [&](std::string name, Vector3 at, float facing = 0.0f, Vector3 size = {8, 4, 14}) {
    places.Add({std::move(name), at, facing, size, "", ""});
  };
  // The spawn and the accident site both lie on the line x = 0, which is the street that Roads()
  // draws from z = -50 to z = 700.
  add("spawn/0", {0, 0, 0});
  add("site/accident/0", {0, 0, 300});
  add("site/accident/0/patient/0", {5, 0, 300}, 0.0f, {2, 1, 2});
  // On the same street, so it can be driven to, but 600 - 300 = 300 m from the accident site and
  // thus too far to walk.
  add("site/far/0", {0, 0, 600});
  // Lies on the second street, which has no link to the spawn's.
  add("site/island/0", {900, 0, 900});
  // 200 m east of the street at x = 0; the expected message quotes that distance.
  add("site/field/0", {200, 0, 150});
  // A room 10 m square around (40, 300), so x runs from 35 to 45 and z from 295 to 305. The
  // patient at (42, 300) is inside; the accident patient at (5, 300) is not.
  add("interior/0", {40, -30, 300}, 90.0f, {10, 3, 10});
  add("interior/0/door", {8, 0, 310}, 90.0f, {1.6f, 2.4f, 1.6f});
  add("interior/0/patient", {42, -30, 300}, 90.0f, {2, 1, 2});
  add("hospital/0", {-20, 0, 100});
  // 6 m from the street, while the hospital itself stands 20 m from it.
  add("hospital/0/dropoff", {-6, 0, 100});
  return places;
}

RoadGraph Roads() {
  RoadGraph graph;
  graph.MapName = "Testville";
  // Nodes 0 and 1 are joined by the first edge, 2 and 3 by the second. With no edge between the
  // two pairs, a route from the spawn cannot reach the island.
  graph.Nodes = {{0, {0, 0, -50}}, {1, {0, 0, 700}}, {2, {900, 0, 850}}, {3, {900, 0, 950}}};
  graph.Edges.push_back({0, 0, 1, 1, 1, 3.5f, RoadSpeedClass::Street, "Main Street", {}, {}});
  graph.Edges.push_back({1, 2, 3, 1, 1, 3.5f, RoadSpeedClass::Street, "Island Lane", {}, {}});
  return graph;
}

// Drive to the scene, walk to the patient, go into the house and out again, to hospital.
const std::string kJob = R"({"version": 1, "description": "x", "missionComponents": [
  {"type": "MissionInfo", "missionType": "INDOORS", "componentReferences": [{"name": "P", "index": 1},
    {"name": "StretcherObstacles", "index": 3}]},
  {"type": "InjuredInfo", "Human": "interior/0/patient", "Tool": "MED_KIT"},
  {"type": "LoadMission", "missionObject": {"patients": [{"place": "interior/0/patient"}],
    "fires": [{"place": "interior/0/door", "offset": [2.5, 0, 0]}]}},
  {"type": "StretcherObstacles", "obstacles": [{"obstacle": "interior/0/door", "offset": [2.5, 0, 0], "size": 1}]},
  {"type": "AmbulanceDestination", "setDestination": "site/accident/0"},
  {"type": "FPSDesination", "setDestination": "site/accident/0/patient/0"},
  {"type": "EnterInterior", "entranceTrigger": "interior/0/door", "interior": "interior/0"},
  {"type": "PersonDestination", "setDestination": "interior/0/patient", "injuredInfoReference": "P"},
  {"type": "ExitInterior"},
  {"type": "HospitalDestination"}]})";

struct Case {
  const char* what;
  // Text to look for in the job; its first occurrence is replaced by `to`, so it has to be long
  // enough to hit the intended field.
  const char* from;
  const char* to;
  // Path of the field in the job, with components counted from 0: the drive is
  // missionComponents[4], the walk [5] and the indoor patient [7].
  const char* place;
  const char* problem;
};

TEST(JobPlaces, AJobIsHeldAgainstTheMapsPlacesAndStreets) {
  const MapPlaces town = Town();
  const RoadGraph roads = Roads();
  // The closing brace in the first three patterns keeps them off "site/accident/0/patient/0". In
  // the fourth and fifth the setDestination key does the selecting, as "interior/0/patient" also
  // stands under other keys. The sixth moves an obstacle of size 1 to 0.5 m from the patient, so
  // it reaches over them.
  const Case cases[] = {
      {"a place the map lacks", R"("site/accident/0"})", R"("site/accident/7"})",
       "missionComponents[4].setDestination", "no place \"site/accident/7\" on Testville"},
      {"a drive off the streets", R"("site/accident/0"})", R"("site/field/0"})",
       "missionComponents[4].setDestination", "\"site/field/0\" is 200 m from the nearest street"},
      {"streets the spawn does not reach", R"("site/accident/0"})", R"("site/island/0"})",
       "missionComponents[4].setDestination",
       "the streets from the spawn point do not reach \"site/island/0\""},
      {"a long walk", R"("setDestination": "site/accident/0/patient/0")", R"("setDestination": "site/far/0")",
       "missionComponents[5].setDestination",
       "\"site/far/0\" is more than 60 m on foot from \"site/accident/0\""},
      {"a patient indoors outside the room", R"("setDestination": "interior/0/patient")",
       R"("setDestination": "site/accident/0/patient/0")", "missionComponents[7].setDestination",
       "\"site/accident/0/patient/0\" is outside \"interior/0\""},
      {"an obstacle on the patient", R"("obstacle": "interior/0/door", "offset": [2.5, 0, 0])",
       R"("obstacle": "interior/0/patient", "offset": [0.5, 0, 0])",
       "missionComponents[3].obstacles[0].obstacle",
       "the obstacle covers a patient: the stretcher could not leave"},
  };
  ASSERT_TRUE(ParseAmbulanceMission(kJob, "job", "job").Ok())
      << ParseAmbulanceMission(kJob, "job", "job").Error;
  // The unspoiled job must give no problems; otherwise a problem found below could not be put down
  // to the replacement.
  EXPECT_TRUE(CheckJobOnMap(*ParseAmbulanceMission(kJob, "job", "job").Mission, town, roads).empty());
  for (const Case& c : cases) {
    std::string text = kJob;
    const size_t at = text.find(c.from);
    // Fails when the job text was edited and a pattern no longer occurs in it, before replace() is
    // called with npos.
    ASSERT_NE(at, std::string::npos) << c.what;
    text.replace(at, std::string(c.from).size(), c.to);
    const AmbulanceMissionLoad load = ParseAmbulanceMission(text, "job", "job");
    ASSERT_TRUE(load.Ok()) << c.what << ": " << load.Error;
    const std::vector<JobProblem> problems = CheckJobOnMap(*load.Mission, town, roads);
    // Exactly one: a single mistake must not bring follow-up problems with it. The assertion also
    // guards the problems[0] reads below.
    ASSERT_EQ(problems.size(), 1u) << c.what << (problems.empty() ? "" : ": " + problems[0].what);
    EXPECT_EQ(problems[0].place, c.place) << c.what;
    EXPECT_EQ(problems[0].what, c.problem) << c.what;
  }
}

TEST(JobPlaces, AMapWithoutAHospitalOnItsStreetsCannotTakeAPatientIn) {
  MapPlaces town = Town();
  MapPlaces without;
  without.MapName = town.MapName;
  // rfind with position 0 can match just at the start of the name, so this drops "hospital/0" and
  // "hospital/0/dropoff" and keeps the rest.
  for (const MapPlace& p : town.All())
    if (p.Name.rfind("hospital/", 0) != 0) without.Add(p);
  const std::vector<JobProblem> problems =
      CheckJobOnMap(*ParseAmbulanceMission(kJob, "job", "job").Mission, without, Roads());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].what, "no hospital drop-off of Testville is on the streets");
}

TEST(JobPlaces, ASpotIsPlacedInItsPlacesOwnFrame) {
  // Facing east (90 degrees): along is +x, across (to the right) is -z.
  const MapPlace place{"p", {10, 0, 20}, 90.0f, {1, 1, 1}, "", ""};
  // The spot is given as across, up, along: x = 10 + 3, y = 0 + 1, z = 20 - 2.
  const Vector3 at = PlaceSpotPosition(place, {2, 1, 3});
  EXPECT_NEAR(at.x, 13.0f, 1e-4f);
  EXPECT_NEAR(at.y, 1.0f, 1e-4f);
  EXPECT_NEAR(at.z, 18.0f, 1e-4f);
}

// A house 20 m square whose front wall stands at x = 10, the scene's place in the street before it.
struct FlameCase {
  float out;   // metres in front of the wall of the fire and its keep-out point (inside when negative)
  float size;  // the keep-out radius
  // Expected number of problems. The fire and the keep-out point are judged separately, so it runs
  // from 0 to 2.
  size_t refused;
};

TEST(JobPlaces, AFlameOrKeepOutPointNoPlayerCanComeNearIsRefused) {
  CityLayout town;
  CityBlock block;
  // Centred on the origin, so half of the 20 m width puts the walls at 10 m on each side.
  block.Buildings.push_back({{0.0f, 0.0f}, {20.0f, 6.0f, 20.0f}, {}, 0.0f, ""});
  town.Blocks.push_back(block);
  MapPlaces places;
  places.MapName = "Testville";
  places.Add({"site/fire/0", {16, 0, 0}, 0.0f, {8, 4, 14}, "", ""});
  for (FlameCase c : {FlameCase{2.0f, 1.6f, 0},   // on the pavement
                      FlameCase{0.0f, 1.6f, 0},   // at the front wall
                      FlameCase{-0.5f, 1.6f, 1},  // in the doorway: the stretcher meets it, the flames no one
                      FlameCase{-1.5f, 1.6f, 2},  // in the front room
                      FlameCase{-5.0f, 1.6f, 2}}) {  // 5 m inside
    SCOPED_TRACE(c.out);
    // The site stands at x = 16 and faces 0 degrees, so the first offset runs along world x.
    // Subtracting 6 measures from the wall: for out = -1.5 the offset is -7.5 and the point lies
    // at 16 - 7.5 = 8.5, which is 1.5 m inside.
    const std::string offset = std::to_string(c.out - 6.0f);
    // Left without its closing brace, which the text that follows it below supplies.
    const std::string spot = R"({"place": "site/fire/0", "offset": [)" + offset + ", 0, 0]";
    const std::string text = R"({"version": 1, "description": "x", "missionComponents": [
      {"type": "MissionInfo", "missionType": "FIRE_INJURED", "componentReferences": [{"name": "StretcherObstacles", "index": 2}]},
      {"type": "LoadMission", "missionObject": {"fires": [)" +
                             spot + R"(}]}},
      {"type": "StretcherObstacles", "obstacles": [{"obstacle": "site/fire/0", "offset": [)" +
                             offset + ", 0, 0], \"size\": " + std::to_string(c.size) +
                             R"(}]}, {"type": "HospitalDestination"}]})";
    const AmbulanceMissionLoad load = ParseAmbulanceMission(text, "fire.json", "fire");
    ASSERT_TRUE(load.Ok()) << load.Error;
    const std::vector<JobProblem> problems = CheckJobFlames(*load.Mission, places, town);
    // At -1.5 both are refused although 8.5 + 1.6 = 10.1 lies just past the wall, so barely
    // reaching outside is not enough for the keep-out point.
    EXPECT_EQ(problems.size(), c.refused);
    // Makes sure the refusals are about the building and not some other complaint that happens to
    // give the same count.
    for (const JobProblem& p : problems)
      EXPECT_NE(p.what.find("inside a building"), std::string::npos) << p.what;
  }
}

}  // namespace
}  // namespace sv::test
