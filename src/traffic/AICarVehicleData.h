#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Vector3.h"

namespace sv {

/// The flee path of a traffic car driving off the rails.
struct AICarVehicleData {
  std::vector<Vector3> generatedPath;
  int32_t cachedPathLength = 0;
  int32_t curPointId = 0;  ///< The point being driven to.
  bool hasReachedDestination = false;
  bool hasPathGenerated = false;  ///< A path was built at least once.
};

}  // namespace sv
