#pragma once
// One kind of traffic car as content (content/traffic/cars.json): size, mass, looks, wheels, sounds and
// its driving tuning off the rails. Template 0 is the police car.

#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace sv {

struct TrafficCarWheel {
  Vector3 Position;  ///< Wheel centre at rest, car-local metres (x right, y up, z forward).
  float Radius = 0.33f;
  bool Front = false;  ///< Steered; the rest are driven.
};

struct TrafficCarTemplate {
  std::string Name;
  bool IsPolice = false;
  /// Body box: width, height, length in metres; its bottom sits BodyClearance above the car's origin.
  Vector3 BodySize{1.8f, 1.4f, 4.4f};
  float BodyClearance = 0.3f;
  float Mass = 1300.0f;  ///< Kilograms, before the runtime's scaling.
  /// The paints a car of this kind is given; one is chosen per car.
  std::vector<Color> Colours;
  std::vector<TrafficCarWheel> Wheels;
  /// Where smoke and fire come out (the bonnet), car-local.
  Vector3 EffectPoint{0.0f, 1.0f, 1.5f};
  std::string HornSound;
  std::string EngineSound;
  std::string TransmissionSound;
  // Off-rails driving (miles per hour, degrees, the controller's torque scale).
  float MaxSpeed = 80.0f;
  float MaxSteer = 20.0f;
  float ForceAmount = 5500.0f;
};

}  // namespace sv
