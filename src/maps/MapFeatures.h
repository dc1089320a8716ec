#pragma once
// Features the designs add once the streets and blocks stand: hills, hedgerows and copses in the open
// country, rooms to walk into behind a building's door, and an even spread of job sites over the map.

#include <vector>

#include "maps/CityLayout.h"
#include "maps/MapPlaceMaker.h"
#include "maps/MapRandom.h"

namespace sv::MapFeatures {

/// Adds `hill` if it keeps clear of everything as AddHills' hills do; false when it would not.
bool TryHill(CityLayout& layout, const CityHill& hill, const CityRect& keepOut);
/// Up to `count` hills outside `keepOut` (the town), each clear of every road, block, building and
/// water and of each other, no steeper than the hill limit. Near a wrapping map's edge a hill may reach
/// over it: it rises on the other side too.
void AddHills(CityLayout& layout, MapRandom& rng, const CityRect& keepOut, int count, float minRadius,
              float maxRadius);
/// Trees along the verges of the roads outside `keepOut`, and clumps of them in the fields.
void AddCountryTrees(CityLayout& layout, MapRandom& rng, const CityRect& keepOut, int copses);
/// A room under `building`, its door in the middle of the front that faces the nearest road.
void AddInterior(CityLayout& layout, const CityBuilding& building);
/// `count` of `candidates` spread over the map: the first nearest `from`, each next the farthest from
/// those already picked.
std::vector<Kerbside> Spread(const std::vector<Kerbside>& candidates, int count, Vector2 from);

}  // namespace sv::MapFeatures
