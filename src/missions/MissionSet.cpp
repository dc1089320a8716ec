/*
 * Picks a random job of the set by drawing a template's index and returning the variant at that
 * position.
 */
#include "missions/MissionSet.h"

#include "missions/AmbulanceMission.h"
#include "platform/core/Random.h"

namespace sv {

std::shared_ptr<const AmbulanceMission> MissionSet::FindRandom() const {
  const int count = static_cast<int>(missionTemplates.size());
  if (count == 0) return nullptr;
  const int i = Random::Range(0, count);
  // Gives null when the drawn template has no variant.
  if (static_cast<size_t>(i) >= missionMutations.size()) return nullptr;
  return missionMutations[static_cast<size_t>(i)];
}

}  // namespace sv
