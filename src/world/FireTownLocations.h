#pragma once
// Where the fires of a town burn: a fire location at each of a spread of its buildings, each named
// after its street ("fire/Raffles Road") with two to four fires along the building's street front
// ("fire/Raffles Road/1" ...) of different difficulty. The first map's eleven locations come in the
// order of the fire calls; the second map has three.
//
// The towns of this build carry no named places, so the streets' names are given to the buildings
// here, farthest from the spawn first and then each as far from the others as can be.

#include <vector>

#include "fire/FireLocationBuilder.h"

namespace sv {

struct CityLayout;

/// The street names of map `mapIndex`'s fire locations, in the calls' order.
const std::vector<const char*>& FireStreets(int mapIndex);
/// The fire locations of `town`, map `mapIndex` of the game; `spawn` is the map's spawn point
/// (metres, world).
std::vector<FireLocationSpec> FireLocationsOfTown(const CityLayout& town, int mapIndex, Vector3 spawn);

}  // namespace sv
