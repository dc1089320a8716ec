/*
 * Turns drags, pinches, scrolling and the look stick into either a turn of the walking player's
 * view or a movement of the vehicle camera. IsWalking chooses between the two for drags and the
 * stick, by whether the walker's object is active. Pointer events arrive through the On...
 * methods, while Update polls the pad and arrow keys and passes them to ApplyLookStick. Pinching
 * keeps its state between drags in LastPinchDistance and LastFramePinch.
 */
#include "player/PlayerDragListener.h"

#include "input/InputManager.h"
#include "medical/QTEManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIWidget.h"
#include "player/CameraManager.h"
#include "player/PlayerHandler.h"
#include "screens/ScreenManager.h"

namespace sv {

// True also guarantees that Player is set, which is why callers use it without a further check.
bool PlayerDragListener::IsWalking() const {
  const PlayerHandler* player = Player.Get();
  return player && player->GetGameObject().ActiveInHierarchy();
}

bool PlayerDragListener::PinchDistance(float& pixels) const {
  const UIEventSystem* events = UIEventSystem::Current();
  const UIWidget* widget = GetGameObject().GetComponent<UIWidget>();
  if (!events || !widget) return false;
  std::vector<const UIEventSystem::PointerState*> dragging;
  for (const auto* pointer : events->PointersOn(*widget))
    if (pointer->dragging) dragging.push_back(pointer);
  // With one finger the drag orbits, and with three or more there is no single distance to
  // measure, so neither counts as a pinch.
  if (dragging.size() != 2) return false;
  pixels = Vector2::Distance(dragging[0]->position, dragging[1]->position);
  return true;
}

void PlayerDragListener::OnDrag(Vector2 deltaPixels) {
  if (IsWalking()) {
    const ScreenManager* screens = ScreenManager::Instance;
    Player->SetWantedRotationPlayer(screens ? screens->ConvertToConsistentDrag(deltaPixels) : deltaPixels);
    return;
  }
  CameraManager* camera = CameraManager::Instance;
  if (!camera) return;
  float distance = 0.0f;
  if (PinchDistance(distance)) {
    // The first measurement only sets the starting distance, otherwise the zoom would jump. After
    // that, fingers closing from 200 to 150 pixels give (200 - 150) / 100 = 0.5, and spreading
    // them gives a negative value. OnDragEnd clears the flag so the next pinch starts afresh.
    if (LastFramePinch) camera->MoveZoomDelta((LastPinchDistance - distance) / 100.0f);
    LastPinchDistance = distance;
    LastFramePinch = true;
    // Returns before the orbit code, so a pinch does not also swing the camera.
    return;
  }
  camera->MoveAngleDelta(deltaPixels.x / -360.0f);
  camera->MoveHeightDelta(deltaPixels.y / 180.0f);
}

void PlayerDragListener::OnDoubleClick() {
  if (CameraManager* camera = CameraManager::Instance) camera->ResetManualCameraMovement(true);
}

void PlayerDragListener::OnScroll(float delta) {
  if (CameraManager* camera = CameraManager::Instance) camera->MoveZoomDelta(delta / 10.0f);
}

void PlayerDragListener::Update() {
  InputManager* input = InputManager::Instance;
  if (!input) return;
  // The pad reads y down; looking up is pushing up.
  Vector2 stick{input->GetControllerInputValue(ControlId::RightAnalogHorizontal),
                -input->GetControllerInputValue(ControlId::RightAnalogVertical)};
  // On foot the arrow keys look too, for a player at the keyboard alone; a mini-game takes them.
  const QTEManager* games = QTEManager::Instance;
  // OnFootControls takes the arrows' share out of the walk, so here they only turn the view.
  if (IsWalking() && !(games && games->ActiveQTE())) {
    // Opposite arrows held together cancel out, and a held arrow adds to whatever the pad's stick
    // gives.
    stick.x += (input->GetKey(KeyCode::RightArrow) ? ArrowLook : 0.0f) -
               (input->GetKey(KeyCode::LeftArrow) ? ArrowLook : 0.0f);
    stick.y += (input->GetKey(KeyCode::UpArrow) ? ArrowLook : 0.0f) -
               (input->GetKey(KeyCode::DownArrow) ? ArrowLook : 0.0f);
  }
  ApplyLookStick(stick);
}

void PlayerDragListener::ApplyLookStick(Vector2 stick) {
  if (stick == Vector2::zero()) return;
  const ScreenManager* screens = ScreenManager::Instance;
  // Without a ScreenManager the game counts as in play, so looking still works.
  if (screens && !screens->IsIngame()) return;
  if (IsWalking()) {
    // Scaled by the frame time so the turn rate does not follow the frame rate.
    Player->SetWantedRotationPlayer(stick * (StickLook * Time::UnscaledDeltaTime() * 60.0f));
  } else if (CameraManager* camera = CameraManager::Instance) {
    camera->MoveAngleDelta(stick.x / -25.0f);
    camera->MoveHeightDelta(stick.y / 60.0f);
  }
}

}  // namespace sv
