/*
 * Builds the preset area masks, which both include crossings, and stores area costs.
 */
#include "platform/nav/NavQueryFilter.h"

#include <algorithm>

namespace sv {

NavQueryFilter NavQueryFilter::RoadOnly() {
  return NavQueryFilter(NavAreaBit(NavArea::Road) | NavAreaBit(NavArea::Crossing));
}

NavQueryFilter NavQueryFilter::Walkways() {
  return NavQueryFilter(NavAreaBit(NavArea::Pavement) | NavAreaBit(NavArea::Crossing));
}

void NavQueryFilter::SetAreaCost(NavArea area, float cost) {
  // The mask keeps the index within the 16 costs; the floor keeps every cost positive.
  costs[static_cast<size_t>(area) & 15u] = std::max(cost, 0.01f);
}

}  // namespace sv
