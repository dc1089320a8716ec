#pragma once
// Where pointer input comes from: the mouse and touches of the platform, or a script in tests.
// A source hands over what happened since it was last drained, in order.

#include <vector>

#include "platform/math/Vector2.h"

namespace sv {

struct PointerEvent {
  enum class Type { Down, Move, Up, Scroll };
  Type type = Type::Move;
  /// Stable while the pointer is down; different pointers that are down at once have different ids.
  int pointerId = 0;
  /// Screen pixels, lower-left origin, y up.
  Vector2 position;
  /// Scroll only: wheel steps, positive away from the user.
  float scroll = 0.0f;
};

class PointerSource {
 public:
  virtual ~PointerSource() = default;
  /// Appends the events since the last call to `out`, oldest first.
  virtual void Drain(std::vector<PointerEvent>& out) = 0;
};

}  // namespace sv
