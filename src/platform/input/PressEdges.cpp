/*
 * Spreads one key's changes over frames, one flip per frame.
 */
#include "platform/input/PressEdges.h"

namespace sv {

void PressEdges::Set(bool pressed) {
  // An even number of waiting changes cancels out; held with one waiting is heading for up.
  const bool heading = (waiting % 2 == 0) ? held : !held;
  if (heading == pressed) return;
  if (!down && !up) {
    Flip();
    return;
  }
  ++waiting;
  if (waiting > kMaxWaiting) waiting -= 2;
}

void PressEdges::NextFrame() {
  down = up = false;
  if (waiting == 0) return;
  --waiting;
  Flip();
}

void PressEdges::Flip() {
  held = !held;
  (held ? down : up) = true;
}

}  // namespace sv
