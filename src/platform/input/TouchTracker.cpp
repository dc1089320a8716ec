#include "platform/input/TouchTracker.h"

#include <algorithm>

namespace sv {

void TouchTracker::BeginFrame() {
  for (size_t i = touches.size(); i-- > 0;) {
    if (touches[i].Phase == TouchPhase::Ended) {
      touches.erase(touches.begin() + static_cast<std::ptrdiff_t>(i));
      extras.erase(extras.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  for (size_t i = 0; i < touches.size(); ++i) {
    touches[i].DeltaPosition = Vector2::zero();
    extras[i].frameStart = touches[i].Position;
    if (extras[i].endPending) {
      touches[i].Phase = TouchPhase::Ended;
      extras[i].endPending = false;
    } else {
      touches[i].Phase = TouchPhase::Stationary;
    }
  }
}

int TouchTracker::FindLive(Source source) const {
  for (size_t i = 0; i < touches.size(); ++i) {
    if (extras[i].source == source && touches[i].Phase != TouchPhase::Ended && !extras[i].endPending)
      return static_cast<int>(i);
  }
  return -1;
}

int TouchTracker::LowestFreeFingerId() const {
  for (int id = 0;; ++id) {
    const bool used =
        std::any_of(touches.begin(), touches.end(), [id](const Touch& t) { return t.FingerId == id; });
    if (!used) return id;
  }
}

void TouchTracker::Down(Source source, Vector2 position) {
  const int live = FindLive(source);
  if (live >= 0) Up(source, touches[static_cast<size_t>(live)].Position);
  Touch touch;
  touch.FingerId = LowestFreeFingerId();
  touch.Position = position;
  touch.Phase = TouchPhase::Began;
  touches.push_back(touch);
  extras.push_back(Extra{source, position, false});
}

void TouchTracker::Move(Source source, Vector2 position) {
  const int live = FindLive(source);
  if (live < 0) return;
  Touch& touch = touches[static_cast<size_t>(live)];
  const Extra& extra = extras[static_cast<size_t>(live)];
  touch.Position = position;
  touch.DeltaPosition = position - extra.frameStart;
  if (touch.Phase == TouchPhase::Stationary || touch.Phase == TouchPhase::Moved) {
    const bool moved = touch.DeltaPosition.x != 0.0f || touch.DeltaPosition.y != 0.0f;
    touch.Phase = moved ? TouchPhase::Moved : TouchPhase::Stationary;
  }
}

void TouchTracker::Up(Source source, Vector2 position) {
  const int live = FindLive(source);
  if (live < 0) return;
  Move(source, position);
  Touch& touch = touches[static_cast<size_t>(live)];
  if (touch.Phase == TouchPhase::Began) {
    extras[static_cast<size_t>(live)].endPending = true;
  } else {
    touch.Phase = TouchPhase::Ended;
  }
}

void TouchTracker::UpAll() {
  for (size_t i = 0; i < touches.size(); ++i) {
    if (touches[i].Phase == TouchPhase::Ended || extras[i].endPending) continue;
    if (touches[i].Phase == TouchPhase::Began) {
      extras[i].endPending = true;
    } else {
      touches[i].Phase = TouchPhase::Ended;
    }
  }
}

}  // namespace sv
