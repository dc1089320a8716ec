/*
 * Turns a map's named places into fire location specs and a flat list of refill positions. Each
 * place under "fire" is looked up again by its own name to find its fires.
 */
#include "fire/FirePlaces.h"

#include "maps/MapPlaces.h"

namespace sv {

namespace {

constexpr float kDifficulties[] = {0.6f, 1.0f, 1.6f, 2.2f};

}  // namespace

std::vector<FireLocationSpec> FireLocationsFromPlaces(const MapPlaces& places) {
  std::vector<FireLocationSpec> out;
  for (const MapPlace* location : places.Children("fire")) {
    FireLocationSpec spec{location->Name, {}};
    for (const MapPlace* fire : places.Children(location->Name)) {
      FirePoint point;
      point.Name = fire->Name;
      point.Position = fire->Position;
      // Location index plus fire index, wrapped at four: the first location starts at 0.6, the
      // second at 1.0. out.size() is the current location's index only because the spec is pushed
      // after its fires.
      point.Difficulty = kDifficulties[(out.size() + spec.Fires.size()) % std::size(kDifficulties)];
      point.Size = fire->Size.x;
      spec.Fires.push_back(std::move(point));
    }
    out.push_back(std::move(spec));
  }
  return out;
}

std::vector<Vector3> FireRefillPoints(const MapPlaces& places) {
  std::vector<Vector3> out;
  for (const char* parent : {"station/fire", "hydrant"})
    for (const MapPlace* place : places.Children(parent)) out.push_back(place->Position);
  return out;
}

}  // namespace sv
