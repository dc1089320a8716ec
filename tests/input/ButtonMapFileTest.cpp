#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "input/ButtonMapFile.h"
#include "input/InputManager.h"
#include "platform/core/Log.h"

namespace sv {
namespace {

using nlohmann::json;

const char* const kShipped = SV_CONTENT_DIR "/ButtonMap.json";

json ShippedDocument() {
  std::ifstream in(kShipped);
  return json::parse(in);
}

bool HasKey(const std::vector<MappedKey>& keys, MappedKey key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

TEST(ButtonMapFile, ShippedTableMapsEveryControlInEveryColumn) {
  const ButtonMapLoad load = LoadButtonMapFile(kShipped);
  ASSERT_TRUE(load.Ok()) << load.Error;
  for (std::string_view name : InputManager::ControlNames()) {
    SCOPED_TRACE(name);
    const auto it = std::find_if(load.Map.begin(), load.Map.end(),
                                 [&](const ButtonMapping& m) { return m.RefName == name; });
    ASSERT_NE(it, load.Map.end());
    for (int c = 0; c < kButtonMapColumnCount; ++c) {
      const auto column = static_cast<ButtonMapColumn>(c);
      SCOPED_TRACE(ButtonMapColumnName(column));
      if (it->TypeOf(column) == InputType::Key) {
        EXPECT_FALSE(it->KeysOf(column).empty());
      } else {
        EXPECT_FALSE(it->AxesOf(column).empty());
      }
    }
  }
}

TEST(ButtonMapFile, BackKeyIsEscapeOnKeyboardsAndBackOnPads) {
  const ButtonMapLoad load = LoadButtonMapFile(kShipped);
  ASSERT_TRUE(load.Ok()) << load.Error;
  const auto select = std::find_if(load.Map.begin(), load.Map.end(),
                                   [](const ButtonMapping& m) { return m.RefName == "btn_select"; });
  ASSERT_NE(select, load.Map.end());
  for (int c = 0; c < kButtonMapColumnCount; ++c) {
    const auto column = static_cast<ButtonMapColumn>(c);
    SCOPED_TRACE(ButtonMapColumnName(column));
    EXPECT_EQ(select->TypeOf(column), InputType::Key);
    EXPECT_TRUE(HasKey(select->KeysOf(column), MappedKey::Keyboard(KeyCode::Escape)));
    if (column != ButtonMapColumn::Keyboard) {
      EXPECT_TRUE(HasKey(select->KeysOf(column), MappedKey::Pad(PadButton::Back)));
    }
  }
}

TEST(ButtonMapFile, KeysAndAxesReadInEveryAcceptedForm) {
  json doc = ShippedDocument();
  doc["controls"][0]["Default"] = {{"type", "Key"}, {"keys", {273, "LEFT SHIFT", "pad:DPUP", "[4]"}}};
  doc["controls"][0]["Sony"] = {
      {"type", "Axis"}, {"axes", {"Vertical_Extra", "RightTrigger"}}, {"keys", json::array()}};
  const ButtonMapLoad load = ParseButtonMap(doc.dump(), "t.json");
  ASSERT_TRUE(load.Ok()) << load.Error;
  const ButtonMapping& m = load.Map[0];
  EXPECT_EQ(
      m.DefaultKeyName,
      (std::vector<MappedKey>{MappedKey::Keyboard(KeyCode::UpArrow), MappedKey::Keyboard(KeyCode::LeftShift),
                              MappedKey::Pad(PadButton::DpadUp), MappedKey::Keyboard(KeyCode::Keypad4)}));
  EXPECT_EQ(m.SonyInputType, InputType::Axis);
  EXPECT_EQ(m.SonyAxisName, (std::vector<std::string>{"Vertical_Extra", "RightTrigger"}));
}

struct BadCase {
  const char* what;
  std::function<void(json&)> change;
  const char* error;
};

TEST(ButtonMapFile, ContentErrorsNameTheFileThePlaceAndTheProblem) {
  const BadCase cases[] = {
      {"version", [](json& d) { d["version"] = 2; }, "m.json: version: must be 1"},
      {"no version", [](json& d) { d.erase("version"); }, "m.json: version: missing"},
      {"no controls", [](json& d) { d.erase("controls"); }, "m.json: controls: missing or not an array"},
      {"missing control", [](json& d) { d["controls"].erase(2); },
       "m.json: controls: missing control \"btn_top\""},
      {"twice", [](json& d) { d["controls"].push_back(d["controls"][0]); },
       "m.json: controls[18].name: control \"btn_start\" is listed twice"},
      {"no name", [](json& d) { d["controls"][1].erase("name"); },
       "m.json: controls[1].name: missing or not a non-empty string"},
      {"unknown key", [](json& d) { d["controls"][0]["Xbox"]["keys"][1] = "nope"; },
       "m.json: controls[0] (btn_start).Xbox.keys[1]: unknown key \"nope\""},
      {"unknown code", [](json& d) { d["controls"][0]["Xbox"]["keys"][0] = 10; },
       "m.json: controls[0] (btn_start).Xbox.keys[0]: no key has the code 10"},
      {"unknown pad button", [](json& d) { d["controls"][1]["Amazon"]["keys"][0] = "pad:select"; },
       "m.json: controls[1] (btn_select).Amazon.keys[0]: unknown pad button \"select\""},
      {"unknown axis", [](json& d) { d["controls"][14]["Sony_DS3"]["axes"][0] = "stick"; },
       "m.json: controls[14] (left_analog_horizontal).Sony_DS3.axes[0]: unknown axis \"stick\""},
      {"bad type", [](json& d) { d["controls"][0]["Keyboard"]["type"] = "Button"; },
       "m.json: controls[0] (btn_start).Keyboard.type: must be \"Key\" or \"Axis\""},
      {"missing column", [](json& d) { d["controls"][3].erase("Default"); },
       "m.json: controls[3] (btn_right).Default: missing column"},
      {"unknown column", [](json& d) { d["controls"][3]["Xbx"] = d["controls"][3]["Xbox"]; },
       "m.json: controls[3].Xbx: unknown column"},
      {"unknown field", [](json& d) { d["controls"][3]["Xbox"]["key"] = json::array(); },
       "m.json: controls[3] (btn_right).Xbox.key: unknown field"},
      {"empty keys", [](json& d) { d["controls"][3]["Xbox"]["keys"] = json::array(); },
       "m.json: controls[3] (btn_right).Xbox.keys: a Key column needs at least one key"},
      {"axis column without axes", [](json& d) { d["controls"][3]["Xbox"]["type"] = "Axis"; },
       "m.json: controls[3] (btn_right).Xbox.axes: an Axis column needs at least one axis"},
      {"keys not an array", [](json& d) { d["controls"][3]["Xbox"]["keys"] = "escape"; },
       "m.json: controls[3] (btn_right).Xbox.keys: must be an array"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    json doc = ShippedDocument();
    c.change(doc);
    const ButtonMapLoad load = ParseButtonMap(doc.dump(), "m.json");
    EXPECT_FALSE(load.Ok());
    EXPECT_EQ(load.Error, c.error);
    EXPECT_TRUE(load.Map.empty());  // never half a table
  }
}

TEST(ButtonMapFile, BrokenJsonIsAContentError) {
  const ButtonMapLoad load = ParseButtonMap("{\"version\": 1, \"controls\": [", "m.json");
  EXPECT_FALSE(load.Ok());
  EXPECT_EQ(load.Error.rfind("m.json: byte ", 0), 0u) << load.Error;
  EXPECT_NE(load.Error.find("not valid JSON"), std::string::npos);
}

TEST(ButtonMapFile, UnreadableOrBadFileLogsOneErrorLine) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "sv_buttonmap_test";
  std::filesystem::create_directories(dir);
  const std::filesystem::path bad = dir / "ButtonMap.json";
  {
    std::ofstream out(bad);
    out << "{\"version\": 3, \"controls\": []}";
  }
  LogCapture log;
  const ButtonMapLoad missing = LoadButtonMapFile(dir / "absent.json");
  EXPECT_EQ(missing.Error, (dir / "absent.json").string() + ": the file cannot be read");
  const ButtonMapLoad wrong = LoadButtonMapFile(bad);
  EXPECT_EQ(wrong.Error, bad.string() + ": version: must be 1");
  ASSERT_EQ(log.Entries().size(), 2u);
  EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
  EXPECT_EQ(log.Entries()[1].message, "input: " + wrong.Error);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sv
