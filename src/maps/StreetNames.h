#pragma once
// Street names for the map generator: a stem ("Alder", "Marsh") and a kind ("Road", "Lane", "Close")
// picked at random, never the same name twice on a map and never one of the names set aside for
// streets the design names itself.

#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "maps/MapRandom.h"

namespace sv {

class StreetNames {
 public:
  explicit StreetNames(uint64_t seed) : rng(seed) {}

  /// Keeps `name` out of what Next hands out (and marks it used).
  void Reserve(std::string_view name) { used.insert(std::string(name)); }
  /// A new name ending in one of `kinds` ("Street", "Lane", ...).
  std::string Next(std::span<const std::string_view> kinds);

 private:
  MapRandom rng;
  std::set<std::string> used;
};

}  // namespace sv
