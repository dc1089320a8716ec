#pragma once
// The player's vehicles as content: a JSON file with a version field, checked whole at load. A file
// that fails the check yields no roster and one error naming the file, the place and what is wrong.
//
//   { "version": 1,
//     "vehicles": [
//       { "name": "City Ambulance",
//         "unlock": { "miles": 0, "jobs": 0, "hours": 0 },
//         "waterCapacity": 1,
//         "fireEngine": false,
//         "sirens": ["Stinger", "Wail", "Yelp"],
//         "tuning": { "mass": 2500, "maxDriveForce": 12000, "forwardSpeedLimit": 30,
//                     "reverseSpeedLimit": 8 },
//         "body": { "size": [2.0, 1.8, 5.2], "halfTrack": 0.85, "halfBase": 1.6, "wheelRadius": 0.4 },
//         "trailer": { "mass": 900, "size": [2.0, 1.2, 3.0], "halfTrack": 0.8, "axleZ": -0.6,
//                      "hitch": [0.85, 2.25], "tearForce": 500000,
//                      "afterTear": { "driveForce": 0.714, "speedLimit": 0.5 },
//                      "loader": { "rate": 0.75, "parts": [ { "down": [-70, 180, 0], "stroke": [22.5, 0, 0] }
//                      ] } }
//       } ] }
//
// Vehicle 0 is the ambulance every player starts with: it has no unlock threshold. At most eight
// vehicles (the selection screen has eight cards). "trailer" is optional.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/vehicle/VehicleSettings.h"
#include "vehicles/TrailerTuning.h"

namespace sv {

inline constexpr int kVehicleRosterVersion = 1;
inline constexpr int kMaxRosterVehicles = 8;

struct TrailerSpec {
  float Mass = 900.0f;             ///< kg
  Vector3 Size{2.0f, 1.2f, 3.0f};  ///< Body box, metres.
  float HalfTrack = 0.8f;          ///< Metres from the centre line to each wheel.
  float AxleZ = -0.6f;             ///< Axle position along the trailer (metres, trailer-local).
  TrailerTuning Tuning;
};

struct VehicleRosterEntry {
  std::string Name;
  float MilesNeeded = 0.0f;
  int JobsNeeded = 0;
  float HoursNeeded = 0.0f;
  float WaterCapacity = 1.0f;
  bool IsFireEngine = false;
  bool HasStinger = false;
  bool HasWail = false;
  bool HasYelp = false;
  /// Body box (metres) and wheel layout.
  Vector3 BodySize{2.0f, 1.8f, 5.2f};
  float HalfTrack = 0.85f;
  float HalfBase = 1.6f;
  float WheelRadius = 0.4f;
  /// Mass, drive force and speed limits; the wheels follow from the body.
  VehicleSettings Tuning;
  std::optional<TrailerSpec> Trailer;
};

struct VehicleRosterLoad {
  std::vector<VehicleRosterEntry> Vehicles;
  /// Empty on success; otherwise "<file>: <place>: <what is wrong>".
  std::string Error;
  bool Ok() const { return Error.empty(); }
};

/// Reads and checks a roster file; on failure logs the error once and returns it.
VehicleRosterLoad LoadVehicleRosterFile(const std::filesystem::path& file);
/// The same check on text already read; `fileLabel` names the file in the error.
VehicleRosterLoad ParseVehicleRoster(std::string_view text, std::string_view fileLabel);

}  // namespace sv
