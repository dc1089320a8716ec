#pragma once
// The traffic runtime's enums. They belong to TrafficLaneManagerRuntime, which names them as its own
// (TrafficLaneManagerRuntime::BlockageType and so on); they live here so the lane records and the
// settings can use them without the runtime.

#include <cstdint>

namespace sv {

/// What a car does when it is knocked off the rails.
enum class ActionWhenHit : int32_t { NothingIgnoreCollisions = 0, StopBecomePhysical = 1, FleeFromPlayer = 2 };

/// What happens to a car that enters calculation mode 4.
enum class ActionWhenFar : int32_t { RecycleInactive = 0, MoveInactiveUnderground = 1, DisableInactiveGameObject = 2 };

/// What the authoring view draws; the running game ignores it.
enum class LineDebugType : int32_t { None = 0, PathOnly = 1, PathAndEdge = 2, Full = 3 };

/// Result of a blockage check. Values below 2 mean "blocked", above 1 "free".
enum class BlockageType : int32_t { Player = 0, Ai = 1, PlayerBehind = 2, None = 3 };

constexpr bool IsBlocked(BlockageType type) { return static_cast<int32_t>(type) < 2; }

}  // namespace sv
