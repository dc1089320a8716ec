#pragma once
// A player vehicle in water: entering slows it to walking pace with a splash; staying half a second
// with the in-game screen in front loses the vehicle (the level is reset once); leaving clears it all.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sv {

class Rigidbody;

class WaterCollisionHandler : public Behaviour {
 public:
  /// The body on the same object, found on creation.
  Ref<Rigidbody> SelfRigidbody;
  /// 0..1: rises by 2 per second of in-game time in water; at 1 the vehicle is lost.
  float EngineHydroLockPercent = 0.0f;

  bool IsTouchingWater() const { return isTouchingWater; }
  bool HasScriptTriggered() const { return hasScriptTriggered; }
  /// Dry again: both flags off, lock 0, drags 0.
  void VehicleResetWaterState();

  /// Metres per second a vehicle keeps at most when it enters water.
  static constexpr float EntrySpeed = 5.0f;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  /// Runs after the driving input, whose drag of 0 would otherwise cancel the water's.
  int ExecutionOrder() const override { return 10; }

 protected:
  void Awake() override;
  void Update() override;
  /// A hidden vehicle has left the water: no trigger exit comes for a collider that was switched off,
  /// and a respawned vehicle must not keep the drag or the spent reset.
  void OnDisable() override { VehicleResetWaterState(); }

 private:
  bool isTouchingWater = false;
  bool hasScriptTriggered = false;
};

}  // namespace sv
