#pragma once
// Voxelises surfaces into navigation-mesh tiles (Recast), one tile at a time.

#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavMeshSettings.h"

namespace sv {

class NavMeshBuilder {
 public:
  /// Builds every tile that `geometry` touches. Settings out of range and triangles with bad indices
  /// are logged once each and left out (defaults for the settings). No triangles give no tiles.
  /// Takes about a second per square kilometre of road at the default settings.
  static NavMeshData Build(const NavGeometry& geometry, const NavMeshSettings& settings);
  /// `settings` with every value out of range replaced by its default (one log line if any was).
  static NavMeshSettings Checked(const NavMeshSettings& settings);
};

}  // namespace sv
