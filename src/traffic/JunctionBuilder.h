#pragma once
// Which lane of which approach a junction's turning paths join to which lane of which exit: left,
// straight and right (U-turn only where it fits, and at dead ends), every arriving lane with a way out
// and every leaving lane with a way in.

#include <vector>

#include "platform/math/Vector3.h"
#include "traffic/LaneGeneratorSettings.h"

namespace sv {

class JunctionBuilder {
 public:
  /// One lane end at the junction. Lanes are numbered from the centre of the road (0) to the kerb.
  struct Port {
    Vector3 Point;      ///< Where the lane ends (arriving) or starts (leaving), metres.
    Vector3 Direction;  ///< Travel direction there, unit and horizontal.
  };
  /// One street at the junction.
  struct Approach {
    Vector3 OutDirection;  ///< Along the street away from the junction, unit and horizontal.
    std::vector<Port> Arriving;
    std::vector<Port> Leaving;
  };
  enum class Movement { FarTurn, Straight, KerbTurn, UTurn };
  struct Path {
    int FromApproach = 0;
    int FromLane = 0;
    int ToApproach = 0;
    int ToLane = 0;
    Movement Kind = Movement::Straight;
  };

  /// The paths through a junction of `approaches` (a dead end when there is only one), in the order
  /// arriving approach, arriving lane, then far turn to kerb turn.
  static std::vector<Path> Paths(const std::vector<Approach>& approaches, const LaneGeneratorSettings& settings);
  /// The kind of turn from travelling along `in` to leaving along `out`.
  static Movement Classify(Vector3 in, Vector3 out, const LaneGeneratorSettings& settings);
};

}  // namespace sv
