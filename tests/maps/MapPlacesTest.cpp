/*
 * Checks the lookup of named places, the direction they face, and their trip through JSON. Names
 * are paths joined by slashes, and the lookup tests pin down how exact names, direct children and
 * whole branches differ. The file tests write the tiny map's places, parse them and write them
 * again, then feed in broken texts and compare the exact error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TinyMap.h"
#include "maps/MapPlacesFile.h"

namespace sv {
namespace {

// Keeps the order of the list, so the comparisons below check order as well as content. The
// pointers must still be valid here; the names are copied out.
std::vector<std::string> Names(const std::vector<const MapPlace*>& places) {
  std::vector<std::string> out;
  for (const MapPlace* p : places) out.push_back(p->Name);
  return out;
}

TEST(MapPlaces, FindListAndChildrenByName) {
  const MapPlaces places = test::TinyPlaces();
  ASSERT_NE(places.Find("hospital/0/dropoff"), nullptr);
  EXPECT_FLOAT_EQ(places.Find("hospital/0/dropoff")->Position.x, 16.0f);
  // A name must match in full: the start of a longer name finds nothing, and neither does a group
  // such as "hospital" that has no place of its own.
  EXPECT_EQ(places.Find("hospital/0/drop"), nullptr);
  EXPECT_EQ(places.Find("hospital"), nullptr);
  // Children are one segment down and keep their order: the fire locations without their fires.
  EXPECT_EQ(Names(places.Children("fire")),
            (std::vector<std::string>{"fire/Raffles Road", "fire/Kesslington Lane", "fire/West End"}));
  EXPECT_EQ(Names(places.Children("fire/Kesslington Lane")),
            (std::vector<std::string>{"fire/Kesslington Lane/0", "fire/Kesslington Lane/1"}));
  // With the trailing slash the street's own place is left out, leaving its two fires. Without
  // one, as in the next check, the named place heads the list.
  EXPECT_EQ(Names(places.List("fire/Kesslington Lane/")).size(), 2u);
  EXPECT_EQ(Names(places.List("interior/0")),
            (std::vector<std::string>{"interior/0", "interior/0/door", "interior/0/entrance"}));
  EXPECT_TRUE(places.Children("nothing").empty());
  MapPlaces copy = places;
  // A name already taken is refused and the count stays as it was.
  EXPECT_FALSE(copy.Add({"spawn/0", {}, 0.0f, {1, 1, 1}, "", ""}));
  EXPECT_EQ(copy.Count(), places.Count());
}

TEST(MapPlaces, FacingPointsAlongTheGround) {
  // Degrees turn clockwise seen from above, starting at +z: 90 faces +x and 180 faces -z.
  for (auto [facing, x, z] : {std::tuple{0.0f, 0.0f, 1.0f}, {90.0f, 1.0f, 0.0f}, {180.0f, 0.0f, -1.0f}, {270.0f, -1.0f, 0.0f}}) {
    MapPlace p;
    p.Facing = facing;
    EXPECT_NEAR(p.Forward().x, x, 1e-5f) << facing;
    EXPECT_NEAR(p.Forward().z, z, 1e-5f) << facing;
  }
}

TEST(MapPlacesFile, PlacesSurviveTheFile) {
  const MapPlaces places = test::TinyPlaces();
  const std::string text = MapPlacesToJson(places);
  const MapPlacesLoad load = ParseMapPlaces(text, "p.json");
  ASSERT_TRUE(load.Ok()) << load.Error;
  EXPECT_EQ(load.Places->Count(), places.Count());
  EXPECT_EQ(load.Places->Find("site/indoors/0")->Link, "interior/0");
  EXPECT_EQ(load.Places->Find("fire/Raffles Road/0")->Street, "Raffles Road");
  // Writing the parsed places again must give the same text, which covers the written fields not
  // compared one by one above.
  EXPECT_EQ(MapPlacesToJson(*load.Places), text);
}

TEST(MapPlacesFile, BrokenFilesNameThePlace) {
  // Leaves the places array open; each case adds its entries and closes both the array and the
  // object.
  const std::string head = R"({"version": 1, "map": "T", "places": [)";
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {head + R"({"name": "a/0", "position": [0, 0, 0]}, {"name": "a/0", "position": [1, 0, 0]}]})",
       "f: places[1].name: the name \"a/0\" is used twice"},
      {head + R"({"name": "a//0", "position": [0, 0, 0]}]})", "f: places[0].name: expected segments joined by \"/\""},
      {head + R"({"name": "/a", "position": [0, 0, 0]}]})", "f: places[0].name: expected segments joined by \"/\""},
      {head + R"({"name": "a", "position": [0, 0, 0], "link": "b"}]})", "f: places[0].link: no place is named \"b\""},
      {head + R"({"name": "a", "position": [0, 0]}]})", "f: places[0].position: must hold 3 items"},
      {head + R"({"name": "a", "position": [0, 0, 0], "facing": 400}]})", "f: places[0].facing: must be between 0 and 360"},
      {head + R"({"name": "a", "position": [0, 0, 0], "size": [0, 1, 1]}]})", "f: places[0].size[0]: must be between 0.01 and 1000"},
      {head + R"({"name": "a", "position": [0, 0, 0], "colour": 1}]})", "f: places[0]: unknown field \"colour\""},
  };
  // The second argument is the name that starts each message, hence the "f:" in the expected
  // texts.
  for (const auto& c : cases) EXPECT_EQ(ParseMapPlaces(c.text, "f").Error, c.error);
}

}  // namespace
}  // namespace sv
