#pragma once
// One drivable vehicle as the registry sees it: the scene objects that make it up, its unlock
// thresholds and the numbers the game keeps for it while running.

#include <cstdint>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace sv {

class Rigidbody;
class SirenHandler;
class TrailerController;
class VehicleHandler;

/// Which siren sound the active vehicle plays.
enum class SirenTypes : int32_t { None = 0, Stinger = 1, Wail = 2, Yelp = 3 };

/// "None", "Stinger", "Wail" or "Yelp" (the siren label shows it).
const char* SirenTypeName(SirenTypes type);

struct VehicleData {
  /// Shown in the unlock toast and on the selection screen.
  std::string BikeName;
  /// Root of the vehicle; active only while this vehicle is the spawned one.
  Ref<GameObject> Container;
  /// Root of the trailer; empty for vehicles that tow nothing.
  Ref<GameObject> TrailerContainer;
  Ref<TrailerController> TrailerControl;
  /// The vehicle's behaviour; distance is measured only for a vehicle that has one.
  Ref<VehicleHandler> CarScript;
  Ref<SirenHandler> Siren;
  Ref<Rigidbody> SelfRigidbody;
  /// Orients the chase camera (forward at level start and while skidding; right and forward for the side
  /// view).
  Ref<Transform> Camera3rdPersonTransform;
  Ref<Transform> Camera1stPersonTransform;
  /// Rear-door point where the patient is loaded.
  Ref<Transform> Destination;
  /// Miles of total driving needed; 0 = no distance rule.
  float MilageNeededToUse = 0.0f;
  /// Hours of total in-game time needed; 0 = no time rule.
  float HoursNeededToUse = 0.0f;
  /// Completed jobs needed; 0 = no jobs rule.
  int32_t JobsNeededToUse = 0;
  /// Multiplier of the base hose water amount (fire engines).
  float WaterCapacity = 1.0f;
  /// Miles driven with this vehicle (run-time; kept in the preferences store).
  float Mileage = 0.0f;
  SirenTypes ActiveSirenType = SirenTypes::None;
  /// Where the driver stands after getting out, facing its forward axis.
  Ref<Transform> ExitTransform;
  /// May be selected. Recomputed at start-up from the thresholds, never stored.
  bool IsUnlocked = false;
};

}  // namespace sv
