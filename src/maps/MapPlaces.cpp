/*
 * Keeps places in a vector in the order they came, with a map from name to vector index beside it.
 * Add fills both, and the lookups hand out pointers into the vector, which a later Add may leave
 * dangling when the vector grows.
 */
#include "maps/MapPlaces.h"

#include <cmath>

namespace sv {

Vector3 MapPlace::Forward() const {
  const float radians = Facing * 3.14159265f / 180.0f;
  return {std::sin(radians), 0.0f, std::cos(radians)};
}

bool MapPlaces::Add(MapPlace place) {
  if (byName.count(place.Name)) return false;
  byName.emplace(place.Name, places.size());
  places.push_back(std::move(place));
  return true;
}

const MapPlace* MapPlaces::Find(std::string_view name) const {
  auto it = byName.find(name);
  return it == byName.end() ? nullptr : &places[it->second];
}

std::vector<const MapPlace*> MapPlaces::List(std::string_view prefix) const {
  std::vector<const MapPlace*> out;
  for (const MapPlace& p : places)
    if (std::string_view(p.Name).substr(0, prefix.size()) == prefix) out.push_back(&p);
  return out;
}

std::vector<const MapPlace*> MapPlaces::Children(std::string_view parent) const {
  std::vector<const MapPlace*> out;
  for (const MapPlace& p : places) {
    const std::string_view name = p.Name;
    // The length test comes first so that name[parent.size()] exists. For "fire", "fire/Raffles
    // Road" passes and "fireplace/1" fails on the slash.
    if (name.size() <= parent.size() + 1 || name.substr(0, parent.size()) != parent || name[parent.size()] != '/')
      continue;
    if (name.find('/', parent.size() + 1) == std::string_view::npos) out.push_back(&p);
  }
  return out;
}

}  // namespace sv
