#pragma once
// The cab a driver sits in, opened up so the driver shows: the solid cab box becomes a hollow shell
// (floor, door panels up to the sill, pillars, roof, a dashboard) with see-through windows, and the
// livery band round the body becomes a hollow band, so nothing fills the cab. The outside looks as before
// but for the glass. Also says where the driver's eyes go: in the left-hand seat, looking out over the
// dashboard through the windscreen.

#include <optional>

#include "platform/math/Vector3.h"

namespace sv {

class GameObject;

struct CabBox {
  /// The cab's object, holding the box mesh.
  GameObject* Cab = nullptr;
  /// The box's size, metres, in the cab's own axes (x across, y up, z ahead).
  Vector3 Size;
};

/// The "Model/Cab" box under a vehicle's container, or none.
std::optional<CabBox> FindCab(GameObject& container);

/// Opens up the cab of `container` (found by FindCab) and returns where the driver's eyes go, in the cab's
/// axes. Once per cab, while building the vehicle.
Vector3 GlazeCab(const CabBox& cab, GameObject& container);

}  // namespace sv
