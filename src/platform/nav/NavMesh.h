#pragma once
// A navigation mesh over a map's surfaces (Detour) and the queries the game asks of it. Positions are
// world metres; heights on the mesh may sit up to one cell height above the surface it was built from.
// Main thread only: the queries share one search state.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/Vector3.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavMeshHit.h"
#include "platform/nav/NavMeshSettings.h"
#include "platform/nav/NavPath.h"
#include "platform/nav/NavQueryFilter.h"

namespace sv {

class NavMesh {
 public:
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  /// Builds the mesh from `geometry` now. Geometry with nothing walkable gives an empty mesh on which
  /// every query fails.
  static std::unique_ptr<NavMesh> Build(const NavGeometry& geometry, const NavMeshSettings& settings = {});
  /// Builds the mesh, or loads it from `cacheDir`/`name`.navcache when that file was made from the same
  /// geometry and settings. A cache file that cannot be read back is reported in one log line and
  /// replaced; a cache that cannot be written is reported and the built mesh is used anyway.
  static std::unique_ptr<NavMesh> LoadOrBuild(const NavGeometry& geometry, const NavMeshSettings& settings,
                                              const std::filesystem::path& cacheDir, std::string_view name);
  /// A mesh from baked data; null (logged) when a tile does not fit the data's grid.
  static std::unique_ptr<NavMesh> FromData(const NavMeshData& data);

  /// The nearest point of the mesh (within `filter`) to `source`, if one lies within `maxDistance` metres.
  bool SamplePosition(Vector3 source, float maxDistance, const NavQueryFilter& filter, NavMeshHit& hit) const;
  /// The nearest point of the mesh's boundary to `source`, counting the border of the areas `filter`
  /// leaves out as boundary too. `source` must lie on the mesh (within 2 m across, the agent height up
  /// or down); the search gives up beyond `searchRadius` metres.
  bool FindClosestEdge(Vector3 source, const NavQueryFilter& filter, NavMeshHit& hit,
                       float searchRadius = 60.0f) const;
  /// Corners of the shortest path over polygons that `filter` allows, both ends snapped to the mesh.
  /// An empty path when either end is off the mesh.
  NavPath CalculatePath(Vector3 from, Vector3 to, const NavQueryFilter& filter) const;

  int TileCount() const;
  int PolygonCount() const;
  /// The baked tiles (what the cache stores).
  const NavMeshData& Data() const { return data; }


 private:
  friend class NavCrowd;
  struct Impl;
  static std::unique_ptr<NavMesh> Create(const NavMeshData& data, std::string& error);
  explicit NavMesh(std::unique_ptr<Impl> impl, NavMeshData data);
  std::unique_ptr<Impl> impl;
  NavMeshData data;
};

}  // namespace sv
