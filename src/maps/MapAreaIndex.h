#pragma once
// Rectangles bucketed on a coarse grid, so "what lies near here" on a map of thousands of roads and
// blocks looks at a handful of them instead of all.

#include <functional>
#include <map>
#include <vector>

#include "maps/CityLayout.h"

namespace sv {

class MapAreaIndex {
 public:
  /// `cell` is the bucket size in metres.
  explicit MapAreaIndex(float cell = 64.0f) : cell(cell) {}

  void Add(int id, const CityRect& area);
  /// Calls `f(id)` once for every rectangle whose bucket touches `area`, in ascending id order (a
  /// caller still tests the rectangle itself).
  void Near(const CityRect& area, const std::function<void(int)>& f) const;

 private:
  template <class F>
  void ForBuckets(const CityRect& area, F f) const;

  float cell;
  std::map<long long, std::vector<int>> buckets;
};

}  // namespace sv
