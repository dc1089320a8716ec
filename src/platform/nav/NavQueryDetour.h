#pragma once
// Engine-layer helper: a NavQueryFilter as Detour's filter. A polygon's flags are its area's bit.

#include <DetourNavMeshQuery.h>

#include "platform/nav/NavQueryFilter.h"

namespace sv {

inline dtQueryFilter ToDetour(const NavQueryFilter& filter) {
  dtQueryFilter f;
  f.setIncludeFlags(static_cast<unsigned short>(filter.AreaMask() & 0xFFFFu));
  f.setExcludeFlags(0);
  for (int area = 0; area < 16; ++area) f.setAreaCost(area, filter.AreaCost(static_cast<NavArea>(area)));
  return f;
}

}  // namespace sv
