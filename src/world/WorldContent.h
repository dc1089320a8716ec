#pragma once
// What the world is built from, read from the content folder and checked completely before anything is
// built: the interface layout ("ui/screens.json") and the maps ("maps.json"). A file that cannot be read
// or breaks the schema gives one error naming the file, the place in it and what is wrong.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace sv {

/// One widget of the layout and its children. Positions and sizes in interface units.
struct WidgetSpec {
  enum class Type { Widget, Panel, Label, Sprite };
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
  /// Manager fields this widget fills ("MessagePopupManager.TitleLabel", "GameManager.VehicleModeUI").
  std::vector<std::string> roles;
  std::vector<WidgetSpec> children;
  /// Where it stands in its file ("/screens/2/widgets/0"), for error messages.
  std::string place;
};

/// One full-screen panel of the screen stack.
struct ScreenSpec {
  int screen = 0;  ///< ScreenManager::ScreenType value
  std::string name;
  bool active = false;
  std::vector<WidgetSpec> widgets;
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
  std::vector<MapSpec> maps;

  /// Reads and checks both files under `contentDir`. On failure returns nothing and sets `error`.
  static std::optional<WorldContent> Load(const std::filesystem::path& contentDir, std::string& error);
};

}  // namespace sv
