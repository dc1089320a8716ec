#pragma once
// What a hard knock against the town does to a player vehicle: it bounces a little off a wall, a post
// or a tree instead of stopping dead against it (the vehicle's own audio sounds the crash). Traffic cars
// and other moving bodies are left to the physics, which already pushes them apart.

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace sv {

class CrashResponse : public Behaviour {
 public:
  /// Speed into the surface (m/s) from which a knock counts as a crash.
  static constexpr float MinimumImpactSpeed = 2.0f;
  /// The share of the speed into the surface that the vehicle carries back out of it.
  static constexpr float Bounce = 0.25f;

  /// Raised after each counted crash with the speed into the surface, m/s.
  Event<float> Crashed;

  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace sv
