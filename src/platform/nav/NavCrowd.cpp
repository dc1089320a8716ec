/*
 * Wraps a Detour crowd so that callers deal in ids and Vector3 values. Positions and targets are
 * first snapped to an allowed polygon, then handed to Detour, and movement happens in Update. If
 * the constructor cannot set the crowd up, the pointer stays null and the methods here turn into
 * no-ops or return neutral values. Ids are checked through Impl::Agent before an agent is touched,
 * so a stale or out-of-range id is harmless unless its slot has been reused.
 */
#include "platform/nav/NavCrowd.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/nav/NavMeshImpl.h"
#include "platform/nav/NavQueryDetour.h"

namespace sv {
namespace {

// Half-sizes of the search box in metres, in x, y, z order: 2 across and 4 up or down.
constexpr float kSnapExtents[3] = {2.0f, 4.0f, 2.0f};

}  // namespace


struct NavCrowd::Impl {
  dtCrowd* crowd = nullptr;
  dtQueryFilter filter;
  ~Impl() { dtFreeCrowd(crowd); }

  // Null for an id out of range or a slot not in use. It dereferences crowd, so callers test that
  // pointer first.
  const dtCrowdAgent* Agent(int id) const {
    if (id < 0 || id >= crowd->getAgentCount()) return nullptr;
    const dtCrowdAgent* a = crowd->getAgent(id);
    return a && a->active ? a : nullptr;
  }
  /// The allowed polygon nearest `p` and the point on it.
  bool Snap(Vector3 p, dtPolyRef& ref, float* onMesh) const {
    const float center[3] = {p.x, p.y, p.z};
    ref = 0;
    // Detour reports success even when the box holds no polygon and leaves ref at 0, so both are
    // tested.
    return dtStatusSucceed(crowd->getNavMeshQuery()->findNearestPoly(center, kSnapExtents, &filter, &ref, onMesh)) &&
           ref != 0;
  }
};

NavCrowd::NavCrowd(const NavMesh& mesh, int maxAgents, float maxAgentRadius, const NavQueryFilter& filter)
    : impl(std::make_unique<Impl>()), maxAgents(std::max(1, maxAgents)) {
  impl->crowd = dtAllocCrowd();
  // One copy serves Snap; the same filter also goes into the crowd's slot 0, so snapping and path
  // finding agree on what is walkable.
  impl->filter = ToDetour(filter);
  // this->maxAgents is the member, already raised to at least 1; the bare name would be the
  // unchecked parameter.
  if (!impl->crowd || !impl->crowd->init(this->maxAgents, std::max(0.05f, maxAgentRadius), mesh.impl->mesh)) {
    Log::Error("nav: the crowd cannot be made");
    dtFreeCrowd(impl->crowd);
    // Cleared after the free, or ~Impl would free it a second time.
    impl->crowd = nullptr;
    return;
  }
  *impl->crowd->getEditableFilter(0) = impl->filter;
}

NavCrowd::~NavCrowd() = default;

int NavCrowd::AddAgent(Vector3 position, const NavAgentParams& p) {
  if (!impl->crowd) return -1;
  dtPolyRef ref = 0;
  float onMesh[3];
  if (!impl->Snap(position, ref, onMesh)) return -1;
  dtCrowdAgentParams params{};
  params.radius = p.Radius;
  params.height = p.Height;
  params.maxAcceleration = p.MaxAcceleration;
  params.maxSpeed = p.MaxSpeed;
  // Ranges scale with body size: a radius of 0.35 gives 4.2 m for neighbours and walls, and 10.5 m
  // for path shortcuts.
  params.collisionQueryRange = p.Radius * 12.0f;
  params.pathOptimizationRange = p.Radius * 30.0f;
  params.separationWeight = p.SeparationWeight;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                       DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  params.obstacleAvoidanceType = 0;
  // Selects the filter slot filled in by the constructor.
  params.queryFilterType = 0;
  return impl->crowd->addAgent(onMesh, &params);
}

void NavCrowd::RemoveAgent(int id) {
  if (impl->crowd && impl->Agent(id)) impl->crowd->removeAgent(id);
}

bool NavCrowd::SetTarget(int id, Vector3 target) {
  if (!impl->crowd || !impl->Agent(id)) return false;
  dtPolyRef ref = 0;
  float onMesh[3];
  if (!impl->Snap(target, ref, onMesh)) return false;
  // Only files the request; the path is searched for during later Update calls.
  return impl->crowd->requestMoveTarget(id, ref, onMesh);
}

void NavCrowd::ResetTarget(int id) {
  if (impl->crowd && impl->Agent(id)) impl->crowd->resetMoveTarget(id);
}

void NavCrowd::Update(float dt) {
  // Long frames are cut to 0.25 s, so after a 1 s stall agents fall behind rather than leap. Zero,
  // negative and NaN steps do nothing.
  if (impl->crowd && dt > 0.0f) impl->crowd->update(std::min(dt, 0.25f), nullptr);
}

bool NavCrowd::IsActive(int id) const { return impl->crowd && impl->Agent(id); }

Vector3 NavCrowd::Position(int id) const {
  const dtCrowdAgent* a = impl->crowd ? impl->Agent(id) : nullptr;
  // An inactive id reads as the origin, which is also a valid position; IsActive tells them apart.
  return a ? Vector3{a->npos[0], a->npos[1], a->npos[2]} : Vector3{};
}

Vector3 NavCrowd::Velocity(int id) const {
  const dtCrowdAgent* a = impl->crowd ? impl->Agent(id) : nullptr;
  return a ? Vector3{a->vel[0], a->vel[1], a->vel[2]} : Vector3{};
}

float NavCrowd::RemainingDistance(int id) const {
  const dtCrowdAgent* a = impl->crowd ? impl->Agent(id) : nullptr;
  if (!a || a->targetState == DT_CROWDAGENT_TARGET_NONE || a->targetState == DT_CROWDAGENT_TARGET_FAILED)
    return 0.0f;
  // Along the corners the agent steers through, then straight on to the target.
  Vector3 from{a->npos[0], a->npos[1], a->npos[2]};
  // Example: from (0, 0, 0) via a corner at (3, 0, 4) to a target at (3, 0, 10) gives 5 + 6 = 11.
  float total = 0.0f;
  for (int i = 0; i < a->ncorners; ++i) {
    const Vector3 c{a->cornerVerts[i * 3], a->cornerVerts[i * 3 + 1], a->cornerVerts[i * 3 + 2]};
    total += Vector3::Distance(from, c);
    from = c;
  }
  // Detour keeps only the next few corners. Unless the last is flagged as the path's end, the rest
  // is taken as a straight line, so the result can be shorter than the real walk.
  const bool reachesEnd = a->ncorners > 0 && (a->cornerFlags[a->ncorners - 1] & DT_STRAIGHTPATH_END);
  if (!reachesEnd) total += Vector3::Distance(from, {a->targetPos[0], a->targetPos[1], a->targetPos[2]});
  return total;
}

int NavCrowd::ActiveAgentCount() const {
  if (!impl->crowd) return 0;
  int count = 0;
  for (int i = 0; i < impl->crowd->getAgentCount(); ++i) count += impl->Agent(i) != nullptr;
  return count;
}

}  // namespace sv
