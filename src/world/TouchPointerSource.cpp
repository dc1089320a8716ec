#include "world/TouchPointerSource.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace sv {

void TouchPointerSource::Drain(std::vector<PointerEvent>& out) {
  const long long frame = Time::FrameCount();
  if (frame == lastFrame) return;
  lastFrame = frame;

  const InputDevice& device = Input::Current();
  // Both speak pixels from the lower-left corner with y up, so positions pass through unchanged.
  for (const Touch& touch : device.Touches()) {
    auto it =
        std::find_if(held.begin(), held.end(), [&](const Held& h) { return h.fingerId == touch.FingerId; });
    const bool known = it != held.end();
    lastPosition = touch.Position;
    if (!known && touch.Phase != TouchPhase::Ended) {
      out.push_back({PointerEvent::Type::Down, touch.FingerId, touch.Position, 0.0f});
      held.push_back({touch.FingerId, touch.Position});
      continue;
    }
    if (touch.Phase == TouchPhase::Ended) {
      // A finger seen only as it ended still gets its press, so no tap is lost.
      if (!known) out.push_back({PointerEvent::Type::Down, touch.FingerId, touch.Position, 0.0f});
      out.push_back({PointerEvent::Type::Up, touch.FingerId, touch.Position, 0.0f});
      if (known) held.erase(it);
      continue;
    }
    if (it->position != touch.Position) {
      out.push_back({PointerEvent::Type::Move, touch.FingerId, touch.Position, 0.0f});
      it->position = touch.Position;
    }
  }
  // A finger that vanished without an end (the device went away) is lifted where it was last seen.
  std::erase_if(held, [&](const Held& h) {
    const auto& touches = device.Touches();
    const bool listed =
        std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.FingerId == h.fingerId; });
    if (!listed) out.push_back({PointerEvent::Type::Up, h.fingerId, h.position, 0.0f});
    return !listed;
  });
  const float wheel = device.MouseScrollDelta().y;
  if (wheel != 0.0f) out.push_back({PointerEvent::Type::Scroll, 0, lastPosition, wheel});
}

}  // namespace sv
