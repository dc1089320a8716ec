#pragma once
// A small piece of a map: everything of a layout inside a rectangle, with roads that run out of it cut
// off at its edge. The ground and its size stay as they were, so a cut stands where it stood in the whole
// map. Tests and benchmarks build a cut where the whole map would cost more than they need.

#include "maps/CityLayout.h"
#include "maps/MapPlaces.h"

namespace sv {

/// Roads, junctions, blocks, hospitals, stations, interiors, lamps and trees inside `area`; water and
/// barriers clipped to it; hills that reach into it. The cut does not wrap. Hospitals outside are
/// dropped, so a cut holds a hospital only when its area has one.
CityLayout CutCityLayout(const CityLayout& layout, const CityRect& area);
/// The places inside `area` (with every part of a place kept together with its parent).
MapPlaces CutMapPlaces(const MapPlaces& places, const CityRect& area);

}  // namespace sv
