/*
 * Creates a scene's atlas on first request and looks up its maps by id or name.
 */
#include "maps/MapAtlas.h"

namespace sv {

MapAtlas& MapAtlas::For(Scene& scene) {
  if (MapAtlas* atlas = scene.GetSystem<MapAtlas>()) return *atlas;
  return scene.AddSystem<MapAtlas>();
}

const MapData* MapAtlas::Map(int id) const {
  if (id < 0 || id >= Count()) return nullptr;
  // Points into the vector, so a later Add may invalidate it.
  return &maps[static_cast<size_t>(id)];
}

const MapData* MapAtlas::Find(std::string_view name) const {
  for (const MapData& map : maps) {
    if (map.Layout.Name == name) return &map;
  }
  return nullptr;
}

}  // namespace sv
