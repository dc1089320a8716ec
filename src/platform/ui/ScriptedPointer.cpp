/*
 * Queues scripted pointer events in call order and hands them over in one batch when drained.
 */
#include "platform/ui/ScriptedPointer.h"

namespace sv {

void ScriptedPointer::Down(Vector2 position, int pointerId) {
  pending.push_back({PointerEvent::Type::Down, pointerId, position, 0.0f});
}
void ScriptedPointer::Move(Vector2 position, int pointerId) {
  pending.push_back({PointerEvent::Type::Move, pointerId, position, 0.0f});
}
void ScriptedPointer::Up(Vector2 position, int pointerId) {
  pending.push_back({PointerEvent::Type::Up, pointerId, position, 0.0f});
}
void ScriptedPointer::Tap(Vector2 position, int pointerId) {
  Down(position, pointerId);
  Up(position, pointerId);
}
void ScriptedPointer::Scroll(Vector2 position, float delta) {
  pending.push_back({PointerEvent::Type::Scroll, 0, position, delta});
}

void ScriptedPointer::Drain(std::vector<PointerEvent>& out) {
  // Appended, so events already in the caller's list stay ahead of these.
  out.insert(out.end(), pending.begin(), pending.end());
  // Without this the next drain would deliver the same events again.
  pending.clear();
}

}  // namespace sv
