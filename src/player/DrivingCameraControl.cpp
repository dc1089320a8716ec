/*
 * Turns pointer and stick input into relative moves of the shared CameraManager. Each handler
 * first asks IsDriving, which also proves that CameraManager::Instance is not null, so the calls
 * after it need no check of their own. No state is kept here.
 */
#include "player/DrivingCameraControl.h"

#include "input/InputManager.h"
#include "platform/math/Mathf.h"
#include "player/CameraManager.h"
#include "screens/ScreenManager.h"

namespace sv {

bool DrivingCameraControl::IsDriving() {
  const CameraManager* camera = CameraManager::Instance;
  return camera && camera->CurrentCameraMode == CameraManager::CameraMode::IngameDriving &&
         ScreenManager::Instance && ScreenManager::Instance->IsIngame();
}

void DrivingCameraControl::OnDrag(Vector2 deltaPixels) {
  if (!IsDriving()) return;
  // Dragging 36 pixels right gives an angle step of -0.1; 18 pixels of y give a height step of
  // 0.1.
  CameraManager::Instance->MoveAngleDelta(deltaPixels.x / -360.0f);
  CameraManager::Instance->MoveHeightDelta(deltaPixels.y / 180.0f);
}

void DrivingCameraControl::OnScroll(float delta) {
  if (IsDriving()) CameraManager::Instance->MoveZoomDelta(delta / 10.0f);
}

void DrivingCameraControl::OnDoubleClick() {
  if (IsDriving()) CameraManager::Instance->ResetManualCameraMovement(true);
}

void DrivingCameraControl::Update() {
  InputManager* input = InputManager::Instance;
  if (!input || !IsDriving()) return;
  const float x = input->GetControllerInputValue(ControlId::RightAnalogHorizontal);
  const float y = input->GetControllerInputValue(ControlId::RightAnalogVertical);
  // A full deflection of 1 moves the angle by -0.04 each frame.
  if (!Mathf::Approximately(x, 0.0f)) CameraManager::Instance->MoveAngleDelta(x / -25.0f);
  if (!Mathf::Approximately(y, 0.0f)) CameraManager::Instance->MoveHeightDelta(y / 60.0f);
}

}  // namespace sv
