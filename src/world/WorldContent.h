#pragma once
// What the world is built from, read from the content folder and checked completely before anything is
// built: the interface layout ("ui/screens.json", with the roles its widgets may carry) and the maps
// ("maps.json"). A file that cannot be read or breaks the schema gives one error naming the file, the
// place in it and what is wrong ("ui/screens.json: screens[1].widgets[0].color: ...").

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentValue.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace sv {

/// The button action a widget runs (a ButtonHandler): names of ButtonHandler::ButtonType and EventType.
struct ButtonSpec {
  std::string action;
  std::string event = "OnClick";
  bool haptic = false;
  bool audio = false;
};

/// The on-screen joystick on a widget: the child that is the knob and the knob's travel in UI units.
struct JoystickSpec {
  std::string knob;
  float radius = 50.0f;
};

/// Controller navigation of a screen or of a widget (the dialog): the entries in order, as widget paths
/// below it ("Frame/YesButton"), and the one highlighted first.
struct NavigationSpec {
  int start = 0;
  std::vector<std::string> entries;
  /// This navigation belongs to the dialog and works while it is open.
  bool dialog = false;
  /// A widget's navigation that works while its widget shows on this screen (a ScreenType value; −1:
  /// none given). A screen's own navigation always serves that screen.
  int screen = -1;
};

/// One widget of the layout and its children. Positions and sizes in interface units.
struct WidgetSpec {
  enum class Type { Widget, Panel, Label, Sprite, Slider };
  std::string name;
  Type type = Type::Widget;
  Vector2 position;
  Vector2 size{100.0f, 100.0f};
  int depth = 0;
  Color color = Color::white();
  bool active = true;
  bool interactive = false;
  /// Relative anchors (left, bottom, right, top) to the parent widget, or the screen at the top.
  std::optional<std::array<float, 4>> anchors;
  /// Absolute offsets of the anchored sides, same order.
  std::array<float, 4> anchorOffsets{};
  std::string text;    ///< labels
  int fontSize = 20;   ///< labels
  std::string atlas;   ///< sprites
  std::string sprite;  ///< sprites
  /// A colour flash for a hint (a ping-pong colour tween, stopped at start).
  std::optional<Color> flashColor;
  float flashDuration = 0.5f;
  std::optional<ButtonSpec> button;
  /// A held pedal, steering or lean button: a VehicleAccelButtonHandler::Type name ("Accelerator").
  std::string pedal;
  std::optional<JoystickSpec> joystick;
  /// Sliders: this one is the look/steer sensitivity.
  bool sensitivity = false;
  std::optional<NavigationSpec> navigation;
  /// Buttons: a control of the button table that presses it while a keyboard or pad plays.
  std::string shortcut;
  /// Labels: the text names controls ("{btn_top} Get out|...") in the terms of the device in use.
  bool keyHint = false;
  /// Manager fields this widget fills ("MessagePopupManager.TitleLabel", "GameManager.VehicleModeUI").
  std::vector<std::string> roles;
  std::vector<WidgetSpec> children;
  /// Where it stands in its file ("screens[2].widgets[0]"), for error messages.
  std::string place;
};

/// A role the layout declares: what a widget carrying it must be, and how many may carry it.
struct RoleSpec {
  enum class Needs { Object, Panel, Label, Flash };
  enum class Count { ExactlyOne, AtMostOne, Any };
  Needs needs = Needs::Object;
  Count count = Count::Any;
};

/// One full-screen panel of the screen stack.
struct ScreenSpec {
  int screen = 0;  ///< ScreenManager::ScreenType value
  std::string name;
  bool active = false;
  std::vector<WidgetSpec> widgets;
  std::optional<NavigationSpec> navigation;
};

struct MapSpec {
  std::string name;
  Vector3 spawnPosition;
  Vector3 spawnEulerAngles;  ///< degrees
};

struct WorldContent {
  static constexpr int Version = 1;
  static constexpr const char* LayoutFile = "ui/screens.json";
  static constexpr const char* MapsFile = "maps.json";

  Vector2 designSize{1280.0f, 720.0f};
  /// Every screen type but Unknown, ordered by value.
  std::vector<ScreenSpec> screens;
  /// Drawn above the screens (the dialog).
  std::vector<WidgetSpec> overlays;
  /// Every role a widget may carry, by name ("IngameMessageManager.MessageLabel").
  std::map<std::string, RoleSpec, std::less<>> roles;
  std::vector<MapSpec> maps;

  /// The widget at `path` ("A/B") below `widgets`, or null.
  static const WidgetSpec* FindWidget(const std::vector<WidgetSpec>& widgets, std::string_view path);

  /// Reads and checks both files under `contentDir`. On failure returns nothing and sets `error`
  /// ("content: <file>: <place>: <what>").
  static std::optional<WorldContent> Load(const std::filesystem::path& contentDir, std::string& error);
};

/// Reads the content file `name` below `contentDir` through the content reader, naming it by `name` in
/// the error ("<name>: the file cannot be read" when it cannot be opened). "" on success.
std::string ReadNamedContent(const std::filesystem::path& contentDir, std::string_view name,
                             const std::function<void(const ContentValue& root)>& read);

}  // namespace sv
