#pragma once
// Anything drawn as camera-facing soft round billboards (particles, smoke, water spray). The renderer
// asks every source in the scene's EnabledRegistry<BillboardSource> for its billboards once per camera:
// a source that is also a Behaviour joins it when enabled and leaves when disabled.

#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace sv {

struct Billboard {
  Vector3 position;
  /// Diameter in metres.
  float size = 1.0f;
  Color color = Color::white();
};

class BillboardSource {
 public:
  virtual ~BillboardSource() = default;
  /// Appends this frame's billboards in world space.
  virtual void CollectBillboards(std::vector<Billboard>& out) const = 0;
  /// Additive ones brighten what is behind them (sparks, fire); the others blend (smoke, water).
  virtual bool IsAdditive() const { return false; }
};

}  // namespace sv
