/*
 * Lays out the chosen design from its seed and adds the road graph built from that same layout.
 */
#include "maps/CityGenerator.h"

#include "maps/MapDesigns.h"
#include "maps/RoadGraphBuilder.h"

namespace sv {

GeneratedMap GenerateMap(const CityGeneratorSettings& settings) {
  DesignedMap designed = settings.Design == MapDesign::Harbourside ? DesignHarbourside(settings.Seed)
                                                                   : DesignWrenfield(settings.Seed);
  GeneratedMap map;
  // Has to come before the next line, which moves the layout out of `designed`.
  map.Roads = BuildRoadGraph(designed.Layout);
  map.Layout = std::move(designed.Layout);
  map.Places = std::move(designed.Places);
  return map;
}

CityLayout GenerateCity(const CityGeneratorSettings& settings) { return GenerateMap(settings).Layout; }

// The match is exact, capitals included, so "wrenfield" gives none.
std::optional<CityGeneratorSettings> ShippedMapSettings(std::string_view name) {
  if (name == "Wrenfield") return CityGeneratorSettings{MapDesign::Wrenfield, 8};
  if (name == "Harbourside") return CityGeneratorSettings{MapDesign::Harbourside, 21};
  return std::nullopt;
}

}  // namespace sv
