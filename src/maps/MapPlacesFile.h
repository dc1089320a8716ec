#pragma once
// A map's named places as a content file, `content/maps/<Map>.places.json`, one place a line:
//
//   { "version": 1, "map": "Wrenfield",
//     "places": [ {"name": "spawn/0", "position": [0, 0.5, 0], "facing": 0, "size": [3, 2, 6]},
//                 {"name": "fire/Raffles Road/0", "position": [..], "facing": 90, "size": [2, 2, 2],
//                  "street": "Raffles Road"},
//                 {"name": "site/indoors/0", "position": [..], "facing": 0, "size": [..], "link": "interior/0"} ] }
//
// "facing" (degrees, 0 to 360), "size", "street" and "link" may be left out. The file is checked whole:
// names are segments joined by "/" and used once, and every link names a place of the file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "maps/MapPlaces.h"

namespace sv {

inline constexpr int kMapPlacesVersion = 1;

struct MapPlacesLoad {
  std::optional<MapPlaces> Places;
  /// Empty on success; otherwise "<file>: <place>: <what is wrong>".
  std::string Error;
  bool Ok() const { return Error.empty(); }
};

/// Reads and checks a places file; logs the error once on failure.
MapPlacesLoad LoadMapPlacesFile(const std::filesystem::path& file);
/// The same check on text already read; logs nothing.
MapPlacesLoad ParseMapPlaces(std::string_view text, std::string_view fileLabel);
/// The places as the file's JSON text (positions rounded to centimetres).
std::string MapPlacesToJson(const MapPlaces& places);

/// Whether `name` is segments of printable characters without "/" joined by "/".
bool IsPlaceName(std::string_view name);

}  // namespace sv
