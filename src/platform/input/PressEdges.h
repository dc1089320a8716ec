#pragma once
// The state of one key or pad button as readers see it in a frame, and the changes still to come.
//
// Each key changes state at most once per frame. A press and release that arrive within one frame (a fast
// tap, a slow frame, a scripted key) are thus held for one whole frame and released in the next, so a
// reader that only looks at the held state still sees the press. Changes beyond the first in a frame wait,
// in order, for the frames after.

#include <cstdint>

namespace sv {

class PressEdges {
 public:
  /// Changes that may wait at once; past that, a waiting press and release drop out as a pair, so a
  /// flood of taps cannot hold a key's state back for long.
  static constexpr int kMaxWaiting = 8;

  bool Held() const { return held; }
  /// Went down / up in this frame; never both, since a key changes at most once a frame.
  bool Down() const { return down; }
  bool Up() const { return up; }
  /// Nothing changed in this frame and nothing waits: a change now lands in this frame.
  bool Settled() const { return !down && !up && waiting == 0; }

  /// The hardware says the key is now down (true) or up (false). Repeats of the state it is already
  /// heading for are ignored.
  void Set(bool pressed);
  /// Ends this frame's edge and makes the next waiting change, if any.
  void NextFrame();

 private:
  void Flip();

  bool held = false;
  bool down = false;
  bool up = false;
  // Changes always alternate, so how many wait says everything about them.
  std::uint8_t waiting = 0;
};

}  // namespace sv
