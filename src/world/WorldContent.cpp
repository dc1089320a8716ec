#include "world/WorldContent.h"

#include <cctype>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

#include "game/ButtonHandler.h"

namespace sv {
namespace {

using Json = nlohmann::json;

constexpr const char* ScreenNames[] = {"Loading",
                                       "Menu",
                                       "Ingame",
                                       "Pause",
                                       "Backscreen",
                                       "ControlSelect",
                                       "OutOfFuel",
                                       "BikeSelect",
                                       "ControlSelectAdvanced",
                                       "AdPersonalisation"};
constexpr int ScreenCount = 10;

/// Reads one file; the first problem found is kept and every later read is skipped.
class Reader {
 public:
  Reader(std::string file, std::string& error) : file(std::move(file)), error(error) {}

  bool Failed() const { return !error.empty(); }
  bool Fail(const std::string& place, const std::string& what) {
    if (error.empty()) error = "content: " + file + ": at " + (place.empty() ? "/" : place) + ": " + what;
    return false;
  }

  std::optional<Json> Parse(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      Fail("", "cannot open " + path.string());
      return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    Json doc = Json::parse(text.str(), nullptr, false);
    if (doc.is_discarded()) {
      Fail("", "not valid JSON");
      return std::nullopt;
    }
    if (!doc.is_object()) {
      Fail("", "expected an object");
      return std::nullopt;
    }
    return doc;
  }

  bool OnlyKeys(const Json& object, const std::string& place,
                std::initializer_list<std::string_view> allowed) {
    for (auto it = object.begin(); it != object.end(); ++it) {
      bool known = false;
      for (std::string_view key : allowed) known = known || it.key() == key;
      if (!known) return Fail(place, "unknown key \"" + it.key() + "\"");
    }
    return true;
  }

  bool Version(const Json& doc) {
    if (!doc.contains("version")) return Fail("/version", "missing");
    if (!doc["version"].is_number_integer()) return Fail("/version", "expected an integer");
    if (doc["version"].get<int>() != WorldContent::Version)
      return Fail("/version", "version " + doc["version"].dump() + " is not supported (expected " +
                                  std::to_string(WorldContent::Version) + ")");
    return true;
  }

  bool String(const Json& object, const std::string& place, const char* key, std::string& out,
              bool required) {
    if (!object.contains(key)) return required ? Fail(place + "/" + key, "missing") : true;
    if (!object[key].is_string()) return Fail(place + "/" + key, "expected a string");
    out = object[key].get<std::string>();
    return true;
  }
  bool Bool(const Json& object, const std::string& place, const char* key, bool& out) {
    if (!object.contains(key)) return true;
    if (!object[key].is_boolean()) return Fail(place + "/" + key, "expected true or false");
    out = object[key].get<bool>();
    return true;
  }
  bool Int(const Json& object, const std::string& place, const char* key, int& out, int min, int max) {
    if (!object.contains(key)) return true;
    const Json& v = object[key];
    if (!v.is_number_integer() || v.get<long long>() < min || v.get<long long>() > max)
      return Fail(place + "/" + key,
                  "expected an integer in " + std::to_string(min) + ".." + std::to_string(max));
    out = v.get<int>();
    return true;
  }
  bool Number(const Json& object, const std::string& place, const char* key, float& out, float min,
              float max) {
    if (!object.contains(key)) return true;
    const Json& v = object[key];
    if (!v.is_number() || v.get<double>() < min || v.get<double>() > max)
      return Fail(place + "/" + key, "expected a number in " + Short(min) + ".." + Short(max));
    out = v.get<float>();
    return true;
  }
  /// An array of exactly `count` numbers.
  bool Numbers(const Json& object, const std::string& place, const char* key, float* out, size_t count,
               bool required = false) {
    if (!object.contains(key)) return required ? Fail(place + "/" + key, "missing") : true;
    const Json& v = object[key];
    if (!v.is_array() || v.size() != count)
      return Fail(place + "/" + key, "expected an array of " + std::to_string(count) + " numbers");
    for (size_t i = 0; i < count; ++i) {
      if (!v[i].is_number()) return Fail(place + "/" + key + "/" + std::to_string(i), "expected a number");
      out[i] = v[i].get<float>();
    }
    return true;
  }
  /// "RRGGBB" or "RRGGBBAA".
  bool ColorValue(const Json& object, const std::string& place, const char* key, std::optional<Color>& out) {
    if (!object.contains(key)) return true;
    const Json& v = object[key];
    const std::string text = v.is_string() ? v.get<std::string>() : std::string();
    bool ok = text.size() == 6 || text.size() == 8;
    for (char c : text) ok = ok && std::isxdigit(static_cast<unsigned char>(c));
    if (!ok) return Fail(place + "/" + key, "expected a colour as \"RRGGBB\" or \"RRGGBBAA\"");
    auto channel = [&](size_t i) {
      return static_cast<float>(std::stoi(text.substr(i, 2), nullptr, 16)) / 255.0f;
    };
    out = Color(channel(0), channel(2), channel(4), text.size() == 8 ? channel(6) : 1.0f);
    return true;
  }
  const Json* Array(const Json& object, const std::string& place, const char* key, bool required) {
    if (!object.contains(key)) {
      if (required) Fail(place + "/" + key, "missing");
      return nullptr;
    }
    if (!object[key].is_array()) {
      Fail(place + "/" + key, "expected an array");
      return nullptr;
    }
    return &object[key];
  }

 private:
  static std::string Short(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
  }
  std::string file;
  std::string& error;
};

bool PedalKnown(std::string_view name) {
  for (std::string_view known :
       {"Accelerator", "Break", "LeftTurn", "RightTurn", "LeanForward", "LeanBackward"})
    if (name == known) return true;
  return false;
}

bool ReadNavigation(Reader& r, const Json& n, const std::string& place, NavigationSpec& out) {
  if (!n.is_object()) return r.Fail(place, "expected an object");
  if (!r.OnlyKeys(n, place, {"start", "entries", "dialog"})) return false;
  if (!r.Int(n, place, "start", out.start, 0, 1000) || !r.Bool(n, place, "dialog", out.dialog)) return false;
  const Json* entries = r.Array(n, place, "entries", true);
  if (!entries) return false;
  for (size_t i = 0; i < entries->size(); ++i) {
    if (!(*entries)[i].is_string())
      return r.Fail(place + "/entries/" + std::to_string(i), "expected a string");
    out.entries.push_back((*entries)[i].get<std::string>());
  }
  if (out.entries.empty()) return r.Fail(place + "/entries", "at least one entry is needed");
  if (out.start >= static_cast<int>(out.entries.size()))
    return r.Fail(place + "/start", "there is no entry " + std::to_string(out.start));
  return true;
}

/// Every entry names a widget below `widgets`; the joystick's knob is a child of its widget.
bool CheckReferences(Reader& r, const std::vector<WidgetSpec>& widgets, const NavigationSpec* nav,
                     const std::string& place) {
  if (nav) {
    for (size_t i = 0; i < nav->entries.size(); ++i)
      if (!WorldContent::FindWidget(widgets, nav->entries[i]))
        return r.Fail(place + "/navigation/entries/" + std::to_string(i),
                      "no widget \"" + nav->entries[i] + "\" here");
  }
  for (const WidgetSpec& w : widgets) {
    if (w.joystick && !WorldContent::FindWidget(w.children, w.joystick->knob))
      return r.Fail(w.place + "/joystick/knob", "no child \"" + w.joystick->knob + "\"");
    if (!CheckReferences(r, w.children, w.navigation ? &*w.navigation : nullptr, w.place)) return false;
  }
  return true;
}

bool ReadWidget(Reader& r, const Json& j, const std::string& place, WidgetSpec& w, int depthLeft) {
  if (!j.is_object()) return r.Fail(place, "expected a widget object");
  if (!r.OnlyKeys(j, place, {"name",   "type",        "position",    "size",          "depth",    "color",
                             "active", "interactive", "anchors",     "anchorOffsets", "text",     "fontSize",
                             "atlas",  "sprite",      "flash",       "roles",         "children", "button",
                             "pedal",  "joystick",    "sensitivity", "navigation"}))
    return false;
  w.place = place;
  if (!r.String(j, place, "name", w.name, true)) return false;
  if (w.name.empty() || w.name.find('/') != std::string::npos)
    return r.Fail(place + "/name", "a name must be non-empty and hold no '/'");
  std::string type = "widget";
  if (!r.String(j, place, "type", type, false)) return false;
  if (type == "widget")
    w.type = WidgetSpec::Type::Widget;
  else if (type == "panel")
    w.type = WidgetSpec::Type::Panel;
  else if (type == "label")
    w.type = WidgetSpec::Type::Label;
  else if (type == "sprite")
    w.type = WidgetSpec::Type::Sprite;
  else if (type == "slider")
    w.type = WidgetSpec::Type::Slider;
  else
    return r.Fail(place + "/type",
                  "unknown widget type \"" + type + "\" (widget, panel, label, sprite or slider)");
  float pair[2] = {w.position.x, w.position.y};
  if (!r.Numbers(j, place, "position", pair, 2)) return false;
  w.position = {pair[0], pair[1]};
  pair[0] = w.size.x;
  pair[1] = w.size.y;
  if (!r.Numbers(j, place, "size", pair, 2)) return false;
  if (pair[0] < 0.0f || pair[1] < 0.0f) return r.Fail(place + "/size", "sizes must not be negative");
  w.size = {pair[0], pair[1]};
  if (!r.Int(j, place, "depth", w.depth, -1000000, 1000000)) return false;
  std::optional<Color> color;
  if (!r.ColorValue(j, place, "color", color)) return false;
  if (color) w.color = *color;
  if (!r.Bool(j, place, "active", w.active) || !r.Bool(j, place, "interactive", w.interactive)) return false;
  if (j.contains("anchors")) {
    std::array<float, 4> a{};
    if (!r.Numbers(j, place, "anchors", a.data(), 4)) return false;
    w.anchors = a;
  }
  if (!r.Numbers(j, place, "anchorOffsets", w.anchorOffsets.data(), 4)) return false;
  if (j.contains("anchorOffsets") && !w.anchors) return r.Fail(place + "/anchorOffsets", "needs \"anchors\"");
  if (!r.String(j, place, "text", w.text, false) || !r.Int(j, place, "fontSize", w.fontSize, 1, 1000) ||
      !r.String(j, place, "atlas", w.atlas, false) || !r.String(j, place, "sprite", w.sprite, false))
    return false;
  if ((j.contains("text") || j.contains("fontSize")) && w.type != WidgetSpec::Type::Label)
    return r.Fail(place, "\"text\" and \"fontSize\" belong to labels");
  if ((j.contains("atlas") || j.contains("sprite")) && w.type != WidgetSpec::Type::Sprite)
    return r.Fail(place, "\"atlas\" and \"sprite\" belong to sprites");
  if (j.contains("flash")) {
    const std::string fp = place + "/flash";
    const Json& f = j["flash"];
    if (!f.is_object()) return r.Fail(fp, "expected an object");
    if (!r.OnlyKeys(f, fp, {"color", "duration"})) return false;
    if (!f.contains("color")) return r.Fail(fp + "/color", "missing");
    if (!r.ColorValue(f, fp, "color", w.flashColor) ||
        !r.Number(f, fp, "duration", w.flashDuration, 0.01f, 60.0f))
      return false;
  }
  if (j.contains("button")) {
    const std::string bp = place + "/button";
    const Json& b = j["button"];
    if (!b.is_object()) return r.Fail(bp, "expected an object");
    if (!r.OnlyKeys(b, bp, {"action", "event", "haptic", "audio"})) return false;
    ButtonSpec button;
    if (!r.String(b, bp, "action", button.action, true) || !r.String(b, bp, "event", button.event, false) ||
        !r.Bool(b, bp, "haptic", button.haptic) || !r.Bool(b, bp, "audio", button.audio))
      return false;
    if (!ButtonHandler::ButtonTypeFromName(button.action))
      return r.Fail(bp + "/action", "unknown button action \"" + button.action + "\"");
    if (!ButtonHandler::EventTypeFromName(button.event))
      return r.Fail(bp + "/event", "unknown event type \"" + button.event + "\"");
    w.button = std::move(button);
  }
  if (!r.String(j, place, "pedal", w.pedal, false)) return false;
  if (j.contains("pedal") && !PedalKnown(w.pedal))
    return r.Fail(place + "/pedal", "unknown pedal \"" + w.pedal + "\"");
  if (j.contains("joystick")) {
    const std::string jp = place + "/joystick";
    const Json& js = j["joystick"];
    if (!js.is_object()) return r.Fail(jp, "expected an object");
    if (!r.OnlyKeys(js, jp, {"knob", "radius"})) return false;
    JoystickSpec joystick;
    if (!r.String(js, jp, "knob", joystick.knob, true) ||
        !r.Number(js, jp, "radius", joystick.radius, 1.0f, 10000.0f))
      return false;
    w.joystick = std::move(joystick);
  }
  if (!r.Bool(j, place, "sensitivity", w.sensitivity)) return false;
  if (w.sensitivity && w.type != WidgetSpec::Type::Slider)
    return r.Fail(place + "/sensitivity", "belongs to sliders");
  if (j.contains("navigation")) {
    NavigationSpec nav;
    if (!ReadNavigation(r, j["navigation"], place + "/navigation", nav)) return false;
    w.navigation = std::move(nav);
  }
  if (const Json* roles = r.Array(j, place, "roles", false)) {
    for (size_t i = 0; i < roles->size(); ++i) {
      if (!(*roles)[i].is_string()) return r.Fail(place + "/roles/" + std::to_string(i), "expected a string");
      w.roles.push_back((*roles)[i].get<std::string>());
    }
  }
  if (r.Failed()) return false;
  if (const Json* children = r.Array(j, place, "children", false)) {
    if (depthLeft == 0) return r.Fail(place + "/children", "widgets nest too deeply");
    for (size_t i = 0; i < children->size(); ++i) {
      WidgetSpec child;
      if (!ReadWidget(r, (*children)[i], place + "/children/" + std::to_string(i), child, depthLeft - 1))
        return false;
      w.children.push_back(std::move(child));
    }
  }
  return !r.Failed();
}

bool ReadWidgets(Reader& r, const Json& list, const std::string& place, std::vector<WidgetSpec>& out) {
  for (size_t i = 0; i < list.size(); ++i) {
    WidgetSpec w;
    if (!ReadWidget(r, list[i], place + "/" + std::to_string(i), w, 32)) return false;
    out.push_back(std::move(w));
  }
  return true;
}

bool ReadLayout(const std::filesystem::path& path, WorldContent& content, std::string& error) {
  Reader r(WorldContent::LayoutFile, error);
  const std::optional<Json> doc = r.Parse(path);
  if (!doc || !r.OnlyKeys(*doc, "", {"version", "designSize", "screens", "overlays"}) || !r.Version(*doc))
    return false;
  float size[2] = {content.designSize.x, content.designSize.y};
  if (!r.Numbers(*doc, "", "designSize", size, 2, true)) return false;
  if (size[0] < 1.0f || size[1] < 1.0f) return r.Fail("/designSize", "both sides must be at least 1");
  content.designSize = {size[0], size[1]};

  const Json* screens = r.Array(*doc, "", "screens", true);
  if (!screens) return false;
  std::vector<std::optional<ScreenSpec>> byType(ScreenCount);
  for (size_t i = 0; i < screens->size(); ++i) {
    const std::string place = "/screens/" + std::to_string(i);
    const Json& s = (*screens)[i];
    if (!s.is_object()) return r.Fail(place, "expected a screen object");
    if (!r.OnlyKeys(s, place, {"screen", "active", "widgets", "navigation"})) return false;
    ScreenSpec spec;
    if (!r.String(s, place, "screen", spec.name, true) || !r.Bool(s, place, "active", spec.active))
      return false;
    spec.screen = -1;
    for (int t = 0; t < ScreenCount; ++t)
      if (spec.name == ScreenNames[t]) spec.screen = t;
    if (spec.screen < 0) return r.Fail(place + "/screen", "unknown screen \"" + spec.name + "\"");
    if (byType[static_cast<size_t>(spec.screen)])
      return r.Fail(place + "/screen", "screen \"" + spec.name + "\" is listed twice");
    if (const Json* widgets = r.Array(s, place, "widgets", false)) {
      if (!ReadWidgets(r, *widgets, place + "/widgets", spec.widgets)) return false;
    } else if (r.Failed()) {
      return false;
    }
    if (s.contains("navigation")) {
      NavigationSpec nav;
      if (!ReadNavigation(r, s["navigation"], place + "/navigation", nav)) return false;
      spec.navigation = std::move(nav);
    }
    if (!CheckReferences(r, spec.widgets, spec.navigation ? &*spec.navigation : nullptr, place)) return false;
    byType[static_cast<size_t>(spec.screen)] = std::move(spec);
  }
  for (int t = 0; t < ScreenCount; ++t) {
    if (!byType[static_cast<size_t>(t)])
      return r.Fail("/screens", std::string("screen \"") + ScreenNames[t] + "\" is missing");
    content.screens.push_back(std::move(*byType[static_cast<size_t>(t)]));
  }
  if (const Json* overlays = r.Array(*doc, "", "overlays", false)) {
    if (!ReadWidgets(r, *overlays, "/overlays", content.overlays)) return false;
    if (!CheckReferences(r, content.overlays, nullptr, "/overlays")) return false;
  }
  return !r.Failed();
}

bool ReadMaps(const std::filesystem::path& path, WorldContent& content, std::string& error) {
  Reader r(WorldContent::MapsFile, error);
  const std::optional<Json> doc = r.Parse(path);
  if (!doc || !r.OnlyKeys(*doc, "", {"version", "maps"}) || !r.Version(*doc)) return false;
  const Json* maps = r.Array(*doc, "", "maps", true);
  if (!maps) return false;
  if (maps->empty()) return r.Fail("/maps", "at least one map is needed");
  for (size_t i = 0; i < maps->size(); ++i) {
    const std::string place = "/maps/" + std::to_string(i);
    const Json& m = (*maps)[i];
    if (!m.is_object()) return r.Fail(place, "expected a map object");
    if (!r.OnlyKeys(m, place, {"name", "spawnPosition", "spawnRotation"})) return false;
    MapSpec spec;
    float p[3] = {};
    float e[3] = {};
    if (!r.String(m, place, "name", spec.name, true) || !r.Numbers(m, place, "spawnPosition", p, 3, true) ||
        !r.Numbers(m, place, "spawnRotation", e, 3))
      return false;
    if (spec.name.empty() || spec.name.find('/') != std::string::npos)
      return r.Fail(place + "/name", "a name must be non-empty and hold no '/'");
    spec.spawnPosition = {p[0], p[1], p[2]};
    spec.spawnEulerAngles = {e[0], e[1], e[2]};
    content.maps.push_back(std::move(spec));
  }
  return true;
}

}  // namespace

const WidgetSpec* WorldContent::FindWidget(const std::vector<WidgetSpec>& widgets, std::string_view path) {
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (const WidgetSpec& w : widgets) {
    if (w.name != head) continue;
    if (slash == std::string_view::npos) return &w;
    return FindWidget(w.children, path.substr(slash + 1));
  }
  return nullptr;
}

std::optional<WorldContent> WorldContent::Load(const std::filesystem::path& contentDir, std::string& error) {
  error.clear();
  WorldContent content;
  if (!ReadLayout(contentDir / LayoutFile, content, error)) return std::nullopt;
  if (!ReadMaps(contentDir / MapsFile, content, error)) return std::nullopt;
  return content;
}

}  // namespace sv
