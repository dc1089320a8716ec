#pragma once
// How the lane generator lays lanes on a road graph. Metres and degrees.

namespace sv {

struct LaneGeneratorSettings {
  /// Traffic keeps left (true) or right (false).
  bool DriveOnLeft = false;
  /// Space between the edge of a crossing road and where a junction's paths begin.
  float JunctionMargin = 1.5f;
  /// Two turning paths closer than this get in each other's way (a car's width with a little room).
  float ConflictClearance = 2.2f;
  /// Exits within this angle of straight on count as straight on.
  float StraightAngle = 30.0f;
  /// A U-turn at a junction needs its two lanes at least twice this far apart.
  float UTurnRadius = 4.0f;
  /// Shortest stretch of lane left on a street between two junctions.
  float MinLaneLength = 1.0f;
  /// Two streets meeting at a bend sharper than this (or with different lanes) meet at a junction.
  float MaxContinuationTurn = 100.0f;
};

}  // namespace sv
