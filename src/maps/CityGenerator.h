#pragma once
// The map generator: one of the game's two map designs laid out from a seed, with its road graph and its
// named places. The same settings always give the same map, byte for byte, on every machine (own
// integer random numbers, no library distributions).

#include <cstdint>
#include <optional>
#include <string_view>

#include "maps/CityLayout.h"
#include "maps/MapPlaces.h"
#include "maps/RoadGraph.h"

namespace sv {

enum class MapDesign { Wrenfield, Harbourside };

struct CityGeneratorSettings {
  MapDesign Design = MapDesign::Wrenfield;
  uint32_t Seed = 8;
};

struct GeneratedMap {
  CityLayout Layout;
  RoadGraph Roads;
  MapPlaces Places;
};

GeneratedMap GenerateMap(const CityGeneratorSettings& settings);
/// The layout alone.
CityLayout GenerateCity(const CityGeneratorSettings& settings);
/// The settings the shipped map of that name was made with ("Wrenfield", "Harbourside"); none for others.
std::optional<CityGeneratorSettings> ShippedMapSettings(std::string_view name);

}  // namespace sv
