#pragma once
// The two maps the game ships, each laid out from a seed: the streets, blocks and landmarks of the
// layout, and the named places the jobs and fires refer to.

#include <cstdint>

#include "maps/CityLayout.h"
#include "maps/MapPlaces.h"

namespace sv {

struct DesignedMap {
  CityLayout Layout;
  MapPlaces Places;
};

/// Wrenfield: a town filling most of a 4496 m square that wraps at its edge — a tall centre round the
/// spawn junction, residential districts, docks and industry by the river, a park with a lake, the
/// downtown bay — inside a ring of avenues, and a belt of farmland and hills whose roads run on over the
/// seam.
DesignedMap DesignWrenfield(uint32_t seed);
/// Harbourside: a town by the sea on a bounded map — the waterfront with its piers, the streets behind,
/// hills to the north — walled in where the sea does not stop the player.
DesignedMap DesignHarbourside(uint32_t seed);

}  // namespace sv
