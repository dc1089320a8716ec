/*
 * Feeds the queued changes in between StartFrame and FinishFrame, then empties the queue.
 */
#include "platform/input/ReplayInput.h"

namespace sv {

void ReplayInput::BeginFrame(float unscaledDeltaTime) {
  StartFrame();
  for (const DeviceChange& change : pending) Feed(change);
  pending.clear();
  FinishFrame(unscaledDeltaTime);
}

}  // namespace sv
