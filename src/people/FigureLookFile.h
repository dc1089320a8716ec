#pragma once
// The people's looks as a content file, content/people.json:
//
//   { "version": 1,
//     "looks": [ { "name": "Paramedic", "skin": "#C68E6A", "hair": "#2B1B10", "top": "#2E6B3A",
//                  "trousers": "#1F3D26", "shoes": "#151515", "sleeves": "long", "bands": "#D8F03A",
//                  "hat": "#E8C21A", "height": 1.02 } ] }
//
// Colours are "#RRGGBB". "sleeves" ("long" or "short", long when left out), "bands", "hat" and
// "height" (1) may be left out. Names are unique; at least one look is needed.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "people/FigureLook.h"

namespace sv {

inline constexpr int kFigureLookFileVersion = 1;

struct FigureLookLoad {
  std::vector<FigureLook> Looks;
  /// Empty on success; otherwise "<file>: <place>: <what is wrong>".
  std::string Error;
  bool Ok() const { return Error.empty(); }
};

/// Reads and checks the looks' text. Logs nothing.
FigureLookLoad ParseFigureLooks(std::string_view text, std::string_view fileLabel);
/// The same for a file; logs the error once on failure.
FigureLookLoad LoadFigureLooks(const std::filesystem::path& file);

}  // namespace sv
