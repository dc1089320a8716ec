#pragma once
// The map generator's random numbers: splitmix64, tiny and the same on every machine and compiler (no
// library distributions), so a seed always lays out the same map.

#include <cstdint>

namespace sv {

class MapRandom {
 public:
  explicit MapRandom(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  /// [0, 1)
  float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
  /// [lo, hi]
  int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
  bool Chance(float p) { return Unit() < p; }
  /// A generator of its own for one part of the map, so changing one part leaves the others as they were.
  MapRandom Fork(uint64_t salt) { return MapRandom(Next() ^ (salt * 0xD1B54A32D192ED03ull)); }

 private:
  uint64_t state;
};

}  // namespace sv
