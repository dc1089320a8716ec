#pragma once
// Puts buildings on a block the way its district builds: offices of many storeys on split lots in the
// centre, terraces of pitched-roof houses round a garden in the residential streets, big sheds in the
// industrial quarter, long warehouses on the docks, a farmhouse and barn in the country. Every building
// keeps inside the block's pavement, clear of the kerb, and clear of every other one.

#include <vector>

#include "maps/CityLayout.h"
#include "maps/MapRandom.h"

namespace sv {

class LotPlanner {
 public:
  /// Metres of pavement between the kerb and the buildings.
  static constexpr float kPavement = 3.0f;
  /// Storey height, metres; walls snap to window cells of this and 0.9 of it across.
  static constexpr float kStorey = 3.2f;

  /// `centrality` 0..1 makes offices taller towards the middle of town.
  static std::vector<CityBuilding> Fill(MapRandom& rng, const CityRect& block, CityDistrict district,
                                        float centrality);
  /// Trees for the back gardens of a residential block (between its rows of houses).
  static std::vector<Vector2> GardenTrees(MapRandom& rng, const CityRect& block);
  /// A building of `storeys` whole storeys (with its parapet), metres.
  static float StoreysHigh(int storeys) { return static_cast<float>(storeys) * kStorey + 0.6f; }
};

}  // namespace sv
