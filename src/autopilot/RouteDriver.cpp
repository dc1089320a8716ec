#include "autopilot/RouteDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace sv {
namespace {

float Ground(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Degrees from heading `forward` to the direction `to`, positive to the right.
float Bearing(Vector3 forward, Vector3 to) {
  return Mathf::DeltaAngle(std::atan2(forward.x, forward.z) * Mathf::Rad2Deg,
                           std::atan2(to.x, to.z) * Mathf::Rad2Deg);
}

// Speeds in mph: the open road, a corner, a sharp one; and the turn past which a corner counts as sharp.
constexpr float kCruise = 65.0f;
constexpr float kCorner = 20.0f;
constexpr float kSharp = 10.0f;
constexpr float kArrive = 12.0f;
// Braking it counts on, m/s², and the room it leaves before what it stops for, metres from its middle.
constexpr float kBrake = 6.0f;
constexpr float kStandOff = 6.5f;
constexpr float kMph = 2.23694f;

}  // namespace

void RouteDriver::SetRoute(std::vector<Vector3> way) {
  route = std::move(way);
  segment = 0;
  turningRound = false;
}

Vector3 RouteDriver::LookAhead(const Car& car, float metres) {
  // Move on past parts of the way the vehicle has drawn level with.
  while (segment + 1 < route.size()) {
    const Vector3 a = route[segment], b = route[segment + 1];
    const Vector3 ab(b.x - a.x, 0.0f, b.z - a.z);
    const float length2 = ab.x * ab.x + ab.z * ab.z;
    const float t =
        length2 > 0.0f ? ((car.position.x - a.x) * ab.x + (car.position.z - a.z) * ab.z) / length2 : 1.0f;
    if (t < 1.0f) break;
    ++segment;
  }
  if (segment + 1 >= route.size()) return route.back();
  // Walk `metres` on from the point of the current part nearest the vehicle.
  Vector3 a = route[segment], b = route[segment + 1];
  const Vector3 ab = b - a;
  const float length = Ground(a, b);
  const float t =
      length > 0.0f
          ? std::clamp(((car.position.x - a.x) * ab.x + (car.position.z - a.z) * ab.z) / (length * length),
                       0.0f, 1.0f)
          : 1.0f;
  Vector3 at = a + ab * t;
  float left = metres;
  for (size_t i = segment + 1; i < route.size(); ++i) {
    const float d = Ground(at, route[i]);
    if (d >= left) return at + (route[i] - at) * (left / d);
    left -= d;
    at = route[i];
  }
  return route.back();
}

float RouteDriver::TurnAhead(float metres) const {
  float sharpest = 0.0f, along = 0.0f;
  for (size_t i = segment + 1; i + 1 < route.size() && along < metres; ++i) {
    along += Ground(route[i - 1], route[i]);
    const Vector3 in = route[i] - route[i - 1], out = route[i + 1] - route[i];
    if (Ground(route[i], route[i + 1]) < 0.5f) continue;
    sharpest = std::max(sharpest, std::fabs(Bearing(in, out)));
  }
  return sharpest;
}

float RouteDriver::DistanceToEnd(const Car& car) const {
  if (route.empty()) return 0.0f;
  float d = Ground(car.position, route[std::min(segment + 1, route.size() - 1)]);
  for (size_t i = segment + 2; i < route.size(); ++i) d += Ground(route[i - 1], route[i]);
  return d;
}

std::vector<Vector3> RouteDriver::PathAhead(const Car& car, float metres) const {
  std::vector<Vector3> path{car.position, car.position + car.forward * 3.0f};
  if (route.empty()) {
    path.push_back(car.position + car.forward * metres);
    return path;
  }
  float left = metres;
  Vector3 at = path.back();
  for (size_t i = std::min(segment + 1, route.size() - 1); i < route.size() && left > 0.0f; ++i) {
    // Points the vehicle has already passed would send the way back behind it.
    const Vector3 to = route[i] - car.position;
    if (to.x * car.forward.x + to.z * car.forward.z < 3.0f && i + 1 < route.size()) continue;
    left -= Ground(at, route[i]);
    at = route[i];
    path.push_back(at);
  }
  return path;
}

RouteDriver::Keys RouteDriver::Stop(const Car& car) const {
  Keys k;
  k.S = car.speed > 1.0f;
  k.W = car.speed < -1.0f;
  return k;
}

RouteDriver::Keys RouteDriver::Drive(const Car& car, float dt) {
  Keys k;
  if (route.empty()) return Stop(car);
  if (reversing > 0.0f) {
    // Backing off what it was nosed into, wheels turned the other way to come out at an angle.
    reversing -= dt;
    if (car.clearBehind < kStandOff + 2.0f) return Stop(car);  // not back into someone
    const float error = Bearing(car.forward, LookAhead(car, 8.0f) - car.position);
    k.S = true;
    k.A = error > 0.0f;
    k.D = error < 0.0f;
    return k;
  }
  const float speed = car.speed;
  const Vector3 aim = LookAhead(car, std::clamp(6.0f + 0.35f * std::fabs(speed), 6.0f, 20.0f));
  const float error = Bearing(car.forward, aim - car.position);
  const float toEnd = DistanceToEnd(car);
  // The way on lies behind: turn round by backing up with the wheels turned the other way.
  if (std::fabs(error) > 110.0f && toEnd > 6.0f) turningRound = true;
  if (std::fabs(error) < 60.0f) turningRound = false;
  if (turningRound) {
    if (car.clearBehind < kStandOff + 2.0f) return Stop(car);
    k.S = speed > -8.0f;
    k.A = error > 0.0f;
    k.D = error < 0.0f;
    return k;
  }
  const float turn = TurnAhead(std::max(25.0f, std::fabs(speed) * 1.6f));
  float wanted = turn > 60.0f ? kCorner : (turn > 25.0f ? (kCruise + kCorner) * 0.5f : kCruise);
  if (std::fabs(error) > 25.0f) wanted = kSharp;
  wanted = std::min(wanted, kArrive + toEnd * 0.5f);
  // Someone on the way ahead: a speed it can stop from short of them, standing when they stand.
  const float room = car.clearAhead - kStandOff;
  wanted = std::min(wanted, room > 0.0f ? std::sqrt(2.0f * kBrake * room) * kMph : 0.0f);
  k.D = error > 4.0f;
  k.A = error < -4.0f;
  k.W = speed < wanted;
  k.S = speed > wanted + (wanted < 15.0f ? 1.0f : 4.0f);
  // Held on the throttle without moving for a while: something is in the way.
  const bool blocked = wanted > 3.0f && std::fabs(speed) < 1.0f;
  stuckFor = blocked ? stuckFor + dt : 0.0f;
  if (stuckFor > 2.0f) {
    stuckFor = 0.0f;
    reversing = 1.5f;
    ++stuckEvents;
  }
  return k;
}

}  // namespace sv
