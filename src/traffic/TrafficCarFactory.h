#pragma once
// Builds a traffic car from its template: a box body (collider, rigid body on the traffic layer, tag
// "AI", a painted mesh), four wheels and the tuning of the wheeled-vehicle controller it gets when it is
// first knocked off the rails, horn,
// engine, transmission and fire sounds, the point smoke comes out of, the AICarHandler and the
// VehicleRefData the runtime reads.

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "traffic/TrafficCarTemplate.h"

namespace sv {

class GameObject;
class Scene;
class SoundSynth;
class Transform;

class TrafficCarFactory {
 public:
  /// A new car of `kind` at `position` facing `rotation`, under `parent` (null: the scene root). Picks
  /// one of the template's paints at random. The template's sounds come from `sounds`; without it the
  /// car is silent.
  static GameObject* Build(Scene& scene, Transform* parent, const TrafficCarTemplate& kind, Vector3 position,
                           Quaternion rotation, SoundSynth* sounds = nullptr);
};

}  // namespace sv
