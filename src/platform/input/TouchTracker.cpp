/*
 * Keeps a list of touches that BeginFrame ages once per frame and that Down, Move and Up change in
 * between. Each report goes through Report, which applies it at once or queues it while an earlier
 * touch of its source is still listed; BeginFrame then replays the queue through Report. An index
 * into touches is also used on extras, so the two must grow and shrink together.
 */
#include "platform/input/TouchTracker.h"

#include <algorithm>

namespace sv {

void TouchTracker::BeginFrame() {
  // Runs backwards so that an erase does not shift entries still to be visited.
  for (size_t i = touches.size(); i-- > 0;) {
    if (touches[i].Phase == TouchPhase::Ended) {
      touches.erase(touches.begin() + static_cast<std::ptrdiff_t>(i));
      extras.erase(extras.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  for (size_t i = 0; i < touches.size(); ++i) {
    touches[i].DeltaPosition = Vector2::zero();
    extras[i].frameStart = touches[i].Position;
    // A tap that began and ended within one frame was shown as Began; it reads Ended for this
    // frame and is erased by the next BeginFrame.
    if (extras[i].endPending) {
      touches[i].Phase = TouchPhase::Ended;
      extras[i].endPending = false;
    } else {
      touches[i].Phase = TouchPhase::Stationary;
    }
  }
  // What waited lands now, oldest first; whatever still cannot goes back in line in the same order.
  std::vector<Waiting> earlier;
  // The queue must be empty before the replay: Report would otherwise find each source still
  // waiting and queue everything again, and it may push to waiting while this loop runs. With
  // Down, Up, Down, Up queued, the first pair lands now and the second goes back in line.
  earlier.swap(waiting);
  for (const Waiting& w : earlier) Report(w.source, w.kind, w.position);
}

int TouchTracker::FindLive(Source source) const {
  for (size_t i = 0; i < touches.size(); ++i) {
    // A touch with endPending still reads Began but no longer counts as down, so later moves
    // cannot shift it.
    if (extras[i].source == source && touches[i].Phase != TouchPhase::Ended && !extras[i].endPending)
      return static_cast<int>(i);
  }
  return -1;
}

bool TouchTracker::IsListed(Source source) const {
  return std::any_of(extras.begin(), extras.end(), [source](const Extra& e) { return e.source == source; });
}

int TouchTracker::LowestFreeFingerId() const {
  // Stops at the first gap: with ids 0 and 2 in use the answer is 1.
  for (int id = 0;; ++id) {
    const bool used =
        std::any_of(touches.begin(), touches.end(), [id](const Touch& t) { return t.FingerId == id; });
    if (!used) return id;
  }
}

void TouchTracker::Down(Source source, Vector2 position) { Report(source, Kind::Down, position); }
void TouchTracker::Move(Source source, Vector2 position) { Report(source, Kind::Move, position); }
void TouchTracker::Up(Source source, Vector2 position) { Report(source, Kind::Up, position); }

bool TouchTracker::HasWaiting(Source source) const {
  return std::any_of(waiting.begin(), waiting.end(),
                     [source](const Waiting& w) { return w.source == source; });
}

void TouchTracker::Report(Source source, Kind kind, Vector2 position) {
  // Once a source has something waiting, its later reports must wait too, or a lift would overtake
  // its own press.
  if (HasWaiting(source)) {
    Queue(source, kind, position);
    return;
  }
  if (kind == Kind::Down) {
    const int live = FindLive(source);
    // The missed lift happens at the last known position. The old touch stays listed for now, so
    // the new press goes to the queue.
    if (live >= 0) Apply(source, Kind::Up, touches[static_cast<size_t>(live)].Position);
    // A new press of a source still listed would show two fingers where the player used one.
    if (IsListed(source)) {
      Queue(source, kind, position);
      return;
    }
  }
  Apply(source, kind, position);
}

void TouchTracker::Queue(Source source, Kind kind, Vector2 position) {
  int taps = 0;
  Waiting* lastOfSource = nullptr;
  const Waiting* lastPressOrLift = nullptr;
  for (Waiting& w : waiting) {
    if (w.source != source) continue;
    lastOfSource = &w;
    if (w.kind != Kind::Move) lastPressOrLift = &w;
    if (w.kind == Kind::Down) ++taps;
  }
  // Only back-to-back moves merge. A move right after a press gets its own entry, so the press
  // keeps the position where it landed.
  if (kind == Kind::Move && lastOfSource && lastOfSource->kind == Kind::Move) {
    lastOfSource->position = position;
    return;
  }
  if (kind == Kind::Down && taps >= kMaxWaitingTaps) return;
  // The lift of a dropped press: the source already heads up.
  if (kind == Kind::Up && lastPressOrLift && lastPressOrLift->kind == Kind::Up) return;
  waiting.push_back({source, kind, position});
}

void TouchTracker::Apply(Source source, Kind kind, Vector2 position) {
  if (kind == Kind::Down) {
    Touch touch;
    touch.FingerId = LowestFreeFingerId();
    touch.Position = position;
    touch.Phase = TouchPhase::Began;
    touches.push_back(touch);
    extras.push_back(Extra{source, position, false});
    return;
  }
  const int live = FindLive(source);
  if (live < 0) return;
  Touch& touch = touches[static_cast<size_t>(live)];
  Extra& extra = extras[static_cast<size_t>(live)];
  touch.Position = position;
  // Measured from where the frame started, not from the last report, so several moves add up: from
  // x 10 to 14 and back to 12 gives 2, and a return to 10 reads Stationary.
  touch.DeltaPosition = position - extra.frameStart;
  if (touch.Phase == TouchPhase::Stationary || touch.Phase == TouchPhase::Moved) {
    const bool moved = touch.DeltaPosition.x != 0.0f || touch.DeltaPosition.y != 0.0f;
    touch.Phase = moved ? TouchPhase::Moved : TouchPhase::Stationary;
  }
  if (kind != Kind::Up) return;
  if (touch.Phase == TouchPhase::Began) {
    extra.endPending = true;
  } else {
    touch.Phase = TouchPhase::Ended;
  }
}

void TouchTracker::UpAll() {
  // Queued presses go as well; otherwise the next BeginFrame would put those fingers down again.
  waiting.clear();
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
