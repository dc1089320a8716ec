/*
 * Tests the town generator together with the parser and the scene builder that take its output.
 * Towns are generated from a seed and compared as text, which covers every field that is written.
 * Further tests look at the geometry of one town, then damage a good document in one place at a
 * time and expect the parser to name that place. The last two go through real files and check that
 * a failed load leaves the scene as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "world/CityBuilder.h"
#include "world/CityGenerator.h"
#include "world/CityLayout.h"
#include "world/WorldBuilder.h"

namespace sv {
namespace {

using nlohmann::json;

// All settings but the seed keep their defaults, so two texts differ only because of the seed.
std::string Generated(uint32_t seed) {
  CityGeneratorSettings s;
  s.Seed = seed;
  return CityLayoutToJson(GenerateCity(s));
}

TEST(CityGenerator, SameSeedSameFileOtherSeedOtherTown) {
  EXPECT_EQ(Generated(8), Generated(8));
  EXPECT_NE(Generated(8), Generated(9));
}

TEST(CityGenerator, OutputPassesTheCheckAndReadsBackUnchanged) {
  // The last seed is above 2147483647, the largest signed 32-bit value, so it survives only if it
  // is written and read as unsigned.
  for (uint32_t seed : {1u, 8u, 12345u, 4000000000u}) {
    const std::string text = Generated(seed);
    const CityLayoutLoad load = ParseCityLayout(text, "gen.json");
    ASSERT_TRUE(load.Ok()) << "seed " << seed << ": " << load.Error;
    // The text is compared with itself after a full round trip, so a field that is lost, rounded
    // or reordered on the way shows up.
    EXPECT_EQ(CityLayoutToJson(*load.Layout), text) << "seed " << seed;
  }
}

// The name, seed and origin are taken from each committed file, and a town generated from them
// must match that file byte for byte. A change to the generator's output thus needs the files to
// be written anew.
TEST(CityGenerator, CommittedLayoutsAreTheGeneratorsOutputAroundTheirSpawnPoints) {
  // Each map's spawn point, as content/maps.json places it.
  const std::pair<const char*, Vector2> maps[] = {{"Wrenfield", {0.0f, 0.0f}},
                                                  {"Harbourside", {120.0f, -40.0f}}};
  for (const auto& [name, spawn] : maps) {
    const auto file = DefaultContentDirectory() / "maps" / (std::string(name) + ".city.json");
    // Binary mode keeps line endings as they are on disk, which the byte comparison below depends
    // on.
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    std::stringstream text;
    text << in.rdbuf();
    const CityLayoutLoad load = ParseCityLayout(text.str(), file.string());
    ASSERT_TRUE(load.Ok()) << load.Error;
    EXPECT_EQ(load.Layout->Name, name);
    // Needed because the origin is fed back into the generator: a file made for the wrong origin
    // would otherwise still match its own regeneration.
    EXPECT_EQ(load.Layout->Origin, spawn) << name;
    CityGeneratorSettings s;
    s.Name = load.Layout->Name;
    s.Seed = load.Layout->Seed;
    s.Origin = load.Layout->Origin;
    EXPECT_EQ(CityLayoutToJson(GenerateCity(s)), text.str()) << name << ": regenerate with sirenvale-citygen";
  }
}

// The origin shifts roads, hospital bay and water by the same offset, while the size of the ground
// does not depend on it.
TEST(CityGenerator, TownMovesWithItsOriginAndTheGroundStays) {
  CityGeneratorSettings s;
  const CityLayout home = GenerateCity(s);
  s.Origin = {120.0f, -40.0f};
  const CityLayout moved = GenerateCity(s);
  // Stops the test here if the counts differ, since the loop uses one index for both lists.
  ASSERT_EQ(home.Roads.size(), moved.Roads.size());
  for (size_t i = 0; i < home.Roads.size(); ++i)
    EXPECT_EQ(moved.Roads[i].Center, home.Roads[i].Center + s.Origin);
  EXPECT_EQ(moved.Hospital.Bay.Min, home.Hospital.Bay.Min + s.Origin);
  EXPECT_EQ(moved.Water.Area.Max, home.Water.Area.Max + s.Origin);
  EXPECT_EQ(moved.GroundSize, home.GroundSize);
  // The shifted town must still pass the parser's checks on the layout.
  EXPECT_TRUE(ParseCityLayout(CityLayoutToJson(moved), "m.json").Ok());
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: 0 to 10 and 10
// to 20 fail at 10 < 10. Blocks may therefore lie right against a road.
bool Overlap(Vector2 aMin, Vector2 aMax, Vector2 bMin, Vector2 bMax) {
  return aMin.x < bMax.x && bMin.x < aMax.x && aMin.y < bMax.y && bMin.y < aMax.y;
}

TEST(CityGenerator, TownIsLaidOutAroundTheSpawnJunction) {
  const CityLayout city = GenerateCity({});
  EXPECT_FLOAT_EQ(city.GroundSize, 4496.0f);
  // The spawn point (0, 0) is a junction, and a road leads north from it.
  EXPECT_TRUE(std::any_of(city.Junctions.begin(), city.Junctions.end(),
                          [](const CityJunction& j) { return j.Center.x == 0.0f && j.Center.y == 0.0f; }));
  // A road along y starts at its centre minus half its length. One centred at y = 50 and 90 long
  // starts at 5, which is within the 6 m allowed for the junction.
  EXPECT_TRUE(std::any_of(city.Roads.begin(), city.Roads.end(), [](const CityRoad& r) {
    return !r.AlongX && r.Center.x == 0.0f && r.Center.y > 0.0f && r.Center.y - r.Length * 0.5f <= 6.0f;
  }));

  // Heights are cut to whole metres before they are counted, so 10.2 and 10.9 are one height and
  // tiny differences do not pass as variety.
  std::set<int> heights;
  int hospitals = 0;
  for (const CityBlock& block : city.Blocks) {
    // Blocks never cover a road.
    for (const CityRoad& r : city.Roads) {
      // The length runs along the road's own axis. A road 100 long and 12 wide reaches 50 by 6
      // from its centre if it runs along x, and 6 by 50 otherwise.
      const Vector2 half =
          r.AlongX ? Vector2{r.Length * 0.5f, r.Width * 0.5f} : Vector2{r.Width * 0.5f, r.Length * 0.5f};
      EXPECT_FALSE(Overlap(block.Area.Min, block.Area.Max, r.Center - half, r.Center + half));
    }
    if (block.BlockKind == CityBlock::Kind::Hospital) {
      ++hospitals;
      // For upright rectangles it is enough that two opposite corners lie inside the block. The
      // buildings below are tested in the same way.
      EXPECT_TRUE(block.Area.Contains(city.Hospital.Bay.Min) && block.Area.Contains(city.Hospital.Bay.Max));
      const Vector2 half{city.Hospital.Size.x * 0.5f, city.Hospital.Size.z * 0.5f};
      // The bay may touch the hospital building but must not run under it.
      EXPECT_FALSE(Overlap(city.Hospital.Bay.Min, city.Hospital.Bay.Max, city.Hospital.Center - half,
                           city.Hospital.Center + half));
    }
    for (size_t i = 0; i < block.Buildings.size(); ++i) {
      const CityBuilding& a = block.Buildings[i];
      const Vector2 ha{a.Size.x * 0.5f, a.Size.z * 0.5f};
      EXPECT_TRUE(block.Area.Contains(a.Center - ha) && block.Area.Contains(a.Center + ha));
      heights.insert(static_cast<int>(a.Size.y));
      // Starting at i + 1 compares each pair of buildings once and never a building with itself.
      for (size_t k = i + 1; k < block.Buildings.size(); ++k) {
        const CityBuilding& b = block.Buildings[k];
        const Vector2 hb{b.Size.x * 0.5f, b.Size.z * 0.5f};
        EXPECT_FALSE(Overlap(a.Center - ha, a.Center + ha, b.Center - hb, b.Center + hb));
      }
    }
  }
  EXPECT_EQ(hospitals, 1);
  EXPECT_GE(heights.size(), 5u) << "buildings of varied heights";
  // The river lies outside the town's blocks.
  for (const CityBlock& block : city.Blocks)
    EXPECT_FALSE(Overlap(block.Area.Min, block.Area.Max, city.Water.Area.Min, city.Water.Area.Max));
}

// The change works on the JSON document, not on a layout, so it can also remove a field or give it
// the wrong type.
struct BadCase {
  const char* name;
  std::function<void(json&)> change;
  const char* expected;
};

// Each expected text is the start of the message: file, path from the root $, then the fault. Some
// stop after the path and leave the wording open.
TEST(CityLayoutCheck, NamesThePlaceAndTheFault) {
  const json good = json::parse(Generated(8));
  const BadCase cases[] = {
      {"wrong version", [](json& d) { d["version"] = 2; }, "f.json: $.version: expected 1"},
      {"no roads", [](json& d) { d.erase("roads"); }, "f.json: $: missing \"roads\""},
      {"width as text", [](json& d) { d["roads"][3]["width"] = "12"; },
       "f.json: $.roads[3].width: expected a number"},
      {"odd axis", [](json& d) { d["roads"][0]["axis"] = "y"; },
       "f.json: $.roads[0].axis: expected \"x\" or \"z\""},
      {"negative width", [](json& d) { d["roads"][0]["width"] = -1; },
       "f.json: $.roads[0].width: must be between"},
      {"short pair", [](json& d) { d["lamps"][2] = json::array({1}); },
       "f.json: $.lamps[2]: expected an array of 2"},
      {"unknown block", [](json& d) { d["blocks"][0]["kind"] = "mall"; }, "f.json: $.blocks[0].kind:"},
      {"building outside",
       [](json& d) {
         // The JSON library turns this list of two numbers into an array, which is the form the
         // parser expects of a point.
         d["blocks"][0]["buildings"][0]["center"] = {900, 900};
       },
       "f.json: $.blocks[0].buildings[0].center: outside its block"},
      {"colour out of range", [](json& d) { d["blocks"][0]["buildings"][0]["color"][1] = 2; },
       "f.json: $.blocks[0].buildings[0].color[1]: must be between 0 and 1"},
      {"no hospital block",
       [](json& d) {
         // Every hospital block is renamed, so the count in the message is 0.
         for (json& b : d["blocks"])
           if (b["kind"] == "hospital") b["kind"] = "park";
       },
       "f.json: $.blocks: expected exactly one \"hospital\" block, found 0"},
      {"inverted bay", [](json& d) { std::swap(d["hospital"]["bay"]["min"], d["hospital"]["bay"]["max"]); },
       "f.json: $.hospital.bay: \"min\" must lie below \"max\""},
      {"bay off its block",
       [](json& d) {
         // Only one corner moves. The rectangle still has its minimum below its maximum, so the
         // parser gets as far as the check against the block.
         d["hospital"]["bay"]["min"] = {-20, 20};
       },
       "f.json: $.hospital.bay: outside the \"hospital\" block"},
      {"water under its bed", [](json& d) { d["water"]["level"] = -5; },
       "f.json: $.water.level: must lie above the bed"},
      {"hill taller than wide", [](json& d) { d["hills"][0]["height"] = 499; }, "f.json: $.hills[0].height:"},
      {"not an object", [](json& d) { d = json::array(); }, "f.json: $: expected an object"},
  };
  for (const BadCase& c : cases) {
    // Each case damages its own copy, so faults do not add up.
    json doc = good;
    c.change(doc);
    const CityLayoutLoad load = ParseCityLayout(doc.dump(), "f.json");
    EXPECT_FALSE(load.Layout.has_value()) << c.name;
    // rfind with position 0 looks only at the start of the string, so a result of 0 means the
    // error begins with the expected text.
    EXPECT_EQ(load.Error.rfind(c.expected, 0), 0u) << c.name << ": " << load.Error;
  }
  EXPECT_EQ(ParseCityLayout("{ \"version\": 1,", "f.json").Error, "f.json: $: not valid JSON");
}

// Gives each test its own folder, named after the run's seed and the test, so that tests running
// side by side do not share city.json. It is removed after the test, passed or failed.
class CityFileTest : public ::testing::Test {
 protected:
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("sv_city_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The temporary stream is closed before the path is returned, so callers can read the file at
  // once.
  std::filesystem::path Write(const std::string& text) {
    const auto file = dir / "city.json";
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
};

TEST_F(CityFileTest, BadFileLogsOneErrorAndBuildsNothing) {
  json doc = json::parse(Generated(8));
  doc["junctions"][1]["size"] = "wide";
  const auto file = Write(doc.dump());
  Scene scene;
  // Taken before the build, so the comparison shows that a refused file leaves no half-built town
  // behind.
  const size_t before = scene.ObjectCount();
  LogCapture log;
  EXPECT_FALSE(BuildCityFromFile(scene, file).has_value());
  EXPECT_EQ(scene.ObjectCount(), before);
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
  EXPECT_EQ(log.Count("city: " + file.string() + ": $.junctions[1].size: expected a number"), 1);
}

TEST_F(CityFileTest, MissingFileLogsOneErrorAndGoodFileBuilds) {
  Scene scene;
  LogCapture log;
  EXPECT_FALSE(BuildCityFromFile(scene, dir / "none.json").has_value());
  EXPECT_EQ(log.Count("cannot open the file"), 1);
  EXPECT_EQ(scene.ObjectCount(), 0u);

  // Drops the error from the missing file, so the empty log at the end speaks for the good file
  // alone.
  log.Clear();
  const auto built = BuildCityFromFile(scene, Write(Generated(8)));
  ASSERT_TRUE(built.has_value());
  EXPECT_NE(built->Root, nullptr);
  EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
}  // namespace sv
