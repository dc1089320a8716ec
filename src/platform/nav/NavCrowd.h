#pragma once
// Agents walking a navigation mesh together (DetourCrowd): each steers along its own path to its
// target and keeps clear of the others. Agents are addressed by the ids AddAgent returns; an id is
// reused only after RemoveAgent. Main thread only.

#include <memory>

#include "platform/math/Vector3.h"
#include "platform/nav/NavAgentParams.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavQueryFilter.h"

namespace sv {

class NavCrowd {
 public:
  /// Room for `maxAgents` agents no wider than `maxAgentRadius` metres, walking where `filter` allows.
  /// The mesh must outlive the crowd.
  NavCrowd(const NavMesh& mesh, int maxAgents, float maxAgentRadius, const NavQueryFilter& filter);
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  /// A new agent at the mesh point nearest `position` (within 2 m); -1 when the crowd is full or no
  /// allowed polygon is near.
  int AddAgent(Vector3 position, const NavAgentParams& params = {});
  void RemoveAgent(int id);
  /// Starts the agent walking to the mesh point nearest `target` (within 2 m); false when there is none.
  bool SetTarget(int id, Vector3 target);
  /// Stops the agent where it is.
  void ResetTarget(int id);
  /// Moves every agent by `dt` seconds (0..0.25).
  void Update(float dt);

  bool IsActive(int id) const;
  Vector3 Position(int id) const;
  /// m/s.
  Vector3 Velocity(int id) const;
  /// Metres still to walk along the current path to the target (0 when it has none).
  float RemainingDistance(int id) const;
  int ActiveAgentCount() const;
  int MaxAgents() const { return maxAgents; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
  int maxAgents;
};

}  // namespace sv
