#pragma once
// A map's streets as a graph: what the map generator writes, and what the traffic's lane generator,
// the route finder and the map pictures read. Positions are metres (x east, y up, z north).
//
// Nodes are junctions, bends and dead ends; an edge is one street between two nodes, drawn through its
// shape points. On a map that wraps at its edge, an edge that crosses the seam ends at a node on the far
// side: `WrapOffset` is what to add to that node's position to see it from the edge's start, so the street
// reads as one continuous curve.

#include <string>
#include <vector>

#include "platform/math/Vector3.h"

namespace sv {

/// How fast and how wide a street is, slowest first.
enum class RoadSpeedClass { Lane, Street, Avenue, Highway };

struct RoadNode {
  int Id = 0;
  Vector3 Position;
};

struct RoadEdge {
  int Id = 0;
  int From = 0;  ///< Node id.
  int To = 0;    ///< Node id.
  int LanesForward = 1;   ///< Lanes driving From -> To.
  int LanesBackward = 1;  ///< Lanes driving To -> From; 0 makes the street one-way.
  float LaneWidth = 3.5f;  ///< Metres.
  RoadSpeedClass Speed = RoadSpeedClass::Street;
  std::string Name;  ///< Street name; empty for an unnamed road.
  /// Shape points strictly between the two ends, in order from From; empty for a straight street.
  std::vector<Vector3> Points;
  /// Non-zero only on an edge that crosses a wrapping map's seam (see above).
  Vector3 WrapOffset;
};

struct RoadGraph {
  std::string MapName;
  /// Edge of the square play area centred on the origin, metres.
  float MapSize = 4496.0f;
  /// Whether leaving the square at one edge enters it at the opposite one.
  bool Wraps = false;
  std::vector<RoadNode> Nodes;
  std::vector<RoadEdge> Edges;

  /// The node with this id, or null.
  const RoadNode* FindNode(int id) const;
  /// The edge's centre line from From to To, ends included, in From's frame (the far end shifted by
  /// `WrapOffset`). Empty when an end node is missing.
  std::vector<Vector3> Polyline(const RoadEdge& edge) const;
  /// Length of `Polyline(edge)`, metres.
  float Length(const RoadEdge& edge) const;
};

}  // namespace sv
