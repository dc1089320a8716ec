#pragma once
// Drives along a way the way a person at the keyboard does: A and D steer toward a point a little
// ahead on the way, W and S hold a speed that drops before corners and for people and cars ahead (one
// it can stop from short of them), and when the vehicle is nosed into something it backs off, unless
// someone is behind, before trying again. It only says which keys to hold.

#include <vector>

#include "platform/math/Vector3.h"

namespace sv {

class RouteDriver {
 public:
  struct Car {
    Vector3 position;
    Vector3 forward;
    float speed = 0.0f;  ///< mph, negative in reverse
    /// Metres along the way to the nearest person or car on it, or a large number.
    float clearAhead = 1e9f;
    /// The same behind the vehicle, for backing up.
    float clearBehind = 1e9f;
  };
  struct Keys {
    bool W = false, S = false, A = false, D = false;
    bool operator==(const Keys&) const = default;
  };

  /// A new way to follow, world points from about where the vehicle is to the target.
  void SetRoute(std::vector<Vector3> route);
  const std::vector<Vector3>& Route() const { return route; }
  /// The keys for the next `dt` seconds.
  Keys Drive(const Car& car, float dt);
  /// Stopped here: brakes until standing, then holds nothing.
  Keys Stop(const Car& car) const;

  /// The way from `car` on for `metres`: the vehicle's position first, a little ahead of its nose next.
  std::vector<Vector3> PathAhead(const Car& car, float metres) const;
  /// Metres along the ground from `car` to the way's end.
  float DistanceToEnd(const Car& car) const;
  /// Times the vehicle was stuck and had to back off.
  int StuckEvents() const { return stuckEvents; }

 private:
  Vector3 LookAhead(const Car& car, float metres);
  /// The sharpest turn of the way within `metres` ahead, degrees.
  float TurnAhead(float metres) const;

  std::vector<Vector3> route;
  size_t segment = 0;  // the way's part the vehicle is on
  float stuckFor = 0.0f;
  float reversing = 0.0f;
  bool turningRound = false;
  int stuckEvents = 0;
};

}  // namespace sv
