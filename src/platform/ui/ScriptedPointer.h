#pragma once
// A pointer source driven by code: tests and the autopilot queue presses, moves and releases, which
// the event system takes at its next update.

#include <vector>

#include "platform/ui/PointerSource.h"

namespace sv {

class ScriptedPointer final : public PointerSource {
 public:
  void Down(Vector2 position, int pointerId = 0);
  void Move(Vector2 position, int pointerId = 0);
  void Up(Vector2 position, int pointerId = 0);
  /// Down and Up at the same place (delivered in the same update: a click).
  void Tap(Vector2 position, int pointerId = 0);
  void Scroll(Vector2 position, float delta);
  bool HasPending() const { return !pending.empty(); }

  void Drain(std::vector<PointerEvent>& out) override;

 private:
  std::vector<PointerEvent> pending;
};

}  // namespace sv
