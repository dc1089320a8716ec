#pragma once
// The navigation mesh of the streets around the player: the traffic's flee paths and the people on the
// pavements walk it. A whole map's mesh takes seconds to build, so only a square window of the active
// map's street surfaces is built, centred on a grid point near the first position the traffic monitors,
// and built again (or read from the cache folder) when the player reaches the next grid point.

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/Vector3.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMeshSettings.h"

namespace sv {

class NavMesh;
class Transform;

class StreetNavigation : public Behaviour {
 public:
  static StreetNavigation* Instance;

  StreetNavigation();
  ~StreetNavigation() override;

  /// Each map's street surfaces (carriageways, crossings, pavements), by map id.
  std::vector<NavGeometry> mapSurfaces;
  NavMeshSettings meshSettings;
  /// Where built windows are kept between runs; empty keeps none.
  std::filesystem::path cacheDir;
  /// Half the side of the window, metres.
  float windowHalfSize = 240.0f;
  /// Spacing of the window centres, metres: the player is never further than half of it, on each axis,
  /// from the centre of the window in use.
  float gridStep = 160.0f;

  /// The window in use; null before the first one is built or when there is no active map.
  const NavMesh* Mesh() const { return mesh.get(); }
  Vector3 WindowCentre() const { return centre; }
  /// A new window replaced the old one (whose mesh is gone by then).
  Event<> MeshChanged;

  /// The position the window follows: the traffic's first live monitored transform (the player's
  /// vehicle); null when there is none.
  static Transform* Player();

  /// The surfaces of `surfaces` whose middle lies in the square of half-side `halfSize` round `centre`.
  static NavGeometry Window(const NavGeometry& surfaces, Vector3 centre, float halfSize);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Rebuild(int mapId, Vector3 at);
  std::unique_ptr<NavMesh> mesh;
  int builtMap = -1;
  Vector3 centre;
};

}  // namespace sv
