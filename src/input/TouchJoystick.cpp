#include "input/TouchJoystick.h"

#include <cmath>

#include "input/InputManager.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"

namespace sv {

TouchJoystick* TouchJoystick::Instance = nullptr;

void TouchJoystick::Awake() {
  if (GameObject* object = JoystickObject.Get()) knob = object->GetComponent<UISprite>();
  if (!knob.Get())
    Log::Warning("input: the joystick knob sprite is missing on " +
                 (JoystickObject.Get() ? JoystickObject.Get()->Name() : std::string("(no object)")));
}

void TouchJoystick::OnEnable() {
  if (Instance == nullptr) Instance = this;
}

void TouchJoystick::OnDisable() {
  if (Instance == this) Instance = nullptr;
  // Hidden while held (the pause screen over the HUD), it never hears the finger lift: let go now so
  // the vehicle does not drive on by itself.
  if (curPos != Vector2() || percentMovement != Vector2()) ResetPosition();
}

void TouchJoystick::OnDrag(Vector2 deltaPixels) {
  // The event system speaks pixels; the travel radius is authored in UI units.
  const UIRoot* root = UIRoot::FindFor(*this);
  DragBy(root ? deltaPixels * root->PixelSizeAdjustment() : deltaPixels);
}

void TouchJoystick::OnDragEnd() {
  if (isEnabled) ResetPosition();
}

void TouchJoystick::DragBy(Vector2 delta) {
  if (!isEnabled) return;
  curPos += delta;
  SetPosition(curPos, false);
}

void TouchJoystick::SetPosition(Vector2 Position, bool isPercentage) {
  Vector2 p = isPercentage ? Position * MoveDistance : Position;
  if (isStalled && p.y < 0.0f) p.y = 0.0f;
  const float length = std::sqrt(p.x * p.x + p.y * p.y);
  const Vector2 n = length > 0.00001f ? Vector2(-p.x / length, -p.y / length) : Vector2();
  // Clamping each axis by its share of the direction keeps the knob inside the circle.
  const float limitX = std::fabs(n.x) * MoveDistance;
  const float limitY = std::fabs(n.y) * MoveDistance;
  p.x = Mathf::Clamp(p.x, -limitX, limitX);
  p.y = Mathf::Clamp(p.y, -limitY, limitY);
  percentMovement = MoveDistance != 0.0f ? Vector2(p.x / MoveDistance, p.y / MoveDistance) : Vector2();
  if (UISprite* sprite = knob.Get()) sprite->GetTransform().SetLocalPosition(Vector3(p.x, p.y, 0.0f));
  if (InputManager* input = InputManager::Instance) {
    input->SetAxis(NamedAxis::Horizontal_TouchInput, percentMovement.x);
    input->SetAxis(NamedAxis::Vertical_TouchInput, percentMovement.y);
  }
}

void TouchJoystick::ResetPosition() {
  SetPosition(Vector2(), false);
  curPos = Vector2();
}

void TouchJoystick::ToggleJoystickControl(bool active) {
  isEnabled = active;
  if (UISprite* sprite = knob.Get()) sprite->GetGameObject().SetActive(active);
}

}  // namespace sv
