/*
 * Keeps one 32-bit mask per layer and writes every change into both masks of the pair, so a lookup
 * needs to read only one.
 */
#include "platform/physics/LayerCollisionMatrix.h"

namespace sv {

namespace {
bool InRange(int layer) { return layer >= 0 && layer < LayerCollisionMatrix::kLayerCount; }
}  // namespace

LayerCollisionMatrix::LayerCollisionMatrix() { Reset(); }

void LayerCollisionMatrix::Reset() { masks.fill(0xFFFFFFFFu); }

void LayerCollisionMatrix::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!InRange(a) || !InRange(b)) return;
  const uint32_t bitA = 1u << a;
  const uint32_t bitB = 1u << b;
  if (ignore) {
    // Ignoring layers 3 and 5 clears bit 5 of masks[3] and bit 3 of masks[5].
    masks[a] &= ~bitB;
    masks[b] &= ~bitA;
  } else {
    masks[a] |= bitB;
    masks[b] |= bitA;
  }
}

bool LayerCollisionMatrix::Collides(int a, int b) const {
  if (!InRange(a) || !InRange(b)) return false;
  return (masks[a] >> b) & 1u;
}

uint32_t LayerCollisionMatrix::CollisionMask(int layer) const { return InRange(layer) ? masks[layer] : 0u; }

}  // namespace sv
