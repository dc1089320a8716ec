/*
 * Grows a path over a navigation mesh one point at a time. Each Step casts a ray down onto the
 * ground ahead, anchors there on the mesh, may shift the anchor along a junction, then finds both
 * road edges and places the point between them. Position and heading are passed by reference, so a
 * step starts where the last one ended, and the first step that fails ends the build.
 */
#include "traffic/FleePathBuilder.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/math/Quaternion.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Physics.h"

namespace sv {
namespace {

Vector3 Turned(Vector3 v, float degrees) { return Quaternion::AngleAxis(degrees, Vector3::up()) * v; }

Vector3 FlatUnit(Vector3 v) {
  const Vector3 flat{v.x, 0.0f, v.z};
  const float length = flat.Magnitude();
  return length > 1e-5f ? flat / length : Vector3::zero();
}

class Builder {
 public:
  Builder(const NavMesh* mesh, const NavQueryFilter& filter, const TrafficRuntimeSettings& s)
      : mesh(mesh), filter(filter), s(s) {}

  bool Sample(Vector3 at, float radius, Vector3& out) const {
    NavMeshHit hit;
    if (!mesh || !mesh->SamplePosition(at, radius, filter, hit)) return false;
    out = hit.Position;
    return true;
  }
  bool Edge(Vector3 at, Vector3& out) const {
    NavMeshHit hit;
    if (!mesh || !mesh->FindClosestEdge(at, filter, hit)) return false;
    out = hit.Position;
    return true;
  }
  /// Samples within `radius` of from + direction × step × k for k = 4, 3, 2, 1, stopping at a failure.
  bool RoadThere(Vector3 from, Vector3 direction, float step) const {
    Vector3 unused;
    // Farthest probe first: with a step of 5 the samples lie 20, 15, 10 and 5 m out, so a short
    // stub fails at once.
    for (int k = 4; k >= 1; --k)
      if (!Sample(from + direction * (step * static_cast<float>(k)), 5.0f, unused)) return false;
    return true;
  }

  /// One point; "" when it was found, else why not.
  std::string Step(Vector3& p, Vector3& d, std::vector<Vector3>& path) {
    // 1. The road ahead, or round about.
    Vector3 a;
    bool anchored = false;
    const int checks = s.initialPosAngleChecks;
    for (int j = 0; j < checks && !anchored; ++j) {
      const float c = std::floor(static_cast<float>(j) * 0.5f + 0.5f);
      const float sign = j % 2 == 0 ? 1.0f : -1.0f;
      // A single check looks straight ahead; without this case its angle would be zero times
      // infinity, which is NaN.
      const float angle = checks > 1 ? sign * c * (180.0f / static_cast<float>(checks - 1)) * static_cast<float>(j) : 0.0f;
      const Vector3 v = Turned(d, angle);
      RaycastHit hit;
      // A ray that hits nothing ends the whole step; only a hit with no mesh within 1 m goes on to
      // the next angle.
      if (!Physics::Raycast(p + v * s.moveIncrement + Vector3{0.0f, 5.0f, 0.0f}, Vector3::down(), &hit, 100.0f,
                            Physics::DefaultRaycastLayers))
        return "initialCheck raycast failed!";
      anchored = Sample(hit.point, 1.0f, a);
    }
    if (!anchored) return "initialCheck navmesh sample failed!";

    // 2. and 3. Side roads, and now and then taking one.
    const float l = s.distanceToCheckForAttachedRoads;
    const bool left = RoadThere(a, Turned(d, -90.0f), l);
    const bool right = RoadThere(a, Turned(d, 90.0f), l);
    const bool ahead = !right || RoadThere(a, d, l);
    if (left || right) {
      const float r = Random::Value();
      const float jump = 3.0f * s.moveIncrement;
      // Moves the anchor only to a mesh point at least 0.5 m from its nearest edge. A rejected
      // target leaves the anchor alone, and the step carries on from there.
      auto tryMove = [&](Vector3 target) {
        Vector3 moved, edge;
        if (Sample(target, 5.0f, moved) && Edge(moved, edge) && Vector3::Distance(moved, edge) >= 0.5f) a = moved;
      };
      // With the way ahead open, a draw up to 0.2 turns off, one up to 0.5 jumps three increments
      // straight on, and a higher one keeps the anchor.
      if (r > 0.2f && ahead) {
        if (r <= 0.5f) tryMove(a + d * jump);
      } else {
        bool turnRight = !left;
        if (left && right) turnRight = Random::Value() >= 0.5f;
        tryMove(a + Turned(d * jump, turnRight ? 90.0f : -90.0f));
      }
    }

    // 4. The road's left edge.
    Vector3 e1;
    if (!Edge(a, e1)) return "initialCheck navmesh failed to find closest near edge!";
    Vector3 n = FlatUnit(a - e1);
    Vector3 e = e1;
    const float step = s.moveToOtherSideOfRoadIncrement;
    const int attempts = s.otherEdgeCheckAttempts;
    // The normal points from the edge to the anchor. Heading along +z with the normal along +x
    // gives y = +1, so the edge is on the left; a negative y puts it on the right.
    if (Vector3::Cross(d, n).y < 0.0f) {
      // The nearest edge is on the right: look across the road for the left one.
      bool found = false;
      for (int k = 1; k < attempts && !found; ++k) {
        Vector3 sample, e2;
        if (!Sample(e1 + n * (step * static_cast<float>(k)), step, sample))
          return "Replacement edge search failed to sample the navmesh, you probably need to reduce "
                 "moveToOtherSideOfRoadIncrement";
        if (Edge(sample, e2) && Vector3::Distance(e2, e1) >= s.minAllowedDistanceForOtherEdge) {
          e = e2;
          // The normal is taken again from the new edge, since the far-edge search and the next
          // heading both need it pointing from left to right.
          n = FlatUnit(a - e2);
          found = true;
        }
      }
      if (!found) return "Failed to find replacement edge after " + std::to_string(attempts) + " attempts";
    }

    // 5. The far edge.
    Vector3 f;
    bool far = false;
    // Walks across from the left edge until the nearest edge is a different one. On an 8 m road
    // with step 1 and a minimum distance of 5, samples 1 to 3 find the left edge again and are
    // rejected, while sample 5 finds the far edge 8 m away.
    for (int i = 1; i < attempts && !far; ++i) {
      Vector3 sample;
      if (!Sample(e + n * (step * static_cast<float>(i)), step, sample))
        return "Other edge search failed to sample the navmesh, you probably need to reduce "
               "moveToOtherSideOfRoadIncrement";
      far = Edge(sample, f) && Vector3::Distance(f, e) >= s.minAllowedDistanceForOtherEdge;
    }
    if (!far) return "Failed to find other edge after " + std::to_string(attempts) + " attempts";

    // 6. The point, a little left of the middle.
    Vector3 point;
    if (!Sample(e + (f - e) * s.midPointAlignment, 15.0f, point))
      return "Found edges but failed to align with navmesh when setting midpoint!";
    path.push_back(point);
    p = point;
    // A quarter turn left from the across-road normal gives the road's own direction, so the next
    // step follows the bend rather than the line between points.
    d = Turned(n, -90.0f);
    return "";
  }

 private:
  const NavMesh* mesh;
  const NavQueryFilter& filter;
  const TrafficRuntimeSettings& s;
};

}  // namespace

bool FleePathBuilder::Build(const NavMesh* mesh, const NavQueryFilter& filter, const TrafficRuntimeSettings& settings,
                            Vector3 start, Vector3 forward, std::vector<Vector3>& path, std::string* failure) {
  Builder builder(mesh, filter, settings);
  Vector3 p = start;
  Vector3 d = forward;
  for (int i = 0; i < settings.pointsToGenerate; ++i) {
    const std::string why = builder.Step(p, d, path);
    if (why.empty()) continue;
    if (settings.logWhenPathGenerationFails) Log::Error(why);
    if (failure) *failure = why;
    return false;
  }
  return true;
}

}  // namespace sv
