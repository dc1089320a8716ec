#include "autopilot/MiniGamePlayer.h"

#include <cmath>

#include "medical/BreakingComponent.h"
#include "medical/BreatheComponent.h"
#include "medical/HeartComponent.h"
#include "medical/SlidingComponent.h"

namespace sv {
namespace {

// The arrows that push along `direction` (panel axes, y up), `sign` forward or back.
MiniGamePlayer::Keys Push(Vector3 direction, float sign) {
  MiniGamePlayer::Keys k;
  k.Right = direction.x * sign > 0.5f;
  k.Left = direction.x * sign < -0.5f;
  k.Up = direction.y * sign > 0.5f;
  k.Down = direction.y * sign < -0.5f;
  return k;
}

}  // namespace

MiniGamePlayer::Keys MiniGamePlayer::Next(QTEComponent* game) {
  if (game != current) {
    current = game;
    held = tapped = false;
  }
  Keys k;
  if (!game) return k;
  if (auto* heart = dynamic_cast<HeartComponent*>(game)) {
    // One press near the top of each beat, let go at once.
    if (held) {
      held = false;
      return k;
    }
    if (heart->InTapWindow() && !tapped) {
      tapped = held = true;
      k.Space = true;
    }
    if (!heart->InTapWindow()) tapped = false;
    return k;
  }
  if (dynamic_cast<BreakingComponent*>(game)) {
    // As fast as the key goes down and up.
    held = !held;
    k.Space = held;
    return k;
  }
  if (auto* sliding = dynamic_cast<SlidingComponent*>(game)) {
    // All the way along, then let go near the end.
    return sliding->PropProgress() > 0.92f ? k : Push(sliding->direction, 1.0f);
  }
  if (auto* breathe = dynamic_cast<BreatheComponent*>(game)) {
    const float gap = breathe->targetPosition - breathe->PropProgress();
    return std::fabs(gap) < 0.03f ? k : Push(breathe->direction, gap > 0.0f ? 1.0f : -1.0f);
  }
  return k;
}

}  // namespace sv
