#pragma once
// Which pairs of the 32 named layers may touch. Every pair collides until told otherwise;
// the matrix is symmetric, so ignoring (a, b) also ignores (b, a).

#include <array>
#include <cstdint>

namespace sv {

class LayerCollisionMatrix {
 public:
  static constexpr int kLayerCount = 32;

  LayerCollisionMatrix();

  /// Turns collisions between layers `a` and `b` (0..31) off or back on. Out-of-range layers are ignored.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  /// False when the pair is ignored; out-of-range layers never collide.
  bool Collides(int a, int b) const;
  /// Bit i set when layer `layer` collides with layer i (0 for an out-of-range layer).
  uint32_t CollisionMask(int layer) const;
  /// Restores the all-colliding matrix.
  void Reset();

 private:
  std::array<uint32_t, kLayerCount> masks;
};

}  // namespace sv
