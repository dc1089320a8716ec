#pragma once
// One finger on the screen, as the input device reports it for the current frame.

#include "platform/math/Vector2.h"

namespace sv {

enum class TouchPhase {
  Began,       ///< the finger went down this frame
  Moved,       ///< the finger moved since the last frame
  Stationary,  ///< the finger is down and did not move since the last frame
  Ended,       ///< the finger was lifted; reported for exactly one frame, then the touch is gone
};

struct Touch {
  /// Small id, stable while the finger stays down: the lowest number no other listed touch uses (0 first).
  int FingerId = 0;
  /// Pixels from the bottom-left corner of the window, y up.
  Vector2 Position;
  /// Pixels moved since the last frame (zero on the frame the finger went down).
  Vector2 DeltaPosition;
  TouchPhase Phase = TouchPhase::Began;
};

}  // namespace sv
