#include "input/ButtonMapFile.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "input/InputManager.h"
#include "platform/core/Log.h"

namespace sv {

namespace {

using nlohmann::json;

constexpr std::string_view kPadPrefix = "pad:";

// Thrown with the place and the problem; turned into one error line at the top.
struct ContentError {
  std::string place;
  std::string what;
};

const std::vector<std::string_view>& NamedAxes() {
  static const std::vector<std::string_view> names = {"Vertical_Extra",      "Horizontal_Extra",
                                                      "Vertical_TouchInput", "Horizontal_TouchInput",
                                                      "Lean_TouchInput",     "Acceleration"};
  return names;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

MappedKey ParseKey(const json& value, const std::string& place) {
  if (value.is_number_integer()) {
    const long long code = value.get<long long>();
    if (code > 0 && code < kKeyCodeLimit && !KeyName(static_cast<KeyCode>(code)).empty())
      return MappedKey::Keyboard(static_cast<KeyCode>(code));
    throw ContentError{place, "no key has the code " + std::to_string(code)};
  }
  if (!value.is_string()) throw ContentError{place, "a key must be a name or a key code"};
  const std::string text = value.get<std::string>();
  if (text.rfind(kPadPrefix, 0) == 0) {
    const std::string_view button = std::string_view(text).substr(kPadPrefix.size());
    if (auto pad = PadButtonFromName(button)) return MappedKey::Pad(*pad);
    throw ContentError{place, "unknown pad button " + Quoted(button)};
  }
  if (auto key = KeyFromName(text)) return MappedKey::Keyboard(*key);
  throw ContentError{place, "unknown key " + Quoted(text)};
}

std::string ParseAxis(const json& value, const std::string& place) {
  if (!value.is_string()) throw ContentError{place, "an axis must be a name"};
  const std::string name = value.get<std::string>();
  const auto& named = NamedAxes();
  if (PadAxisFromName(name) || std::find(named.begin(), named.end(), name) != named.end()) return name;
  throw ContentError{place, "unknown axis " + Quoted(name)};
}

void ParseColumn(const json& column, const std::string& place, ButtonMapping& mapping,
                 ButtonMapColumn which) {
  if (!column.is_object()) throw ContentError{place, "must be an object"};
  for (auto it = column.begin(); it != column.end(); ++it) {
    if (it.key() != "type" && it.key() != "keys" && it.key() != "axes")
      throw ContentError{place + "." + it.key(), "unknown field"};
  }
  if (!column.contains("type")) throw ContentError{place + ".type", "missing"};
  const json& type = column["type"];
  if (type == "Key") {
    mapping.TypeOf(which) = InputType::Key;
  } else if (type == "Axis") {
    mapping.TypeOf(which) = InputType::Axis;
  } else {
    throw ContentError{place + ".type", "must be \"Key\" or \"Axis\""};
  }
  if (column.contains("keys")) {
    const json& keys = column["keys"];
    if (!keys.is_array()) throw ContentError{place + ".keys", "must be an array"};
    for (size_t i = 0; i < keys.size(); ++i)
      mapping.KeysOf(which).push_back(ParseKey(keys[i], place + ".keys[" + std::to_string(i) + "]"));
  }
  if (column.contains("axes")) {
    const json& axes = column["axes"];
    if (!axes.is_array()) throw ContentError{place + ".axes", "must be an array"};
    for (size_t i = 0; i < axes.size(); ++i)
      mapping.AxesOf(which).push_back(ParseAxis(axes[i], place + ".axes[" + std::to_string(i) + "]"));
  }
  // A column that reads nothing would leave the control dead on that family of devices.
  if (mapping.TypeOf(which) == InputType::Key && mapping.KeysOf(which).empty())
    throw ContentError{place + ".keys", "a Key column needs at least one key"};
  if (mapping.TypeOf(which) == InputType::Axis && mapping.AxesOf(which).empty())
    throw ContentError{place + ".axes", "an Axis column needs at least one axis"};
}

std::vector<ButtonMapping> ParseDocument(const json& doc) {
  if (!doc.is_object()) throw ContentError{"top level", "must be an object"};
  if (!doc.contains("version")) throw ContentError{"version", "missing"};
  if (!doc["version"].is_number_integer() || doc["version"].get<long long>() != kButtonMapVersion)
    throw ContentError{"version", "must be " + std::to_string(kButtonMapVersion)};
  if (!doc.contains("controls") || !doc["controls"].is_array())
    throw ContentError{"controls", "missing or not an array"};

  std::vector<ButtonMapping> map;
  std::set<std::string> seen;
  const json& controls = doc["controls"];
  for (size_t i = 0; i < controls.size(); ++i) {
    const std::string place = "controls[" + std::to_string(i) + "]";
    const json& control = controls[i];
    if (!control.is_object()) throw ContentError{place, "must be an object"};
    if (!control.contains("name") || !control["name"].is_string() ||
        control["name"].get<std::string>().empty())
      throw ContentError{place + ".name", "missing or not a non-empty string"};
    ButtonMapping mapping;
    mapping.RefName = control["name"].get<std::string>();
    if (!seen.insert(mapping.RefName).second)
      throw ContentError{place + ".name", "control " + Quoted(mapping.RefName) + " is listed twice"};
    for (auto it = control.begin(); it != control.end(); ++it) {
      if (it.key() == "name") continue;
      bool known = false;
      for (int c = 0; c < kButtonMapColumnCount; ++c)
        known = known || it.key() == ButtonMapColumnName(static_cast<ButtonMapColumn>(c));
      if (!known) throw ContentError{place + "." + it.key(), "unknown column"};
    }
    for (int c = 0; c < kButtonMapColumnCount; ++c) {
      const auto column = static_cast<ButtonMapColumn>(c);
      const std::string name(ButtonMapColumnName(column));
      const std::string columnPlace = place + " (" + mapping.RefName + ")." + name;
      if (!control.contains(name)) throw ContentError{columnPlace, "missing column"};
      ParseColumn(control[name], columnPlace, mapping, column);
    }
    map.push_back(std::move(mapping));
  }
  for (std::string_view needed : InputManager::ControlNames()) {
    if (!seen.count(std::string(needed))) throw ContentError{"controls", "missing control " + Quoted(needed)};
  }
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
  std::string place;
  std::string what;
  try {
    result.Map = ParseDocument(json::parse(text.begin(), text.end()));
    return result;
  } catch (const ContentError& e) {
    place = e.place;
    what = e.what;
  } catch (const json::parse_error& e) {
    place = "byte " + std::to_string(e.byte);
    what = "not valid JSON";
  }
  result.Map.clear();
  result.Error = std::string(fileLabel) + ": " + place + ": " + what;
  return result;
}

ButtonMapLoad LoadButtonMapFile(const std::filesystem::path& file) {
  ButtonMapLoad result;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    result.Error = file.string() + ": the file cannot be read";
  } else {
    std::ostringstream text;
    text << in.rdbuf();
    result = ParseButtonMap(text.str(), file.string());
  }
  if (!result.Ok()) Log::Error("input: " + result.Error);
  return result;
}

}  // namespace sv
