#pragma once
// A map's fire jobs from its named places: every fire location "fire/<name>" in the order the map
// lists them (on the first map the order of the calls), with its fires "fire/<name>/<n>", and the
// fire stations ("station/fire/<n>") and hydrants ("hydrant/<n>") where an engine fills its tank.
// The places say where; how stubborn each fire is is the fire jobs' own choice: the fires of a
// location differ, from a quick one (0.6) to a stubborn one (2.2).

#include <vector>

#include "fire/FireLocationBuilder.h"
#include "platform/math/Vector3.h"

namespace sv {

class MapPlaces;

std::vector<FireLocationSpec> FireLocationsFromPlaces(const MapPlaces& places);
/// World points in metres, stations first.
std::vector<Vector3> FireRefillPoints(const MapPlaces& places);

}  // namespace sv
