/*
 * Reads the JSON button table into ButtonMapping records and stops at the first thing wrong. Work
 * goes downwards: ReadTable checks the root and the set of controls, ReadControl one control,
 * ReadColumn one device family, and ReadKey and ReadAxis single entries. The readers report
 * through Fail on the value at fault, and the two public functions turn that into an error text
 * and an empty map.
 */
#include "input/ButtonMapFile.h"

#include <climits>
#include <set>

#include "input/InputManager.h"
#include "platform/content/ContentValue.h"
#include "platform/core/Log.h"

namespace sv {

namespace {

constexpr std::string_view kPadPrefix = "pad:";

// Accepts a number as a keyboard code, and text as a pad button or a keyboard key. The code counts
// on Fail not returning: no branch has a value to give back after it.
MappedKey ReadKey(const ContentValue& value) {
  if (value.IsNumber()) {
    // A number inside the range may still belong to no key, so the name lookup decides.
    const int code = value.Int(1, kKeyCodeLimit - 1);
    if (!KeyName(static_cast<KeyCode>(code)).empty()) return MappedKey::Keyboard(static_cast<KeyCode>(code));
    value.Fail("no key has the code " + std::to_string(code));
  }
  if (!value.IsString()) value.Fail("a key must be a name or a key code");
  const std::string text = value.String();
  // Searching from position 0 backwards can match only at the front, so this tests for a prefix;
  // "pad:a" leaves "a" as the button name.
  if (text.rfind(kPadPrefix, 0) == 0) {
    const std::string_view button = std::string_view(text).substr(kPadPrefix.size());
    if (auto pad = PadButtonFromName(button)) return MappedKey::Pad(*pad);
    value.Fail("unknown pad button " + Quoted(button));
  }
  if (auto key = KeyFromName(text)) return MappedKey::Keyboard(*key);
  value.Fail("unknown key " + Quoted(text));
}

// Keeps the name and not the id; the lookup here only refuses unknown names, and Resolve makes the
// ids later.
std::string ReadAxis(const ContentValue& value) {
  if (!value.IsString()) value.Fail("an axis must be a name");
  const std::string name = value.String();
  if (!NamedAxisFromName(name)) value.Fail("unknown axis " + Quoted(name));
  return name;
}

// Fills one column of `mapping`, appending to its lists, so the mapping must start empty. Keys and
// axes are both read and checked whatever the type, but only the list the type uses has to hold
// something.
void ReadColumn(const ContentValue& column, ButtonMapping& mapping, ButtonMapColumn which) {
  column.OnlyKeys({"type", "keys", "axes"});
  const std::string type = column["type"].String();
  if (type == "Key")
    mapping.TypeOf(which) = InputType::Key;
  else if (type == "Axis")
    mapping.TypeOf(which) = InputType::Axis;
  else
    column["type"].Fail("must be \"Key\" or \"Axis\"");
  if (auto keys = column.Find("keys"))
    for (const ContentValue& key : keys->Items()) mapping.KeysOf(which).push_back(ReadKey(key));
  if (auto axes = column.Find("axes"))
    for (const ContentValue& axis : axes->Items()) mapping.AxesOf(which).push_back(ReadAxis(axis));
  // A column that reads nothing would leave the control dead on that family of devices.
  if (mapping.TypeOf(which) == InputType::Key && mapping.KeysOf(which).empty())
    (column.Has("keys") ? column["keys"] : column).Fail("a Key column needs at least one key");
  if (mapping.TypeOf(which) == InputType::Axis && mapping.AxesOf(which).empty())
    (column.Has("axes") ? column["axes"] : column).Fail("an Axis column needs at least one axis");
}

ButtonMapping ReadControl(const ContentValue& control) {
  ButtonMapping mapping;
  mapping.RefName = control["name"].String();
  if (mapping.RefName.empty()) control["name"].Fail("must not be empty");
  // Looks for misspelt columns first, so "Xbx" is reported as an unknown column under its own
  // name.
  for (const std::string& key : control.Keys()) {
    if (key == "name") continue;
    bool known = false;
    for (int c = 0; c < kButtonMapColumnCount; ++c)
      known = known || key == ButtonMapColumnName(static_cast<ButtonMapColumn>(c));
    if (!known) control[key].Fail("unknown column");
  }
  for (int c = 0; c < kButtonMapColumnCount; ++c) {
    const auto column = static_cast<ButtonMapColumn>(c);
    ReadColumn(control[ButtonMapColumnName(column)], mapping, column);
  }
  // The result can be ignored, as ReadAxis has already refused any axis name that Resolve could
  // not find.
  mapping.Resolve();
  return mapping;
}

std::vector<ButtonMapping> ReadTable(const ContentValue& root) {
  root.OnlyKeys({"version", "controls"});
  // Checked before the controls, so a file of another version fails on its version and not on some
  // detail further down.
  if (root["version"].Int(INT_MIN, INT_MAX) != kButtonMapVersion)
    root["version"].Fail("must be " + std::to_string(kButtonMapVersion));
  std::vector<ButtonMapping> map;
  std::set<std::string> seen;
  const ContentValue controls = root["controls"];
  for (const ContentValue& control : controls.Items()) {
    map.push_back(ReadControl(control));
    // insert gives false in `second` when the name is already in the set.
    if (!seen.insert(map.back().RefName).second)
      control["name"].Fail("control " + Quoted(map.back().RefName) + " is listed twice");
  }
  // Needs the whole set of names, so it runs after the loop. It looks for missing controls only; a
  // name that is not needed passes.
  for (std::string_view needed : InputManager::ControlNames())
    if (!seen.count(std::string(needed))) controls.Fail("missing control " + Quoted(needed));
  return map;
}

}  // namespace

std::string_view ButtonMapColumnName(ButtonMapColumn column) {
  switch (column) {
    case ButtonMapColumn::Keyboard: return "Keyboard";
    case ButtonMapColumn::Xbox: return "Xbox";
    case ButtonMapColumn::Sony: return "Sony";
    case ButtonMapColumn::Sony_DS3: return "Sony_DS3";
    case ButtonMapColumn::Amazon: return "Amazon";
    case ButtonMapColumn::Default: break;
  }
  return "Default";
}

ButtonMapLoad ParseButtonMap(std::string_view text, std::string_view fileLabel) {
  ButtonMapLoad result;
  result.Error =
      ReadContent(text, fileLabel, [&](const ContentValue& root) { result.Map = ReadTable(root); });
  if (!result.Ok()) result.Map.clear();  // never half a table
  return result;
}

// Logs the failure itself, unlike ParseButtonMap, so a caller need not log Error again.
ButtonMapLoad LoadButtonMapFile(const std::filesystem::path& file) {
  ButtonMapLoad result;
  result.Error = ReadContentFile(file, [&](const ContentValue& root) { result.Map = ReadTable(root); });
  if (!result.Ok()) {
    result.Map.clear();
    Log::Error("input: " + result.Error);
  }
  return result;
}

}  // namespace sv
