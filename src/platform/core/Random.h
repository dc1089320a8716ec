#pragma once
// The game's one source of randomness: seeded, so a run with the same seed and inputs repeats.

#include <cstdint>

namespace sv {

struct Vector2;
struct Vector3;

class Random {
 public:
  /// Restarts the sequence; the same seed gives the same numbers on every machine.
  static void InitState(uint64_t seed);
  /// Uniform integer in [min, maxExclusive); returns min when maxExclusive <= min.
  static int Range(int min, int maxExclusive);
  /// Uniform float in [min, maxInclusive].
  static float Range(float min, float maxInclusive);
  /// Uniform float in [0, 1].
  static float Value();
  static Vector3 InsideUnitSphere();
  static Vector3 OnUnitSphere();
  static Vector2 InsideUnitCircle();
  /// Raw 32 random bits.
  static uint32_t NextUInt();
};

}  // namespace sv
