#pragma once
// The full-screen drag area behind the in-game interface. On foot a drag looks around; at the wheel a
// drag orbits and raises the chase camera, a two-finger pinch and the scroll wheel zoom it, and a double
// tap puts it back behind the vehicle. The look stick (the right stick or the look keys) does the same
// looking and orbiting once a frame.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector2.h"
#include "platform/ui/IPointerHandler.h"

namespace sv {

class PlayerHandler;
class UIWidget;

class PlayerDragListener : public Behaviour, public IPointerHandler {
 public:
  /// On foot, the look drag a fully pushed stick gives per sixtieth of a second: about 200° a second of
  /// turn at the middle sensitivity.
  static constexpr float StickLook = 7.0f;
  /// An arrow key held looks as a stick pushed this far: a steadier turn to aim by.
  static constexpr float ArrowLook = 0.5f;

  /// Pixels between the two pinching touches at the last drag.
  float LastPinchDistance = 0.0f;
  /// A pinch was measured already, so the next one zooms.
  bool LastFramePinch = false;

  /// The walker; the player is walking while its object is active (scene).
  Ref<PlayerHandler> Player;

  /// One frame of the look stick, each axis −1..1 (x right, y up). Called every frame with the pad's
  /// right stick; nothing happens unless the in-game screen is topmost.
  void ApplyLookStick(Vector2 stick);

  void OnDrag(Vector2 deltaPixels) override;
  void OnDragEnd() override { LastFramePinch = false; }
  void OnDoubleClick() override;
  void OnScroll(float delta) override;

 protected:
  void Update() override;

 private:
  bool IsWalking() const;
  /// The two touches pinching on this widget, or false when not exactly two are dragging.
  bool PinchDistance(float& pixels) const;
};

}  // namespace sv
