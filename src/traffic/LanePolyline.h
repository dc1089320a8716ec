#pragma once
// Polyline helpers of the lane generator: cutting a street's centre line back from its ends, cutting it
// at a wrapping map's seam, and offsetting it sideways into a lane with mitred corners.

#include <optional>
#include <vector>

#include "platform/math/Vector3.h"

namespace sv {

class LanePolyline {
 public:
  /// Metres along the line.
  static float Length(const std::vector<Vector3>& line);
  /// The part of `line` from `fromStart` metres to `fromEnd` metres before its end.
  static std::vector<Vector3> Trim(const std::vector<Vector3>& line, float fromStart, float fromEnd);
  /// Drops points closer than `minGap` metres to the one before (the last point is kept).
  static std::vector<Vector3> Simplify(const std::vector<Vector3>& line, float minGap);
  /// Where `line` first leaves the square of side `mapSize` centred on the origin: the index of the
  /// segment and the point. Nothing when it stays inside or starts outside.
  struct Crossing {
    size_t Segment = 0;
    Vector3 Point;
  };
  static std::optional<Crossing> LeavesSquare(const std::vector<Vector3>& line, float mapSize);
  /// Unit horizontal direction; zero for a vertical or zero vector.
  static Vector3 Flat(Vector3 v);
  /// The horizontal direction a quarter turn to the right of `direction`.
  static Vector3 RightOf(Vector3 direction) { return {direction.z, 0.0f, -direction.x}; }
  /// `line` moved `offset` metres to the right of its direction (negative: left). The corners are
  /// mitred; the ends are mitred against `before` and `after` (directions beyond the ends) when given,
  /// else cut square.
  static std::vector<Vector3> Offset(const std::vector<Vector3>& line, float offset, std::optional<Vector3> before,
                                     std::optional<Vector3> after);
};

}  // namespace sv
