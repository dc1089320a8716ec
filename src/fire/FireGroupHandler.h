#pragma once
// A fire location: the parent of its fires. A fire job lights it (SpawnFires) and, once over, lets
// it go (DespawnFires); it then keeps burning until the active vehicle is 300 m away, when it goes
// dark and every fire is reset for its next job. The distance is tested every tenth frame.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

namespace sv {

class FireHandler;

class FireGroupHandler : public Behaviour {
 public:
  /// The location's fires (scene).
  std::vector<Ref<FireHandler>> Fires;
  /// World point in metres: the location's centre for the GPS arrow and the despawn distance.
  /// Authored as zero, it is set to GetMedianPosition() on creation.
  Vector3 MedianPosition;
  /// The job is over: go dark once the vehicle is far enough away.
  bool WantDespawn = false;
  /// Lit: the location's object is active.
  bool IsActive = false;
  /// World position in metres of the player's active vehicle. Whoever knows that vehicle sets it
  /// every frame while the location is lit (the fire job does); only the despawn test reads it.
  Vector3 ActiveVehiclePosition;

  /// Metres from MedianPosition at which a location whose job is over goes dark.
  static constexpr float DespawnDistance = 300.0f;
  /// The despawn test runs on frames whose count is a multiple of this.
  static constexpr int DespawnCheckFrames = 10;

  /// Lights the location: active, every fire reset to full health. Any time.
  void SpawnFires();
  /// Marks the location to go dark later (see above).
  void DespawnFires();
  /// Dark now, every fire reset (the level is left).
  void DespawnImmediately();
  /// True when every fire is out; a location without fires counts as out.
  bool IsAllFiresExtinguished() const;
  /// Mean world position of the fires (zero without fires).
  Vector3 GetMedianPosition() const;

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace sv
