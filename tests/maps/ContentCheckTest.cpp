// sirenvale-content check on a copy of the shipped content with one fault put into each of its files:
// every fault comes back as a line naming the file and the place.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ContentCheck.h"

#ifndef SV_CONTENT_DIR
#define SV_CONTENT_DIR "content"
#endif

namespace sv {
namespace {

namespace fs = std::filesystem;

class ContentCheckTest : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("sv_content_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    fs::remove_all(dir);
    fs::copy(SV_CONTENT_DIR, dir, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Read(const std::string& file) const {
    std::ifstream in(dir / file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Write(const std::string& file, const std::string& text) const { std::ofstream(dir / file, std::ios::binary) << text; }
  /// Replaces the first `from` in a file.
  void Replace(const std::string& file, const std::string& from, const std::string& to) const {
    std::string text = Read(file);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << file << ": " << from;
    Write(file, text.replace(at, from.size(), to));
  }
};

TEST_F(ContentCheckTest, AFaultInEachFileIsReportedWithItsFileAndPlace) {
  Replace("ButtonMap.json", "{", "{{");
  Replace("maps.json", "[120, 0.5, -40]", "[300, 0.5, -40]");
  Replace("maps/Harbourside.places.json", "\"name\":\"fire/Ferry Pier/1\",\"position\":[", "\"name\":\"fire/Ferry Pier/1\",\"position\":[9");
  Replace("maps/Wrenfield.city.json", "\"kerbHeight\": 0.15", "\"kerbHeight\": 3");
  Replace("vehicles.json", "\"version\"", "\"versio\"");
  Write("ui/extra.json", "{ \"a\": ");
  fs::remove(dir / "maps/Wrenfield.roads.json");
  const std::vector<ContentProblem> problems = CheckContent(dir);
  std::vector<std::string> lines;
  for (const ContentProblem& p : problems) lines.push_back(p.Line());
  // The untouched copy is sound (the content_check test runs the tool itself on the real folder).
  const char* expected[] = {
      "ButtonMap.json: byte ",
      "maps.json: maps[1].spawnPosition: differs from \"spawn/0\" of maps/Harbourside.places.json",
      "maps/Wrenfield.city.json: kerbHeight: must be between 0 and 0.5",
      "maps/Harbourside.places.json: places[",
      "vehicles.json: ",
      "ui/extra.json: byte ",
      "maps/Wrenfield.roads.json: $: the file cannot be read",
  };
  for (const char* e : expected)
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(e, 0) == 0; }))
        << e << "\nin:\n" << ::testing::PrintToString(lines);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("(fire/Ferry Pier/1): fire location not on its street Ferry Pier") != std::string::npos;
  }));
  // Files are named as they lie in the content folder, wherever that is.
  for (const std::string& l : lines) EXPECT_EQ(l.find(dir.string()), std::string::npos) << l;
}

}  // namespace
}  // namespace sv
