#pragma once
// Turns points into a lane's curve: the handler's points, its cache, its length and the eleven
// rotations along it (forward along the lane, world up as up).

#include <vector>

#include "platform/math/Vector3.h"
#include "traffic/TrafficLaneManagerData.h"

namespace sv {

class LaneCurveBuilder {
 public:
  /// A straight lane from `start` to `end`.
  static void Straight(TrafficLaneData& lane, Vector3 start, Vector3 end);
  /// A cubic lane from `start` leaving along `startDirection` to `end` arriving along `endDirection`
  /// (unit, horizontal), shaped like a circular arc; nearly aligned ends give a straight lane.
  static void Turn(TrafficLaneData& lane, Vector3 start, Vector3 startDirection, Vector3 end,
                   Vector3 endDirection);
  /// A lane through explicit points: start, 0..2 controls, end.
  static void FromPoints(TrafficLaneData& lane, const std::vector<Vector3>& points);
  /// Points along the lane's curve at `count` even steps of t, ends included.
  static std::vector<Vector3> Sample(const TrafficLaneData& lane, int count);
};

}  // namespace sv
