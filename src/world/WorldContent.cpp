/*
 * Turns the layout and maps files into a checked WorldContent. Load passes each file through
 * ReadNamedContent to ReadLayout or ReadMaps, which descend through the small Read functions and
 * fill plain spec structs. A rule that is broken calls Fail on the value at fault, and the code
 * after such a call relies on it not returning. References between widgets are checked in a second
 * pass, once the widgets they may point to have been read.
 */
#include "world/WorldContent.h"

#include <cctype>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>

#include "game/ButtonHandler.h"

namespace sv {
namespace {

// The position in this table is the number stored in ScreenSpec::screen and
// NavigationSpec::screen, and also the order of WorldContent::screens. BikeSelect is 7, for
// example, so moving a name renumbers screens.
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
// Must equal the number of names above: a larger value would read past the table, a smaller one
// would make the last names unknown.
constexpr int ScreenCount = 10;
constexpr float kFar = 1.0e6f;  // interface units and metres beyond any layout or map

// Accepts the whole int range when reading, so that a wrong number gets the message about versions
// and not one about ranges.
void ReadVersion(const ContentValue& root) {
  const int version = root["version"].Int(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  if (version != WorldContent::Version)
    root["version"].Fail("version " + std::to_string(version) + " is not supported (expected " +
                         std::to_string(WorldContent::Version) + ")");
}

/// "RRGGBB" or "RRGGBBAA".
Color ReadColor(const ContentValue& v) {
  // A value that is not a string becomes empty text, which fails the length test below and so gets
  // the same message as a malformed colour.
  const std::string text = v.IsString() ? v.String() : std::string();
  bool ok = text.size() == 6 || text.size() == 8;
  // The cast matters because isxdigit is undefined for negative char values, which non-ASCII text
  // can produce.
  for (char c : text) ok = ok && std::isxdigit(static_cast<unsigned char>(c));
  if (!ok) v.Fail("expected a colour as \"RRGGBB\" or \"RRGGBBAA\"");
  // Takes the offset of a channel's first digit and scales its two hex digits to 0..1. "FF8000"
  // gives 255/255 = 1, 128/255 = about 0.5 and 0. The digits were checked above, so stoi cannot
  // throw.
  auto channel = [&](size_t i) {
    return static_cast<float>(std::stoi(text.substr(i, 2), nullptr, 16)) / 255.0f;
  };
  // Six digits carry no alpha, which then counts as opaque.
  return Color(channel(0), channel(2), channel(4), text.size() == 8 ? channel(6) : 1.0f);
}

// Asks for exactly four items because all four are indexed without a further check.
std::array<float, 4> ReadFour(const ContentValue& v) {
  const std::vector<ContentValue> items = v.Items(4, 4);
  return {items[0].Float(-kFar, kFar), items[1].Float(-kFar, kFar), items[2].Float(-kFar, kFar),
          items[3].Float(-kFar, kFar)};
}

/// A name that can be part of a path: not empty, no '/'.
std::string ReadName(const ContentValue& object) {
  const ContentValue v = object["name"];
  const std::string name = v.String();
  // FindWidget splits paths at '/', so a widget with one in its name could not be found by any
  // path.
  if (name.empty() || name.find('/') != std::string::npos) v.Fail("a name must be non-empty and hold no '/'");
  return name;
}

// Checks only what the object itself can show: that the screen is known and `start` lies within
// the entries. Whether the entries name real widgets is left to CheckReferences, since the widgets
// are not at hand here.
NavigationSpec ReadNavigation(const ContentValue& n) {
  n.OnlyKeys({"start", "entries", "dialog", "screen"});
  NavigationSpec out;
  out.start = n.Int("start", 0, 0, 1000);
  out.dialog = n.Bool("dialog", false);
  if (auto screen = n.Find("screen")) {
    const std::string name = screen->String();
    for (int t = 0; t < ScreenCount; ++t)
      if (name == ScreenNames[t]) out.screen = t;
    // Relies on NavigationSpec starting with a negative screen; it stays negative when the loop
    // finds no match.
    if (out.screen < 0) screen->Fail("unknown screen " + Quoted(name));
  }
  for (const ContentValue& entry : n["entries"].Items()) out.entries.push_back(entry.String());
  if (out.entries.empty()) n["entries"].Fail("at least one entry is needed");
  // `start` counts from zero, so with three entries 0 to 2 pass and 3 fails. The default of 0 is
  // why an empty list is refused first.
  if (out.start >= static_cast<int>(out.entries.size()))
    n["start"].Fail("there is no entry " + std::to_string(out.start));
  return out;
}

// A widget without a type is a plain one. The default matches the first test, so the final Fail is
// reached only when `v` holds a value.
WidgetSpec::Type ReadType(const ContentValue& w) {
  const std::optional<ContentValue> v = w.Find("type");
  const std::string type = v ? v->String() : "widget";
  if (type == "widget") return WidgetSpec::Type::Widget;
  if (type == "panel") return WidgetSpec::Type::Panel;
  if (type == "label") return WidgetSpec::Type::Label;
  if (type == "sprite") return WidgetSpec::Type::Sprite;
  if (type == "slider") return WidgetSpec::Type::Slider;
  v->Fail("unknown widget type " + Quoted(type) + " (widget, panel, label, sprite or slider)");
}

// Keys that are absent leave the defaults of WidgetSpec in place.
void ReadPlacement(const ContentValue& j, WidgetSpec& w) {
  if (auto p = j.Find("position")) w.position = p->Vec2(kFar);
  if (auto size = j.Find("size")) {
    w.size = size->Vec2(kFar);
    if (w.size.x < 0.0f || w.size.y < 0.0f) size->Fail("sizes must not be negative");
  }
  w.depth = j.Int("depth", w.depth, -1000000, 1000000);
  if (auto anchors = j.Find("anchors")) w.anchors = ReadFour(*anchors);
  if (auto offsets = j.Find("anchorOffsets")) {
    // Tests the field filled just above, so anchors have to be read before their offsets.
    if (!w.anchors) offsets->Fail("needs \"anchors\"");
    w.anchorOffsets = ReadFour(*offsets);
  }
}

// Needs `w.type` to be set already, because text and atlas keys are accepted only on the matching
// type.
void ReadLooks(const ContentValue& j, WidgetSpec& w) {
  if (auto color = j.Find("color")) w.color = ReadColor(*color);
  w.active = j.Bool("active", w.active);
  w.interactive = j.Bool("interactive", w.interactive);
  w.text = j.String("text", w.text);
  w.fontSize = j.Int("fontSize", w.fontSize, 1, 1000);
  w.atlas = j.String("atlas", w.atlas);
  w.sprite = j.String("sprite", w.sprite);
  // Asks whether the key is present, not what it holds, so even a value equal to the default is
  // refused on another type.
  if ((j.Has("text") || j.Has("fontSize")) && w.type != WidgetSpec::Type::Label)
    j.Fail("\"text\" and \"fontSize\" belong to labels");
  if ((j.Has("atlas") || j.Has("sprite")) && w.type != WidgetSpec::Type::Sprite)
    j.Fail("\"atlas\" and \"sprite\" belong to sprites");
  if (auto flash = j.Find("flash")) {
    flash->OnlyKeys({"color", "duration"});
    // A flash needs its colour; only the duration may be left out.
    w.flashColor = ReadColor((*flash)["color"]);
    w.flashDuration = flash->Float("duration", w.flashDuration, 0.01f, 60.0f);
  }
}

// Both names are looked up in ButtonHandler while loading, so a misspelt action stops the load
// instead of leaving a button that does nothing. The default event goes through the same check.
ButtonSpec ReadButton(const ContentValue& b) {
  b.OnlyKeys({"action", "event", "haptic", "audio"});
  ButtonSpec button;
  button.action = b["action"].String();
  button.event = b.String("event", button.event);
  button.haptic = b.Bool("haptic", false);
  button.audio = b.Bool("audio", false);
  if (!ButtonHandler::ButtonTypeFromName(button.action))
    b["action"].Fail("unknown button action " + Quoted(button.action));
  if (!ButtonHandler::EventTypeFromName(button.event))
    b["event"].Fail("unknown event type " + Quoted(button.event));
  return button;
}

// Runs after the type is known, and reads the button before the shortcut, which depends on it.
void ReadControls(const ContentValue& j, WidgetSpec& w) {
  if (auto button = j.Find("button")) w.button = ReadButton(*button);
  if (auto pedal = j.Find("pedal")) {
    w.pedal = pedal->String();
    bool known = false;
    for (std::string_view name :
         {"Accelerator", "Break", "LeftTurn", "RightTurn", "LeanForward", "LeanBackward"})
      known = known || w.pedal == name;
    if (!known) pedal->Fail("unknown pedal " + Quoted(w.pedal));
  }
  if (auto js = j.Find("joystick")) {
    js->OnlyKeys({"knob", "radius"});
    // The knob is kept as a name only. The children have not been read yet, so CheckTree looks it
    // up later.
    w.joystick = JoystickSpec{(*js)["knob"].String(), js->Float("radius", 50.0f, 1.0f, 10000.0f)};
  }
  w.sensitivity = j.Bool("sensitivity", false);
  // Only a true value is refused here: `false` is accepted on any widget type. The same goes for
  // keyHint below.
  if (w.sensitivity && w.type != WidgetSpec::Type::Slider) j["sensitivity"].Fail("belongs to sliders");
  if (auto nav = j.Find("navigation")) w.navigation = ReadNavigation(*nav);
  w.shortcut = j.String("shortcut", "");
  // Unlike the flags, a shortcut is refused by its presence, so even an empty one needs a button.
  if (j.Has("shortcut") && !w.button) j["shortcut"].Fail("belongs to buttons");
  w.keyHint = j.Bool("keyHint", false);
  if (w.keyHint && w.type != WidgetSpec::Type::Label) j["keyHint"].Fail("belongs to labels");
  if (auto roles = j.Find("roles"))
    for (const ContentValue& role : roles->Items()) w.roles.push_back(role.String());
}

// Reads one widget and, by recursion, its children. The type comes before looks and controls
// because both test it. OnlyKeys makes a misspelt key an error, so a new property must be added to
// that list as well as read.
WidgetSpec ReadWidget(const ContentValue& j, int depthLeft) {
  if (!j.IsObject()) j.Fail("expected a widget object");
  j.OnlyKeys({"name",   "type",        "position",    "size",          "depth",    "color",
              "active", "interactive", "anchors",     "anchorOffsets", "text",     "fontSize",
              "atlas",  "sprite",      "flash",       "roles",         "children", "button",
              "pedal",  "joystick",    "sensitivity", "navigation",    "shortcut", "keyHint"});
  WidgetSpec w;
  w.place = j.Place();
  w.name = ReadName(j);
  w.type = ReadType(j);
  ReadPlacement(j, w);
  ReadLooks(j, w);
  ReadControls(j, w);
  if (auto children = j.Find("children")) {
    // Bounds the recursion. Top-level widgets start with 32 and each level takes one off, so 33
    // levels are possible; at zero even an empty "children" list fails.
    if (depthLeft == 0) children->Fail("widgets nest too deeply");
    for (const ContentValue& child : children->Items())
      w.children.push_back(ReadWidget(child, depthLeft - 1));
  }
  return w;
}

// Keeps one spec per list item in the same order, which CheckTree depends on to pair them up
// again.
std::vector<WidgetSpec> ReadWidgets(const ContentValue& list) {
  std::vector<WidgetSpec> out;
  for (const ContentValue& w : list.Items()) out.push_back(ReadWidget(w, 32));
  return out;
}

/// Every entry names a widget below `widgets`; the joystick's knob is a child of its widget.
void CheckReferences(const ContentValue& at, const std::vector<WidgetSpec>& widgets,
                     const NavigationSpec* nav) {
  if (nav) {
    // Runs parallel to `nav->entries`, so entry i of the spec is also item i of the source and the
    // failure points at the exact entry.
    const ContentValue entries = at["navigation"]["entries"];
    for (size_t i = 0; i < nav->entries.size(); ++i)
      if (!WorldContent::FindWidget(widgets, nav->entries[i]))
        entries[i].Fail("no widget " + Quoted(nav->entries[i]) + " here");
  }
}

// Walks the source list and the specs side by side, so a broken reference is reported at its place
// in the file. Knobs and navigation entries are searched from the widget's own children, not from
// the whole screen.
void CheckTree(const ContentValue& list, const std::vector<WidgetSpec>& widgets) {
  for (size_t i = 0; i < widgets.size(); ++i) {
    const WidgetSpec& w = widgets[i];
    const ContentValue at = list[i];
    if (w.joystick && !WorldContent::FindWidget(w.children, w.joystick->knob))
      at["joystick"]["knob"].Fail("no child " + Quoted(w.joystick->knob));
    CheckReferences(at, w.children, w.navigation ? &*w.navigation : nullptr);
    if (!w.children.empty()) CheckTree(at["children"], w.children);
  }
}

// Reads the widgets first and the navigation after them, then checks the screen's entries against
// its top-level widgets. Navigation on a nested widget is covered by CheckTree.
ScreenSpec ReadScreen(const ContentValue& s) {
  if (!s.IsObject()) s.Fail("expected a screen object");
  s.OnlyKeys({"screen", "active", "widgets", "navigation"});
  ScreenSpec spec;
  spec.name = s["screen"].String();
  spec.screen = -1;
  for (int t = 0; t < ScreenCount; ++t)
    if (spec.name == ScreenNames[t]) spec.screen = t;
  // The -1 set above survives only if no name matched; ReadLayout uses the number as an index
  // without testing it again.
  if (spec.screen < 0) s["screen"].Fail("unknown screen " + Quoted(spec.name));
  spec.active = s.Bool("active", false);
  if (auto widgets = s.Find("widgets")) {
    spec.widgets = ReadWidgets(*widgets);
    CheckTree(*widgets, spec.widgets);
  }
  if (auto nav = s.Find("navigation")) spec.navigation = ReadNavigation(*nav);
  CheckReferences(s, spec.widgets, spec.navigation ? &*spec.navigation : nullptr);
  return spec;
}

// Both keys are optional: an empty object means any number of plain objects. The defaults are
// accepted values, so each Fail concerns a key that is really present.
RoleSpec ReadRole(const ContentValue& r) {
  r.OnlyKeys({"needs", "count"});
  RoleSpec role;
  const std::string needs = r.String("needs", "object");
  if (needs == "object")
    role.needs = RoleSpec::Needs::Object;
  else if (needs == "panel")
    role.needs = RoleSpec::Needs::Panel;
  else if (needs == "label")
    role.needs = RoleSpec::Needs::Label;
  else if (needs == "flash")
    role.needs = RoleSpec::Needs::Flash;
  else
    r["needs"].Fail("must be \"object\", \"panel\", \"label\" or \"flash\"");
  const std::string count = r.String("count", "any");
  if (count == "one")
    role.count = RoleSpec::Count::ExactlyOne;
  else if (count == "at most one")
    role.count = RoleSpec::Count::AtMostOne;
  else if (count == "any")
    role.count = RoleSpec::Count::Any;
  else
    r["count"].Fail("must be \"one\", \"at most one\" or \"any\"");
  return role;
}

// Fills the layout half of the content. The screens may stand in any order in the file, but each
// known screen must appear exactly once.
void ReadLayout(const ContentValue& root, WorldContent& content) {
  root.OnlyKeys({"version", "designSize", "roles", "screens", "overlays"});
  ReadVersion(root);
  content.designSize = root["designSize"].Vec2(kFar);
  if (content.designSize.x < 1.0f || content.designSize.y < 1.0f)
    root["designSize"].Fail("both sides must be at least 1");
  const ContentValue roles = root["roles"];
  for (const std::string& name : roles.Keys()) content.roles.emplace(name, ReadRole(roles[name]));

  // One slot per screen number. If the file lists Menu before Loading, they still land in slots 1
  // and 0, and a slot already filled reveals a duplicate.
  std::vector<std::optional<ScreenSpec>> byType(ScreenCount);
  const ContentValue screens = root["screens"];
  for (const ContentValue& s : screens.Items()) {
    ScreenSpec spec = ReadScreen(s);
    std::optional<ScreenSpec>& slot = byType[static_cast<size_t>(spec.screen)];
    if (slot) s["screen"].Fail("screen " + Quoted(spec.name) + " is listed twice");
    slot = std::move(spec);
  }
  for (int t = 0; t < ScreenCount; ++t) {
    if (!byType[static_cast<size_t>(t)])
      screens.Fail(std::string("screen \"") + ScreenNames[t] + "\" is missing");
    // Every slot is known to be filled by now, so the result has ScreenCount entries and
    // `screens[t]` is the screen numbered t.
    content.screens.push_back(std::move(*byType[static_cast<size_t>(t)]));
  }
  if (auto overlays = root.Find("overlays")) {
    content.overlays = ReadWidgets(*overlays);
    CheckTree(*overlays, content.overlays);
  }
}

// Keeps the maps in file order. A spawn position is required, while a missing rotation leaves the
// default of MapSpec.
void ReadMaps(const ContentValue& root, WorldContent& content) {
  root.OnlyKeys({"version", "maps"});
  ReadVersion(root);
  const ContentValue maps = root["maps"];
  if (maps.Size() == 0) maps.Fail("at least one map is needed");
  for (const ContentValue& m : maps.Items()) {
    if (!m.IsObject()) m.Fail("expected a map object");
    m.OnlyKeys({"name", "spawnPosition", "spawnRotation"});
    MapSpec spec;
    spec.name = ReadName(m);
    spec.spawnPosition = m["spawnPosition"].Vec3(kFar);
    if (auto rotation = m.Find("spawnRotation")) spec.spawnEulerAngles = rotation->Vec3(kFar);
    content.maps.push_back(std::move(spec));
  }
}

}  // namespace

// Returns an empty string on success and the error text otherwise, which is how Load tells the two
// apart.
std::string ReadNamedContent(const std::filesystem::path& contentDir, std::string_view name,
                             const std::function<void(const ContentValue& root)>& read) {
  std::ifstream in(contentDir / name, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  // An empty file is not caught here: copying nothing sets the fail bit on `text`, not on `in`, so
  // ReadContent receives empty text.
  if (!in || in.bad()) return std::string(name) + ": the file cannot be read";
  return ReadContent(text.str(), name, read);
}

// Takes one path step per call: "Panel/Knob" finds "Panel" here, then searches its children for
// "Knob". The first sibling with a matching name decides, and later ones of the same name are not
// tried. The pointer refers into `widgets`, so it lasts only while that vector is unchanged.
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

// The maps are read only if the layout was good, so `error` holds the first problem. A half-filled
// `content` is dropped on failure, and on success `error` is left empty.
std::optional<WorldContent> WorldContent::Load(const std::filesystem::path& contentDir, std::string& error) {
  WorldContent content;
  error =
      ReadNamedContent(contentDir, LayoutFile, [&](const ContentValue& root) { ReadLayout(root, content); });
  if (error.empty())
    error =
        ReadNamedContent(contentDir, MapsFile, [&](const ContentValue& root) { ReadMaps(root, content); });
  if (!error.empty()) {
    error = "content: " + error;
    return std::nullopt;
  }
  return content;
}

}  // namespace sv
