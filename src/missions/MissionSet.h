#pragma once
// A pool of alternative jobs of one kind; the job driver takes the sets in turn and a random job of
// each. `missionMutations` holds the playable variant of each template, one for one.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace sv {

class AmbulanceMission;

class MissionSet : public Behaviour {
 public:
  /// The set's name in the job files ("accidents").
  std::string setName;
  std::vector<std::shared_ptr<const AmbulanceMission>> missionTemplates;
  std::vector<std::shared_ptr<const AmbulanceMission>> missionMutations;

  /// `missionMutations[i]` with i uniform over the templates; null for an empty set.
  std::shared_ptr<const AmbulanceMission> FindRandom() const;
};

}  // namespace sv
