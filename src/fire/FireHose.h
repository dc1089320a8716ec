#pragma once
// A fire engine's hose: a tank of water (the engine's WaterCapacity × 3000 L) and a stream that
// runs from the roof monitor while the engine stands still with its driver in the cab, or from the
// player's hands on foot within reach of the engine. The stream runs only while the water is on,
// the hose may be used and the tank is not empty; it empties at 50 L a second. The tank fills again
// at 150 L a second while the engine stands at a refill point (a fire station or a hydrant).
//
// In the cab the monitor is aimed by AimYaw (degrees right of the engine's nose) and AimPitch
// (degrees above level); on foot the stream follows the player's view, lifted by AimPitch.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

namespace sv {

class AudioSourceComponent;
class Rigidbody;
class Transform;
class WaterParticleCollisionHandler;

class FireHose : public Behaviour {
 public:
  /// Litres a WaterCapacity of 1 carries.
  static constexpr float BaseWaterLitres = 3000.0f;
  static constexpr float FlowLitresPerSecond = 50.0f;
  static constexpr float RefillLitresPerSecond = 150.0f;
  /// Metres from a refill point within which the tank fills.
  static constexpr float RefillRadius = 20.0f;
  /// Metres per second below which the engine counts as standing still (walking pace: while the
  /// water runs its brakes hold it anyway).
  static constexpr float StandingSpeed = 3.0f;
  /// Metres from the engine within which a player on foot can use the hose.
  static constexpr float HoseLength = 25.0f;
  /// Degrees the monitor turns either side of the nose, and its lowest and highest elevation.
  static constexpr float MaxYaw = 170.0f;
  static constexpr float MinPitch = -10.0f;
  static constexpr float MaxPitch = 60.0f;

  /// The engine's WaterCapacity (scene), > 0.
  float WaterCapacity = 1.0f;
  /// Litres in the tank, 0..Capacity(); full on creation.
  float Water = -1.0f;
  /// The engine's body, for its speed (scene).
  Ref<Rigidbody> Body;
  /// The roof monitor; the stream leaves from it in the cab (scene).
  Ref<Transform> Monitor;
  /// The stream (scene), on an object of its own that the hose places every frame.
  Ref<WaterParticleCollisionHandler> Stream;
  /// Where the stream leaves from on foot (the player's head; scene). Empty: the hose is only used
  /// from the cab.
  Ref<Transform> PlayerView;
  /// The rush of the running water (scene); may be empty.
  Ref<AudioSourceComponent> FlowSound;
  /// Where the tank fills (scene): fire stations and hydrants; one on an inactive map is not there.
  std::vector<Ref<Transform>> RefillPoints;
  float AimYaw = 0.0f;
  float AimPitch = 12.0f;
  /// The player wants water.
  bool IsWaterOn = false;

  /// The tank ran empty while the water was on.
  Event<> RanDry;

  float Capacity() const { return WaterCapacity * BaseWaterLitres; }
  /// 0..1 of the tank.
  float WaterFraction() const;
  /// Water is leaving the hose this frame.
  bool IsSpraying() const { return spraying; }
  /// The player is in this engine's cab (true) or standing by it (false), with the hose usable.
  bool CanUseFromCab() const;
  bool CanUseOnFoot() const;

  void SetWaterOn(bool on);
  void ToggleWater() { SetWaterOn(!IsWaterOn); }
  /// Turns the monitor by degrees, kept within its limits.
  void Aim(float yawDegrees, float pitchDegrees);
  /// The world point and unit direction the stream leaves along now.
  void Nozzle(Vector3& position, Vector3& direction) const;
  /// The monitor's AimYaw and AimPitch (degrees) that land the stream on the world point `target`
  /// on its low arc, from where it leaves now at the stream's mean speed. False when out of reach
  /// (yaw is set all the same, pitch to the farthest-reaching 45).
  bool AimFor(Vector3 target, float& yaw, float& pitch) const;

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  bool IsActiveVehicle() const;
  bool IsStanding() const;
  void Refill(float dt);
  void SetSpraying(bool on);

  bool spraying = false;
  bool wasDriving = true;
};

}  // namespace sv
