#pragma once
// The indoor jobs' way into the map's own rooms. The rooms exist once the map's town is built (the first
// time the map comes into play), so the going-in and coming-out steps of the map's jobs are bound to the
// room their job names then: on the map's root, after its CityLoader.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sv {

class AmbulanceMission;
class CityLoader;

class JobInteriors : public Behaviour {
 public:
  /// The map's town (scene).
  Ref<CityLoader> town;
  /// The map's jobs as authored; the running copies share the rooms bound here.
  std::vector<std::shared_ptr<AmbulanceMission>> jobs;

 protected:
  /// The first time the town is there: every job's rooms bound, a room the town lacks logged.
  void OnEnable() override;

 private:
  bool bound = false;
};

}  // namespace sv
