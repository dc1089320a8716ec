/*
 * Lists each rectangle's id under all the grid cells it touches, and answers a query by collecting
 * the ids from the cells the query touches.
 */
#include "maps/MapAreaIndex.h"

#include <algorithm>
#include <cmath>

namespace sv {

template <class F>
void MapAreaIndex::ForBuckets(const CityRect& area, F f) const {
  // Floor, not truncation, keeps the cells either side of 0 apart: with 64 m cells, -10 falls in
  // -1 and 10 in 0.
  const long x0 = std::lround(std::floor(area.Min.x / cell)), x1 = std::lround(std::floor(area.Max.x / cell));
  const long z0 = std::lround(std::floor(area.Min.y / cell)), z1 = std::lround(std::floor(area.Max.y / cell));
  for (long x = x0; x <= x1; ++x)
    for (long z = z0; z <= z1; ++z) f(x * 1000003LL + z);
}

void MapAreaIndex::Add(int id, const CityRect& area) {
  ForBuckets(area, [&](long long key) { buckets[key].push_back(id); });
}

void MapAreaIndex::Near(const CityRect& area, const std::function<void(int)>& f) const {
  std::vector<int> seen;
  ForBuckets(area, [&](long long key) {
    auto it = buckets.find(key);
    if (it != buckets.end()) seen.insert(seen.end(), it->second.begin(), it->second.end());
  });
  // A long road is collected once per shared bucket; sorting puts its copies together for `unique`
  // to drop.
  std::sort(seen.begin(), seen.end());
  seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
  for (int id : seen) f(id);
}

}  // namespace sv
