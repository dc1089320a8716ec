#pragma once
// The path a knocked-off traffic car flees along: points about 35 % of the way across the road from its
// left edge, each a step ahead of the last, taking a side road now and then. Built on the road-only
// navigation mesh, with physics rays to find the ground ahead.

#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/nav/NavQueryFilter.h"
#include "traffic/TrafficRuntimeSettings.h"

namespace sv {

class NavMesh;

class FleePathBuilder {
 public:
  /// Appends up to `settings.pointsToGenerate` points to `path`, starting from `start` driving along
  /// `forward`. Returns false at the first step that fails, with the points found so far kept and the
  /// reason in `failure` (logged as an error when `settings.logWhenPathGenerationFails`). A null mesh
  /// fails like a mesh with nothing near. Draws random numbers for the junction choices.
  static bool Build(const NavMesh* mesh, const NavQueryFilter& filter, const TrafficRuntimeSettings& settings,
                    Vector3 start, Vector3 forward, std::vector<Vector3>& path, std::string* failure = nullptr);
};

}  // namespace sv
