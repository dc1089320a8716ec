#pragma once
// One logical control of the button table: which keys or axes to read for it on each device family. The
// names it holds are resolved to ids once (Resolve), and the input manager reads the ids.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "input/ControlId.h"
#include "platform/input/KeyCode.h"
#include "platform/input/NamedAxis.h"
#include "platform/input/PadControls.h"

namespace sv {

/// How a control is read in one column.
enum class InputType : int {
  Key = 0,   ///< one or more keys or pad buttons, each 1 while held, else 0
  Axis = 1,  ///< one or more named platform axes, each in −1..1
};

/// A keyboard key or a pad button; a held one reads 1. Pad buttons are read over every connected pad.
struct MappedKey {
  bool IsPadButton = false;
  KeyCode Key = KeyCode::None;      ///< used when IsPadButton is false
  PadButton Button = PadButton::A;  ///< used when IsPadButton is true

  static MappedKey Keyboard(KeyCode key) { return {false, key, PadButton::A}; }
  static MappedKey Pad(PadButton button) { return {true, KeyCode::None, button}; }
  bool operator==(const MappedKey&) const = default;
};

/// The columns, in the order the table stores them. The manager picks one per query from the main
/// controller's family.
enum class ButtonMapColumn : int { Keyboard, Xbox, Sony, Sony_DS3, Amazon, Default };
inline constexpr int kButtonMapColumnCount = 6;

struct ButtonMapping {
  std::string RefName;

  InputType KeyboardInputType = InputType::Key;
  std::vector<MappedKey> KeyboardKeyName;
  std::vector<std::string> KeyboardAxisName;

  InputType XboxInputType = InputType::Key;
  std::vector<MappedKey> XboxKeyName;
  std::vector<std::string> XboxAxisName;

  InputType SonyInputType = InputType::Key;
  std::vector<MappedKey> SonyKeyName;
  std::vector<std::string> SonyAxisName;

  InputType Sony_DS3InputType = InputType::Key;
  std::vector<MappedKey> Sony_DS3KeyName;
  std::vector<std::string> Sony_DS3AxisName;

  InputType AmazonInputType = InputType::Key;
  std::vector<MappedKey> AmazonKeyName;
  std::vector<std::string> AmazonAxisName;

  InputType DefaultInputType = InputType::Key;
  std::vector<MappedKey> DefaultKeyName;
  std::vector<std::string> DefaultAxisName;

  InputType& TypeOf(ButtonMapColumn column);
  const InputType& TypeOf(ButtonMapColumn column) const;
  std::vector<MappedKey>& KeysOf(ButtonMapColumn column);
  const std::vector<MappedKey>& KeysOf(ButtonMapColumn column) const;
  std::vector<std::string>& AxesOf(ButtonMapColumn column);
  const std::vector<std::string>& AxesOf(ButtonMapColumn column) const;

  /// The control RefName names, when it is one the game reads; set by Resolve.
  std::optional<ControlId> Id;
  /// Each column's axes as ids, in AxesOf's order; set by Resolve.
  const std::vector<NamedAxis>& AxisIdsOf(ButtonMapColumn column) const {
    return axisIds[static_cast<size_t>(column)];
  }
  /// Resolves RefName and the axis names to ids. An axis name that is no named axis is left out;
  /// returns false when there was one. Call after changing RefName or the axes.
  bool Resolve();

 private:
  std::array<std::vector<NamedAxis>, kButtonMapColumnCount> axisIds;
};

}  // namespace sv
