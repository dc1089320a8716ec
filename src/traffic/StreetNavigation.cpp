/*
 * Keeps a navigation mesh of the streets round the player and hands it to the traffic runtime.
 * Update takes the active map and the player's position, snaps the position to a grid and calls
 * Rebuild when the map or grid point differs from the last build. Rebuild cuts the window, builds
 * or loads its mesh and tells the listeners. This object owns the mesh while the runtime holds a
 * bare pointer to it.
 */
#include "traffic/StreetNavigation.h"

#include <cmath>
#include <string>

#include "platform/core/Transform.h"
#include "platform/nav/NavMesh.h"
#include "traffic/TrafficLaneManagerRuntime.h"

namespace sv {

StreetNavigation* StreetNavigation::Instance = nullptr;

StreetNavigation::StreetNavigation() = default;
StreetNavigation::~StreetNavigation() = default;

void StreetNavigation::Awake() {
  if (!Instance) Instance = this;
}

void StreetNavigation::OnDestroy() {
  TrafficLaneManagerRuntime* traffic = TrafficLaneManagerRuntime::instance;
  // Cleared if it still points at this mesh, which dies with this object; a mesh set by someone
  // else stays.
  if (traffic && mesh && traffic->roadNavMesh == mesh.get()) traffic->roadNavMesh = nullptr;
  if (Instance == this) Instance = nullptr;
}

NavGeometry StreetNavigation::Window(const NavGeometry& surfaces, Vector3 centre, float halfSize) {
  NavGeometry out;
  for (int t = 0; t < surfaces.TriangleCount(); ++t) {
    const Vector3& a = surfaces.Vertices[static_cast<size_t>(surfaces.Triangles[static_cast<size_t>(t * 3)])];
    const Vector3& b = surfaces.Vertices[static_cast<size_t>(surfaces.Triangles[static_cast<size_t>(t * 3 + 1)])];
    const Vector3& c = surfaces.Vertices[static_cast<size_t>(surfaces.Triangles[static_cast<size_t>(t * 3 + 2)])];
    const Vector3 mid = (a + b + c) / 3.0f;
    // Whole triangles are kept or dropped by their middle, so one at the edge may reach past the
    // square. Height plays no part.
    if (std::abs(mid.x - centre.x) > halfSize || std::abs(mid.z - centre.z) > halfSize) continue;
    out.AddTriangle(a, b, c, surfaces.Areas[static_cast<size_t>(t)]);
  }
  return out;
}

Transform* StreetNavigation::Player() {
  TrafficLaneManagerRuntime* traffic = TrafficLaneManagerRuntime::instance;
  if (!traffic) return nullptr;
  for (const Ref<Transform>& t : traffic->trafficMonitoredTransforms)
    if (Transform* player = t.Get()) return player;
  return nullptr;
}

void StreetNavigation::Update() {
  TrafficLaneManagerRuntime* traffic = TrafficLaneManagerRuntime::instance;
  if (!traffic) return;
  const int mapId = traffic->cachedActiveMap;
  Transform* player = Player();
  if (mapId < 0 || mapId >= static_cast<int>(mapSurfaces.size()) || !player) return;
  const Vector3 p = player->Position();
  // At a step of 160, x = 250 gives 1.56, rounded to 2, so the centre is 320. The same grid point
  // gives exactly the same floats, which is why the comparison below needs no tolerance.
  const Vector3 snapped{std::round(p.x / gridStep) * gridStep, 0.0f, std::round(p.z / gridStep) * gridStep};
  if (mapId != builtMap || snapped.x != centre.x || snapped.z != centre.z) Rebuild(mapId, snapped);
  // The runtime may have been given another mesh meanwhile (a map change clears nothing there).
  traffic->roadNavMesh = mesh.get();
}

void StreetNavigation::Rebuild(int mapId, Vector3 at) {
  const NavGeometry window = Window(mapSurfaces[static_cast<size_t>(mapId)], at, windowHalfSize);
  const std::string name = "streets-" + std::to_string(mapId) + "-" + std::to_string(static_cast<int>(at.x)) + "_" +
                           std::to_string(static_cast<int>(at.z));
  std::unique_ptr<NavMesh> built = cacheDir.empty() ? NavMesh::Build(window, meshSettings)
                                                    : NavMesh::LoadOrBuild(window, meshSettings, cacheDir, name);
  // Whoever walks the old mesh hears of the new one before the old one goes.
  std::swap(mesh, built);
  // Here built holds the old mesh and keeps it alive until this function returns, after the
  // listeners have run.
  builtMap = mapId;
  centre = at;
  if (TrafficLaneManagerRuntime* traffic = TrafficLaneManagerRuntime::instance) traffic->roadNavMesh = mesh.get();
  MeshChanged.Invoke();
}

}  // namespace sv
