#pragma once
// One cargo layout of a trailer: the spawn points that are filled together.

#include <vector>

#include "platform/core/Object.h"

namespace sv {

class RandomItemSpawner;

struct ItemSpawnerGroups {
  std::vector<Ref<RandomItemSpawner>> ItemSpawners;
};

}  // namespace sv
