#pragma once
// The keys and pad controls a running mini-game reads beside its touch widgets. The game flow fills
// one from the input manager each frame and hands it to QTEManager::SetInputs; the mini-games never
// read an input device themselves.

#include "platform/math/Vector2.h"

namespace sv {

struct QTEInputs {
  /// The confirm key or pad button went down this frame (taps and presses).
  bool ConfirmDown = false;
  /// It is down now.
  bool ConfirmHeld = false;
  /// It came up this frame; a tap counts here, as a finger's does on release.
  bool ConfirmUp = false;
  /// Arrow keys or a stick, each axis -1..1 (x right, y up): moves the track handles.
  Vector2 Move;
};

}  // namespace sv
