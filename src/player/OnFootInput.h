#pragma once
// What the walker is told by the controls for one physics step. The game flow fills it from whatever
// device is in use (keys W/S/A/D, the left stick, the on-screen walking buttons) and hands it to
// PlayerHandler::SetInput before the physics steps of a frame; nothing here knows which device spoke.

namespace sv {

struct OnFootInput {
  /// Walking forward (+) or back (−), −1..1: W/S, the left stick's vertical, the on-screen up and down.
  float Forward = 0.0f;
  /// Side-stepping right (+) or left (−), −1..1: D/A, the left stick's horizontal, the on-screen sides.
  float Sideways = 0.0f;
};

}  // namespace sv
