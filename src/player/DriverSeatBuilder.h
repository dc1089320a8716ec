#pragma once
// Seats a driver in a player vehicle's cab: a figure in the "Driver" pose, and a steering wheel (rim,
// spokes, hub and column) whose rim runs through both of the figure's palms, turning with the vehicle's
// steering. The figure's DriveyTootToot keeps the hands on the rim as it turns.

#include <optional>
#include <string_view>

#include "people/FigureBuilder.h"
#include "platform/math/Vector3.h"

namespace sv {

class DriveyTootToot;
class PeopleLibrary;
class Scene;
class SteeringWheelVisual;
class Transform;

struct DriverSeat {
  /// "DriverFigure": Root null when the look or the controller is missing (then nothing else is built).
  Figure Driver;
  /// "SteeringWheel", a child of `seat`: the rim lies in its local xy plane, the column along its +z.
  Transform* Wheel = nullptr;
  SteeringWheelVisual* WheelVisual = nullptr;
  DriveyTootToot* Arms = nullptr;
  /// Metres from the wheel's centre to the middle of the rim.
  float RimRadius = 0.0f;
};

/// Builds the driver under `seat`, facing its +z, wearing `look`: with `eyes` (world, metres), seated so
/// the figure's eyes are there; without, its root (the feet on the cab floor) at `seat`'s origin. Call while
/// building the vehicle, below the object that carries its VehicleController (the wheel finds it when it
/// first wakes).
DriverSeat BuildDriverSeat(Scene& scene, Transform& seat, const PeopleLibrary& people, std::string_view look,
                           std::optional<Vector3> eyes = std::nullopt);

}  // namespace sv
