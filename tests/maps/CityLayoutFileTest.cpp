/*
 * Holds the JSON form of a city layout to two promises: a sound layout comes back unchanged, and a
 * faulty one is refused with a message that gives the file, the place and the fault. Faults in
 * values are set on the small test layout before it is written, while faults in the form of the
 * file are put into the finished text. Both go through the same parser. The last test takes the
 * path from disk, where the error must also reach the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "TinyMap.h"
#include "maps/CityLayoutFile.h"
#include "platform/core/Log.h"

namespace sv {
namespace {

using test::TinyLayout;

// A few fields are checked one by one; writing the parsed layout again and comparing the texts
// then covers everything else the file holds.
TEST(CityLayoutFile, ALayoutSurvivesTheFileUnchanged) {
  const std::string text = CityLayoutToJson(TinyLayout());
  const CityLayoutLoad load = ParseCityLayout(text, "t.city.json");
  ASSERT_TRUE(load.Ok()) << load.Error;
  const CityLayout& l = *load.Layout;
  EXPECT_EQ(l.Name, "Tiny");
  ASSERT_EQ(l.Roads.size(), 3u);
  EXPECT_EQ(l.Roads[0].Name, "Raffles Road");
  EXPECT_TRUE(l.Roads[0].AlongX);
  ASSERT_EQ(l.Blocks[1].Buildings.size(), 2u);
  EXPECT_FLOAT_EQ(l.Blocks[1].Buildings[0].Roof, 3.0f);
  EXPECT_EQ(l.Blocks[1].District, CityDistrict::Residential);
  EXPECT_EQ(l.Hospitals[0].Name, "Tiny General");
  ASSERT_EQ(l.Interiors.size(), 1u);
  EXPECT_FLOAT_EQ(l.Interiors[0].RoomCenter.y, -30.0f);
  EXPECT_EQ(CityLayoutToJson(l), text);
  // One record a line, so a change to one building is a one-line diff.
  EXPECT_NE(text.find("\n  {\"min\":[5.0,-105.0],\"max\":[105.0,-5.0],\"kind\":\"buildings\""), std::string::npos);
}

// One fault: a change made to a fresh layout and the complete message the parser must answer with.
struct BadCase {
  const char* name;
  std::function<void(CityLayout&)> change;
  const char* expected;
};

// The writer puts a faulty layout into the file without complaint, so the refusal comes from the
// parser.
TEST(CityLayoutFile, EachFaultNamesItsPlace) {
  const BadCase cases[] = {
      {"building outside", [](CityLayout& l) { l.Blocks[1].Buildings[0].Center = {300.0f, 300.0f}; },
       "f: blocks[1].buildings[0]: outside its block"},
      {"no hospital", [](CityLayout& l) { l.Hospitals.clear(); }, "f: hospitals: must hold 1 to 100 items"},
      {"bay off its block", [](CityLayout& l) { l.Hospitals[0].Bay = {{-60.0f, -60.0f}, {-40.0f, -40.0f}}; },
       "f: hospitals[0].bay: outside a \"hospital\" block"},
      {"apron off its block", [](CityLayout& l) { l.Stations[0].Apron = {{200.0f, 200.0f}, {210.0f, 210.0f}}; },
       "f: stations[0].apron: outside a \"station\" block"},
      {"inverted rect", [](CityLayout& l) { std::swap(l.Waters[0].Area.Min, l.Waters[0].Area.Max); },
       "f: water[0]: \"min\" must lie below \"max\""},
      {"water under its bed", [](CityLayout& l) { l.Waters[0].Level = -5.0f; }, "f: water[0].level: must lie above the bed"},
      {"steep hill", [](CityLayout& l) { l.Hills[0].Height = 40.0f; }, "f: hills[0].height: steeper than a gradient of 0.14"},
      {"road off the map", [](CityLayout& l) { l.Roads[0].Center.x = -400.0f; }, "f: roads[0]: runs off the map"},
      {"room above ground", [](CityLayout& l) { l.Interiors[0].RoomCenter.y = 5.0f; },
       "f: interiors[0].room.center: must lie under the ground"},
      {"tree off the map", [](CityLayout& l) { l.Trees[0] = {900.0f, 0.0f}; }, "f: trees[0][0]: must be between -501 and 501"},
  };
  for (const BadCase& c : cases) {
    // A new layout for each case keeps one fault from hiding or adding to the next.
    CityLayout layout = TinyLayout();
    c.change(layout);
    const CityLayoutLoad load = ParseCityLayout(CityLayoutToJson(layout), "f");
    EXPECT_FALSE(load.Layout.has_value()) << c.name;
    // Compared whole, so a case fails if the parser reports another fault first or adds anything
    // to the message.
    EXPECT_EQ(load.Error, c.expected) << c.name;
  }
}

// These faults cannot be set on the layout itself: the axis, for example, is a bool there, so "y"
// can only appear in the text.
TEST(CityLayoutFile, FaultsInTheTextNameTheirPlace) {
  const std::string good = CityLayoutToJson(TinyLayout());
  // Works on a copy and changes only the first match. Replacing the width 10.0 therefore touches
  // the first road alone, which is why the message names roads[0].
  auto with = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  const struct {
    std::string text;
    const char* expected;
  } cases[] = {
      {with("\"version\": 2", "\"version\": 1"), "f: version: must be between 2 and 2"},
      {with("\"axis\":\"x\"", "\"axis\":\"y\""), "f: roads[0].axis: expected \"x\" or \"z\""},
      {with("\"width\":10.0", "\"width\":\"10\""), "f: roads[0].width: expected a number"},
      {with("\"kind\":\"buildings\"", "\"kind\":\"mall\""), "f: blocks[1].kind: unknown name \"mall\""},
      {with("\"lanes\":1", "\"lanes\":1,\"colour\":2"), "f: roads[0]: unknown field \"colour\""},
      {"[]", "f: $: expected an object"},
  };
  // Each error is cut to the length of the expected text before comparing, so the parser may add
  // details after it.
  for (const auto& c : cases) EXPECT_EQ(ParseCityLayout(c.text, "f").Error.substr(0, std::string(c.expected).size()), c.expected) << c.expected;
  // Broken JSON has no field to name, so the message gives a byte position instead.
  EXPECT_EQ(ParseCityLayout("{ \"version\": 2,", "f").Error.find("f: byte "), 0u);
}

TEST(CityLayoutFile, ABadFileLogsOneLineNamingItAndGivesNothing) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("sv_city_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".json");
  CityLayout layout = TinyLayout();
  // A colour part may be at most 1. In the file a building is an array, and its green value is the
  // item at index 6, as the message below shows.
  layout.Blocks[1].Buildings[1].Tint.g = 2.0f;
  // The stream is a temporary that closes at the end of this statement, so the whole text is on
  // disk before the file is loaded.
  std::ofstream(file, std::ios::binary) << CityLayoutToJson(layout);
  LogCapture log;
  const CityLayoutLoad load = LoadCityLayoutFile(file);
  std::filesystem::remove(file);
  EXPECT_FALSE(load.Layout.has_value());
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
  EXPECT_EQ(log.Count("city: " + file.string() + ": blocks[1].buildings[1][6]: must be between 0 and 1"), 1);
  log.Clear();
  // The file was removed above, so this second load meets a missing file. The log is cleared first
  // to count only its line.
  EXPECT_FALSE(LoadCityLayoutFile(file).Ok());
  EXPECT_EQ(log.Count(file.string() + ": the file cannot be read"), 1);
}

}  // namespace
}  // namespace sv
