#pragma once
// Pointer notifications from the UIEventSystem. Any component on the object of a hit widget that
// derives from this receives them (only while it is active and enabled). Positions and deltas are in
// screen pixels; UIEventSystem::CurrentPointer() tells which pointer sent the notification.

#include "platform/math/Vector2.h"

namespace sv {

class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  /// Pressed and released on the same object without dragging.
  virtual void OnClick() {}
  /// The pointer went down on this object (true) or, having gone down on it, came up anywhere (false).
  virtual void OnPress(bool /*down*/) {}
  /// A second click on the same object within the double-click time; sent after its OnClick.
  virtual void OnDoubleClick() {}
  /// The pointer that went down here has moved past the drag threshold.
  virtual void OnDragStart() {}
  /// Movement since the last notification, in pixels, while dragging (the object under the pointer
  /// does not matter once a drag began here).
  virtual void OnDrag(Vector2 /*deltaPixels*/) {}
  /// The dragging pointer came up.
  virtual void OnDragEnd() {}
  /// A scroll wheel turned over this object; positive is away from the user.
  virtual void OnScroll(float /*delta*/) {}
  /// A free (not pressed) pointer entered (true) or left (false) this object.
  virtual void OnHover(bool /*over*/) {}
};

}  // namespace sv
