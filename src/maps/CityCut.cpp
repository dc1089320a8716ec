/*
 * Cuts a layout and its named places down to one rectangle, leaving coordinates as they were.
 * Roads, water and barriers are clipped; junctions, blocks, hospital bays and station aprons have
 * to fit whole; the rest goes by a point or a reach. Both functions work on copies, and both need
 * the same area for places and streets to match.
 */
#include "maps/CityCut.h"

#include <algorithm>

namespace sv {

namespace {
bool Inside(const CityRect& area, const CityRect& r) { return area.Contains(r.Min) && area.Contains(r.Max); }
}  // namespace

CityLayout CutCityLayout(const CityLayout& layout, const CityRect& area) {
  CityLayout cut;
  cut.Name = layout.Name;
  cut.Seed = layout.Seed;
  cut.Origin = layout.Origin;
  cut.GroundSize = layout.GroundSize;
  cut.Wraps = false;
  cut.KerbHeight = layout.KerbHeight;
  for (CityRoad road : layout.Roads) {
    const CityRect r = road.Area().Intersection(area);
    if (r.Empty()) continue;
    // Only the length is cut: a road along x from 0 to 100 in an area from 40 to 200 gets Length
    // 60 and Center.x 70, while its width stays whole even where the area's edge runs along it.
    const float lo = road.AlongX ? r.Min.x : r.Min.y, hi = road.AlongX ? r.Max.x : r.Max.y;
    if (hi - lo < 0.5f) continue;
    road.Length = hi - lo;
    if (road.AlongX)
      road.Center.x = (lo + hi) * 0.5f;
    else
      road.Center.y = (lo + hi) * 0.5f;
    cut.Roads.push_back(road);
  }
  for (const CityJunction& j : layout.Junctions)
    if (Inside(area, j.Area())) cut.Junctions.push_back(j);
  for (const CityBlock& b : layout.Blocks)
    if (Inside(area, b.Area)) cut.Blocks.push_back(b);
  for (const CityHospital& h : layout.Hospitals)
    if (Inside(area, h.Bay) && area.Contains(h.Center)) cut.Hospitals.push_back(h);
  for (const CityStation& s : layout.Stations)
    if (Inside(area, s.Apron) && area.Contains(s.Center)) cut.Stations.push_back(s);
  for (CityWater w : layout.Waters) {
    w.Area = w.Area.Intersection(area);
    if (!w.Area.Empty()) cut.Waters.push_back(w);
  }
  for (const CityHill& h : layout.Hills)
    if (area.Distance(h.Center) < h.Radius) cut.Hills.push_back(h);
  for (CityBarrier b : layout.Barriers) {
    b.Area = b.Area.Intersection(area);
    if (!b.Area.Empty()) cut.Barriers.push_back(b);
  }
  for (const CityInterior& i : layout.Interiors)
    if (area.Contains(i.Door)) cut.Interiors.push_back(i);
  for (Vector2 p : layout.Lamps)
    if (area.Contains(p)) cut.Lamps.push_back(p);
  for (Vector2 p : layout.Trees)
    if (area.Contains(p)) cut.Trees.push_back(p);
  return cut;
}

MapPlaces CutMapPlaces(const MapPlaces& places, const CityRect& area) {
  MapPlaces cut;
  cut.MapName = places.MapName;
  for (const MapPlace& p : places.All()) {
    // A part goes with its parent ("site/fire/0/patient/0" with "site/fire/0"): the shortest name
    // above it that is a place of its own.
    const MapPlace* anchor = &p;
    // Tries "site", then "site/fire", then "site/fire/0", and stops at the first that exists; with
    // none, the place stands for itself.
    for (size_t slash = p.Name.find('/'); slash != std::string::npos; slash = p.Name.find('/', slash + 1))
      if (const MapPlace* found = places.Find(std::string_view(p.Name).substr(0, slash))) {
        anchor = found;
        break;
      }
    // Interiors lie under the ground: their door decides.
    const MapPlace* door = places.Find(anchor->Name + "/door");
    const Vector3 at = door ? door->Position : anchor->Position;
    if (area.Contains({at.x, at.z})) cut.Add(p);
  }
  // A link to a place that did not make the cut goes too.
  MapPlaces kept;
  kept.MapName = cut.MapName;
  // Links need a second pass, since a place may link to one further down the list that the first
  // pass has not reached yet.
  for (const MapPlace& p : cut.All()) {
    MapPlace copy = p;
    if (!copy.Link.empty() && !cut.Find(copy.Link)) copy.Link.clear();
    kept.Add(copy);
  }
  return kept;
}

}  // namespace sv
