#pragma once
// What the running game knows of each map beyond its scene objects: the town's layout, its streets as a
// road graph and its named places. The world fills it once at start-up, in the maps' order; jobs, fires,
// traffic and the map pictures read it. One lives with each scene.

#include <string_view>
#include <vector>

#include "maps/CityLayout.h"
#include "maps/MapPlaces.h"
#include "maps/RoadGraph.h"
#include "platform/core/Scene.h"

namespace sv {

struct MapData {
  CityLayout Layout;
  RoadGraph Roads;
  MapPlaces Places;
};

class MapAtlas : public SceneSystem {
 public:
  /// The atlas of `scene`, empty until the world adds the maps. Main thread only.
  static MapAtlas& For(Scene& scene);

  /// Appends the next map; its id is its position (the ids GameState::ActiveMapID uses).
  void Add(MapData map) { maps.push_back(std::move(map)); }
  /// The map of that id, or null.
  const MapData* Map(int id) const;
  /// The map of that name ("Wrenfield"), or null.
  const MapData* Find(std::string_view name) const;
  int Count() const { return static_cast<int>(maps.size()); }

 private:
  std::vector<MapData> maps;
};

}  // namespace sv
