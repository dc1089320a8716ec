#pragma once
// Feeds the widget toolkit from the platform's touches: the real fingers and the mouse's left button
// (finger 0), plus the mouse wheel. Touches are a per-frame view, so this reads them once per frame.

#include <vector>

#include "platform/math/Vector2.h"
#include "platform/ui/PointerSource.h"

namespace sv {

class TouchPointerSource final : public PointerSource {
 public:
  void Drain(std::vector<PointerEvent>& out) override;

 private:
  struct Held {
    int fingerId = 0;
    Vector2 position;
  };
  long long lastFrame = -1;
  std::vector<Held> held;
  Vector2 lastPosition;
};

}  // namespace sv
