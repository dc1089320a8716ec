#pragma once
// The way along a map's streets from one point to another: the shortest by length over the road
// graph, keeping to one-way streets where it can. The points join the streets where they are nearest.
// Across the seam of a wrapping map the way carries on past the edge, as the streets are drawn there.

#include <vector>

#include "platform/math/Vector3.h"

namespace sv {

struct RoadGraph;

class RoadRouter {
 public:
  /// Reads `graph` once; the graph need not outlive the router.
  explicit RoadRouter(const RoadGraph& graph);

  /// World points from `from` to `to`, both included, along the streets between; empty when the map has
  /// no streets. When one-way streets leave no way, the way ignores them.
  std::vector<Vector3> Route(Vector3 from, Vector3 to) const;

  /// The nearest point of `route` to `p` on the ground, the segment it lies on, and its distance.
  struct Projection {
    Vector3 point;
    int segment = -1;
    float distance = 0.0f;
  };
  static Projection Project(const std::vector<Vector3>& route, Vector3 p);

 private:
  struct Street {
    int from = 0, to = 0;  // node indices
    bool forward = true, backward = true;
    std::vector<Vector3> line;  // from's frame, ends included
    Vector3 wrap;               // added to positions past `to`
    float length = 0.0f;
  };
  struct Join {
    int street = -1;
    int segment = 0;
    Vector3 point;
    float along = 0.0f;  // metres from the street's start to `point`
  };
  Join Nearest(Vector3 p) const;
  /// The way from `start` (the point `from` joins the streets at) on to `to`; empty when there is none.
  std::vector<Vector3> Search(const Join& start, const Join& end, Vector3 to, bool oneWay) const;

  std::vector<Vector3> nodes;
  std::vector<Street> streets;
  std::vector<std::vector<int>> streetsAt;  // by node
};

}  // namespace sv
