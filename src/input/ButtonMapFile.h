#pragma once
// The button table as content: a JSON file with a version field, checked whole at load. A file that
// fails the check yields no table at all and one error naming the file, the place and what is wrong.
//
//   { "version": 1,
//     "controls": [
//       { "name": "btn_select",
//         "Keyboard": { "type": "Key", "keys": ["escape"] },
//         "Xbox": { "type": "Key", "keys": ["pad:back", "escape"] },
//         ... one object for each of Keyboard, Xbox, Sony, Sony_DS3, Amazon, Default ... },
//       { "name": "left_analog_horizontal", "Xbox": { "type": "Axis", "axes": ["leftx"] }, ... } ] }
//
// Keys are keyboard key names or numbers ("escape", "left shift", 273) or pad buttons by their standard
// mapping name after "pad:" ("pad:a", "pad:dpup"). Axes are the platform's axis names. Every control the
// game reads must be present, once.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "input/ButtonMapping.h"

namespace sv {

inline constexpr int kButtonMapVersion = 1;

struct ButtonMapLoad {
  std::vector<ButtonMapping> Map;
  /// Empty on success; otherwise "<file>: <place>: <what is wrong>".
  std::string Error;
  bool Ok() const { return Error.empty(); }
};

/// Reads and checks a button-map file; on failure logs the error once (as an error line) and returns it.
ButtonMapLoad LoadButtonMapFile(const std::filesystem::path& file);

/// The same check on text already read; `fileLabel` names the file in the error.
ButtonMapLoad ParseButtonMap(std::string_view text, std::string_view fileLabel);

/// The column's name as the file spells it ("Keyboard", "Sony_DS3", ...).
std::string_view ButtonMapColumnName(ButtonMapColumn column);

}  // namespace sv
