#pragma once
// The way to the job's target drawn on the streets while the player drives: the shortest way along the
// map's road graph from the ambulance, worked out again when the target moves or the ambulance strays
// more than `leaveDistance` from it, and cut short behind the ambulance as it goes. Hidden on foot and
// between jobs.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

namespace sv {

class LineRenderer;
class NewAmbulanceMissionManager;
class RoadRouter;

class RouteLine : public Behaviour {
 public:
  Ref<NewAmbulanceMissionManager> missionManager;
  /// Draws the way (its own, taken on creation).
  Ref<LineRenderer> line;
  /// Metres off the way before a new one is worked out.
  float leaveDistance = 20.0f;
  /// Metres above the street the line is drawn at.
  float height = 0.35f;
  /// Seconds between looks at where the ambulance is.
  float checkInterval = 0.25f;

  RouteLine();
  ~RouteLine() override;

  /// The way as drawn, world points from the ambulance to the target; empty while hidden.
  const std::vector<Vector3>& Route() const { return route; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Hide();
  void Show();
  const RoadRouter* RouterForMap();

  std::vector<Vector3> route;
  Vector3 routedTarget;
  float sinceCheck = 0.0f;
  int routerMap = -1;
  std::unique_ptr<RoadRouter> router;
};

}  // namespace sv
