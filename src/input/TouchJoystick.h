#pragma once
// The on-screen joystick. Put it on the joystick's interactive background; JoystickObject holds the knob
// sprite. Drags add up in CurPos (UI units) and the knob follows, kept inside the circle of MoveDistance;
// the knob's share of the radius is written to "Horizontal_TouchInput" and "Vertical_TouchInput".

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector2.h"
#include "platform/ui/IPointerHandler.h"

namespace sv {

class UISprite;

class TouchJoystick : public Behaviour, public IPointerHandler {
 public:
  /// The enabled joystick (the first one enabled keeps it); null while none is.
  static TouchJoystick* Instance;

  /// Holds the knob sprite (scene).
  Ref<GameObject> JoystickObject;
  /// The knob's travel radius in UI units.
  float MoveDistance = 50.0f;
  /// While set, only forward (positive y) movement is let through.
  bool isStalled = false;

  /// −1..1 on both axes.
  Vector2 PercentMovement() const { return percentMovement; }
  /// The accumulated drag in UI units (not limited to the circle).
  Vector2 CurPos() const { return curPos; }
  bool IsJoystickEnabled() const { return isEnabled; }

  /// Re-centres the knob and zeroes both axes.
  void ResetPosition();
  /// Turns dragging on or off and shows or hides the knob.
  void ToggleJoystickControl(bool active);
  /// Places the knob at `Position` (UI units, or a share of MoveDistance when `isPercentage`).
  void SetPosition(Vector2 Position, bool isPercentage);
  /// A drag by `delta` UI units.
  void DragBy(Vector2 delta);

  void OnDrag(Vector2 deltaPixels) override;
  void OnDragEnd() override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<UISprite> knob;
  Vector2 curPos;
  Vector2 percentMovement;
  bool isEnabled = true;
};

}  // namespace sv
