#pragma once
// A draggable interface sprite of a mini-game (a track handle): reports drags in interface units and
// whether a finger (or the mouse button) is down on it.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/math/Vector2.h"
#include "platform/ui/IPointerHandler.h"

namespace sv {

class UIRoot;
class UISprite;

class QTEDraggable : public Behaviour, public IPointerHandler {
 public:
  using DragAction = Delegate<Vector2>;

  /// Each movement of a drag that began here, in UI units (screen pixels times the root's pixel-size
  /// adjustment), so the same hand movement means the same on every screen.
  Event<Vector2> Dragged;
  /// A finger is down on it now.
  bool dragging = false;
  /// Its own sprite and the interface root above it, taken when it is first activated.
  Ref<UISprite> sprite;
  Ref<UIRoot> root;

  void OnPress(bool down) override { dragging = down; }
  void OnDrag(Vector2 deltaPixels) override;

 protected:
  void Awake() override;
  /// A panel hidden mid-drag never hears the release.
  void OnDisable() override { dragging = false; }
};

}  // namespace sv
