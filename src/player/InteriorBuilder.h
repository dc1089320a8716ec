#pragma once
// Builds an enterable building: a doorway on the street with its trigger, and the interior it leads to,
// a closed room (floor, thick walls, ceiling, a lamp, a counter and shelves) standing apart from the
// town, with its entrance and the door back out. The interior starts inactive; walking into the
// doorway takes the player in after the usual wait, walking back into the door inside takes them out.

#include <string>

#include "platform/math/Vector3.h"

namespace sv {

class InteriorController;
class Scene;
class Transform;

struct InteriorPlaces {
  /// The street door, on the building's face: its forward points into the building.
  Vector3 DoorPosition;
  Vector3 DoorForward = Vector3::forward();
  /// Where the room stands (the middle of its door wall, at floor level), away from anything else;
  /// its forward points into the room.
  Vector3 RoomPosition;
  Vector3 RoomForward = Vector3::forward();
};

struct Interior {
  InteriorController* Controller = nullptr;
  /// The street door (carrying an InteriorDoor) and the entrance inside (the door back out).
  Transform* StreetDoor = nullptr;
  Transform* Entrance = nullptr;
};

/// Metres: the room's inside, and how far into it the entrance stands from its door wall.
inline constexpr float kInteriorWidth = 10.0f;
inline constexpr float kInteriorDepth = 12.0f;
inline constexpr float kInteriorHeight = 3.4f;
inline constexpr float kEntranceDepth = 3.0f;

/// Builds the doorway and the interior named `name` ("<name>Door", "<name>Interior") on the "Interior"
/// layer (the doorway's trigger on "Trigger"). Call while building the map.
Interior BuildInterior(Scene& scene, const std::string& name, const InteriorPlaces& places);

}  // namespace sv
