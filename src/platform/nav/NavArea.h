#pragma once
// What a piece of walkable surface is. The values are the mesh's area ids (1..15); 0 is never walked.

#include <cstdint>

namespace sv {

enum class NavArea : uint8_t {
  Road = 1,      ///< Carriageway: traffic cars drive here.
  Pavement = 2,  ///< Footway beside the road.
  Crossing = 3,  ///< Where people cross a road; part of the carriageway for cars too.
};

/// Bit of `area` in a NavQueryFilter's area mask.
constexpr uint32_t NavAreaBit(NavArea area) { return 1u << static_cast<uint32_t>(area); }

}  // namespace sv
