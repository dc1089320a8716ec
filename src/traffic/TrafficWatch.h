#pragma once
// Keeps an eye on the traffic of the running game: how long each car has stood still with nothing in
// its way, whether the occupancy rules hold, how many cars moved lately. A run says what it saw in one
// log line when it ends (a headless run's check that the traffic behaved).

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace sv {

class TrafficWatch : public Behaviour {
 public:
  /// Seconds the longest stop lasted in which the car was neither blocked nor waiting to join a lane.
  float LongestUnexplainedStop() const { return longestUnexplained; }
  /// Cars that moved in the last minute.
  int RecentlyMoved() const;
  /// Occupancy rule breaks seen (each check is one frame in sixty).
  int BrokenChecks() const { return broken; }
  std::string Summary() const;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  std::vector<float> standing;   // per car: seconds stopped without a reason
  std::vector<float> sinceMove;  // per car: seconds since it last moved
  float longestUnexplained = 0.0f;
  int broken = 0;
  int frames = 0;
  int cars = 0;
};

}  // namespace sv
