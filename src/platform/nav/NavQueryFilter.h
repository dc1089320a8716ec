#pragma once
// Which areas a query may use and what crossing them costs (path search only).

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/nav/NavArea.h"

namespace sv {

class NavQueryFilter {
 public:
  /// Every area.
  NavQueryFilter() = default;
  explicit NavQueryFilter(uint32_t areaMask) : areaMask(areaMask) {}
  static NavQueryFilter All() { return NavQueryFilter(); }
  /// Carriageway and crossings: where traffic cars may go.
  static NavQueryFilter RoadOnly();
  /// Pavements and crossings: where people walk.
  static NavQueryFilter Walkways();

  /// One bit per area id (NavAreaBit).
  uint32_t AreaMask() const { return areaMask; }
  void SetAreaMask(uint32_t mask) { areaMask = mask; }
  bool Includes(NavArea area) const { return (areaMask & NavAreaBit(area)) != 0; }
  /// Cost factor per metre in `area` (>= 0.01; 1 by default).
  float AreaCost(NavArea area) const { return costs[static_cast<size_t>(area) & 15u]; }
  void SetAreaCost(NavArea area, float cost);

 private:
  uint32_t areaMask = 0xFFFFFFFFu;
  std::array<float, 16> costs{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
};

}  // namespace sv
