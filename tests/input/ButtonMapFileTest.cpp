/*
 * Checks that the shipped button table loads complete and that damaged tables are refused with an
 * exact message. Some tests load a file from disk; others parse the shipped text into a
 * ContentNode, change a place in it by path and hand the dumped text to ParseButtonMap under an
 * invented file name, which then leads the expected errors. The outcome comes back as a
 * ButtonMapLoad, whose map is expected to be empty when its error is set. Paths such as
 * controls[2] depend on the order of controls in the shipped file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "input/ButtonMapFile.h"
#include "input/InputManager.h"
#include "platform/content/ContentNode.h"
#include "platform/core/Log.h"

namespace sv {
namespace {

const char* const kShipped = SV_CONTENT_DIR "/ButtonMap.json";

// Reads the file again on each call, so a test can edit its own copy without affecting the next
// test or the next case of a loop.
ContentNode ShippedDocument() {
  std::ifstream in(kShipped);
  std::ostringstream text;
  text << in.rdbuf();
  return *ContentNode::Parse(text.str());
}

ContentNode Json(std::string_view text) { return *ContentNode::Parse(text); }

bool HasKey(const std::vector<MappedKey>& keys, MappedKey key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The names come from InputManager rather than from the file, so a control that the code knows but
// the table lacks fails here.
TEST(ButtonMapFile, ShippedTableMapsEveryControlInEveryColumn) {
  const ButtonMapLoad load = LoadButtonMapFile(kShipped);
  ASSERT_TRUE(load.Ok()) << load.Error;
  for (std::string_view name : InputManager::ControlNames()) {
    SCOPED_TRACE(name);
    const auto it = std::find_if(load.Map.begin(), load.Map.end(),
                                 [&](const ButtonMapping& m) { return m.RefName == name; });
    // Stops the test before the end iterator would be dereferenced below.
    ASSERT_NE(it, load.Map.end());
    for (int c = 0; c < kButtonMapColumnCount; ++c) {
      const auto column = static_cast<ButtonMapColumn>(c);
      SCOPED_TRACE(ButtonMapColumnName(column));
      // A column must have sources of the kind its type names: keys for a Key column, axes
      // otherwise. A filled list of the other kind does not count.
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
    // The Keyboard column is exempt from the pad check, while the Escape check above applies to
    // each column, pads included.
    if (column != ButtonMapColumn::Keyboard) {
      EXPECT_TRUE(HasKey(select->KeysOf(column), MappedKey::Pad(PadButton::Back)));
    }
  }
}

TEST(ButtonMapFile, KeysAndAxesReadInEveryAcceptedForm) {
  ContentNode doc = ShippedDocument();
  // One key in each accepted form: 273 is a key code and reads as UpArrow, "LEFT SHIFT" is a key
  // name, the "pad:" prefix selects a pad button, and "[4]" is the keypad's 4.
  doc.SetAt("controls[0].Default",
            Json(R"({"type": "Key", "keys": [273, "LEFT SHIFT", "pad:DPUP", "[4]"]})"));
  // The empty keys list is accepted here because the column is an Axis column; in a Key column the
  // same empty list is an error.
  doc.SetAt("controls[0].Sony",
            Json(R"({"type": "Axis", "axes": ["Vertical_Extra", "RightTrigger"], "keys": []})"));
  const ButtonMapLoad load = ParseButtonMap(doc.Dump(), "t.json");
  ASSERT_TRUE(load.Ok()) << load.Error;
  const ButtonMapping& m = load.Map[0];
  EXPECT_EQ(
      m.DefaultKeyName,
      (std::vector<MappedKey>{MappedKey::Keyboard(KeyCode::UpArrow), MappedKey::Keyboard(KeyCode::LeftShift),
                              MappedKey::Pad(PadButton::DpadUp), MappedKey::Keyboard(KeyCode::Keypad4)}));
  EXPECT_EQ(m.SonyInputType, InputType::Axis);
  EXPECT_EQ(m.SonyAxisName, (std::vector<std::string>{"Vertical_Extra", "RightTrigger"}));
  // Resolved once, as read.
  EXPECT_EQ(m.Id, ControlId::BtnStart);
  // The names stay as written in SonyAxisName while the ids are resolved beside them in the same
  // order, so "RightTrigger" becomes TriggerRight.
  EXPECT_EQ(m.AxisIdsOf(ButtonMapColumn::Sony),
            (std::vector<NamedAxis>{NamedAxis::Vertical_Extra, NamedAxis::TriggerRight}));
}

// One edit to the shipped document and the full error text it must produce.
struct BadCase {
  const char* what;
  // Path of the edit, with array indexes counted from 0.
  const char* place;
  /// Erases what is at `place` when empty, else puts this JSON there.
  const char* value;
  const char* error;
};

TEST(ButtonMapFile, ContentErrorsNameTheFileThePlaceAndTheProblem) {
  // The indexes fit the shipped order: controls[0] is btn_start and controls[2] is btn_top.
  // Reordering the shipped file means adjusting these places and messages.
  const BadCase cases[] = {
      {"version", "version", "2", "m.json: version: must be 1"},
      {"no version", "version", "", "m.json: $: missing \"version\""},
      {"no controls", "controls", "", "m.json: $: missing \"controls\""},
      {"missing control", "controls[2]", "", "m.json: controls: missing control \"btn_top\""},
      {"twice", "controls[17].name", R"("btn_start")",
       "m.json: controls[17].name: control \"btn_start\" is listed twice"},
      {"no name", "controls[1].name", "", "m.json: controls[1]: missing \"name\""},
      {"empty name", "controls[1].name", R"("")", "m.json: controls[1].name: must not be empty"},
      {"unknown key", "controls[0].Xbox.keys[1]", R"("nope")",
       "m.json: controls[0].Xbox.keys[1]: unknown key \"nope\""},
      {"unknown code", "controls[0].Xbox.keys[0]", "10",
       "m.json: controls[0].Xbox.keys[0]: no key has the code 10"},
      {"unknown pad button", "controls[1].Amazon.keys[0]", R"("pad:select")",
       "m.json: controls[1].Amazon.keys[0]: unknown pad button \"select\""},
      {"unknown axis", "controls[14].Sony_DS3.axes[0]", R"("stick")",
       "m.json: controls[14].Sony_DS3.axes[0]: unknown axis \"stick\""},
      {"bad type", "controls[0].Keyboard.type", R"("Button")",
       "m.json: controls[0].Keyboard.type: must be \"Key\" or \"Axis\""},
      {"missing column", "controls[3].Default", "", "m.json: controls[3]: missing \"Default\""},
      {"unknown column", "controls[3].Xbx", "{}", "m.json: controls[3].Xbx: unknown column"},
      {"unknown field", "controls[3].Xbox.key", "[]", "m.json: controls[3].Xbox: unknown field \"key\""},
      {"empty keys", "controls[3].Xbox.keys", "[]",
       "m.json: controls[3].Xbox.keys: a Key column needs at least one key"},
      {"axis column without axes", "controls[3].Xbox.type", R"("Axis")",
       "m.json: controls[3].Xbox: an Axis column needs at least one axis"},
      {"keys not an array", "controls[3].Xbox.keys", R"("escape")",
       "m.json: controls[3].Xbox.keys: expected an array"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    ContentNode doc = ShippedDocument();
    // An empty value erases the place, whereas the "empty name" case holds two quote characters
    // and so sets an empty JSON string. The assertion stops the test if the path could not be
    // edited, as an unchanged document would say nothing about the error.
    ASSERT_TRUE(*c.value ? doc.SetAt(c.place, Json(c.value)) : doc.EraseAt(c.place));
    const ButtonMapLoad load = ParseButtonMap(doc.Dump(), "m.json");
    EXPECT_FALSE(load.Ok());
    EXPECT_EQ(load.Error, c.error);
    EXPECT_TRUE(load.Map.empty());  // never half a table
  }
}

TEST(ButtonMapFile, BrokenJsonIsAContentError) {
  const ButtonMapLoad load = ParseButtonMap("{\"version\": 1, \"controls\": [", "m.json");
  EXPECT_FALSE(load.Ok());
  // Searching backwards from position 0 can match only at the very start, so this tests the prefix
  // and leaves the byte offset open.
  EXPECT_EQ(load.Error.rfind("m.json: byte ", 0), 0u) << load.Error;
  EXPECT_NE(load.Error.find("not valid JSON"), std::string::npos);
}

TEST(ButtonMapFile, UnreadableOrBadFileLogsOneErrorLine) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "sv_buttonmap_test";
  std::filesystem::create_directories(dir);
  const std::filesystem::path bad = dir / "ButtonMap.json";
  {
    // The inner scope closes the stream, so the text is on disk before the file is loaded below.
    std::ofstream out(bad);
    // This document also lacks the controls, yet the expected error is the version, so the version
    // is reported first.
    out << "{\"version\": 3, \"controls\": []}";
  }
  LogCapture log;
  const ButtonMapLoad missing = LoadButtonMapFile(dir / "absent.json");
  EXPECT_EQ(missing.Error, (dir / "absent.json").string() + ": the file cannot be read");
  const ButtonMapLoad wrong = LoadButtonMapFile(bad);
  EXPECT_EQ(wrong.Error, bad.string() + ": version: must be 1");
  // Two failed loads leave one entry each. The assertion also protects the indexing that follows.
  ASSERT_EQ(log.Entries().size(), 2u);
  EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
  EXPECT_EQ(log.Entries()[1].message, "input: " + wrong.Error);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sv
