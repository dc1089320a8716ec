#include "world/CityLoader.h"

#include <string>

#include "maps/MapAtlas.h"
#include "platform/core/Log.h"
#include "platform/core/Memory.h"
#include "platform/core/Scene.h"
#include "world/OnFootAssembly.h"

namespace sv {

void CityLoader::OnEnable() {
  if (city) return;
  const MapData* map = MapAtlas::For(GetScene()).Map(MapId);
  if (!map) {
    Log::Error("world: no map " + std::to_string(MapId) + " in the atlas; its town is not built");
    city.emplace();
    return;
  }
  city = BuildCity(GetScene(), map->Layout, &GetTransform());
  OpenInteriors(map->Layout, *city);
  // Building gathered the whole town before packing it: what that took goes back to the system.
  Memory::ReturnFreed();
}

}  // namespace sv
