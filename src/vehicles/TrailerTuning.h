#pragma once
// The numbers one vehicle's trailer has of its own: where it hangs, what tears it, what the vehicle
// keeps after a tear and how its loader moves. Read from the roster ("trailer" in vehicles.json).

#include <vector>

#include "platform/math/Vector3.h"

namespace sv {

struct TrailerTuning {
  /// Metres above and behind the towing container's origin where a repaired trailer is put back.
  float HitchUp = 0.85f;
  float HitchBack = 2.25f;
  /// Newtons that tear the tow joint once its protected window is over; 0 keeps it unbreakable.
  float TearForce = 500000.0f;
  /// The towing vehicle's drive force and forward speed limit after a tear, as shares of its own.
  float TornDriveForceShare = 1.0f / 1.4f;
  float TornSpeedLimitShare = 0.5f;
  /// Share of the loader's full stroke travelled per second.
  float LoaderRate = 0.75f;
  /// One moving loader part: its local Euler angles (degrees) with the loader down, and what the full
  /// stroke adds to them.
  struct LoaderPart {
    Vector3 Down;
    Vector3 Stroke;
  };
  /// In the order of TrailerController::SpecialParts.
  std::vector<LoaderPart> LoaderParts{{{-70.0f, 180.0f, 0.0f}, {22.5f, 0.0f, 0.0f}}};
};

}  // namespace sv
