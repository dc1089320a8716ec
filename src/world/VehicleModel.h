#pragma once
// How a player vehicle looks, built from boxes and cylinders under its container: the body and the cab,
// four wheels that the wheeled-vehicle controller turns and steers, a light bar whose lamps the siren
// flashes (glows the SirenHandler switches), head and tail lights, and a pair of rear doors hinged at
// the back corners. An ambulance is white with a red and yellow chequered band and red lamps beside the
// blue; a fire engine is red with a white band, lockers and a ladder on its roof.

#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace sv {

class GameObject;
class LensFlare;
class Transform;
struct TrailerSpec;
struct VehicleRosterEntry;

struct VehicleLook {
  enum class Style { Ambulance, FireEngine, Pickup, RecoveryTruck, ResponseCar };
  Style LookStyle = Style::Ambulance;
  /// The body box (metres, as the collider): its bottom sits `Lift` above the container's origin,
  /// which is at road level.
  Vector3 BodySize{2.0f, 1.8f, 5.2f};
  float Lift = 0.3f;
  /// Wheel layout, metres: centre line to each wheel, centre to each axle, tyre radius.
  float HalfTrack = 0.85f;
  float HalfBase = 1.6f;
  float WheelRadius = 0.4f;
  Color BodyColor = Color::white();
  /// The band along the sides; a chequered band alternates the two colours.
  Color LiveryColor{0.86f, 0.10f, 0.10f, 1.0f};
  Color LiveryColor2{1.0f, 0.86f, 0.0f, 1.0f};
  bool CheckeredLivery = true;
  /// The lamps of the light bar alternate these colours.
  Color SirenColorA{0.15f, 0.35f, 1.0f, 1.0f};
  Color SirenColorB{1.0f, 0.12f, 0.10f, 1.0f};
  bool HasLadder = false;
  /// Share of the length taken by the cab at the front, 0.15..0.6.
  float CabShare = 0.28f;
  /// Cab height as a share of the body's, 0.5..1.
  float CabHeightShare = 0.74f;
};

/// The look of a roster vehicle from its body and kind: fire engines red with a ladder, ambulances
/// white with the chequered band, the others by name ("Pickup", "Truck", else a response car).
VehicleLook VehicleLookFor(const VehicleRosterEntry& entry);

struct VehicleModel {
  /// "Model", the parent of every visual part; the container's child.
  GameObject* Root = nullptr;
  GameObject* Body = nullptr;
  GameObject* Cab = nullptr;
  /// One per wheel, front left, front right, rear left, rear right: the transforms the controller
  /// turns (their children are the tyre and hub meshes).
  std::vector<Transform*> Wheels;
  /// The flashing lamps, in the order the siren handler was given them.
  std::vector<LensFlare*> SirenLights;
  /// Hinged at the outer back corners; turning them about y opens the doors.
  Transform* RearDoorLeft = nullptr;
  Transform* RearDoorRight = nullptr;
  GameObject* Ladder = nullptr;
};

/// Builds the look under `container` (on its layer). When the container carries a VehicleController its
/// wheels get the model's wheel transforms (positions from its settings); when it carries a
/// SirenHandler the light bar's glows are added to its lights with alternating timings and start off.
/// Call while building the vehicle, before its first frame.
VehicleModel BuildVehicleModel(GameObject& container, const VehicleLook& look);

/// The look of a towed trailer: a flatbed in `color` with low sides, a drawbar and tail lights, and tyres
/// on the wheel transforms of its TrailerController (which the trailer's controller turns). Returns the
/// "Model" root under `trailer`.
GameObject* BuildTrailerModel(GameObject& trailer, const TrailerSpec& spec, float wheelRadius, Color color);

}  // namespace sv
