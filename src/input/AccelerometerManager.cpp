/*
 * Blends acceleration readings into one stored vector and turns it by the calibration matrix to
 * get a steering value. GetAngle changes the stored vector on every call, so a call made between
 * frames also moves the smoothing on.
 */
#include "input/AccelerometerManager.h"

#include "input/InputManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "screens/ScreenManager.h"
#include "state/GameState.h"

namespace sv {

AccelerometerManager* AccelerometerManager::Instance = nullptr;

void AccelerometerManager::Awake() { Instance = this; }

void AccelerometerManager::OnDestroy() {
  // A newer manager may already have taken Instance; it must stay registered.
  if (Instance == this) Instance = nullptr;
}

Vector3 AccelerometerManager::GetAngle(bool DoInstant) {
  const Vector3 a = Input::Current().Acceleration();
  // At speed 20, a 0.02 s frame covers 0.4 of the gap, and one of 0.05 s or more covers all of it.
  const float t = DoInstant ? 1.0f : Mathf::Clamp01(LerpSpeed * Time::UnscaledDeltaTime());
  Vector3 s = rawSmoothedAngle + (a - rawSmoothedAngle) * t;
  if (s.z > 0.0f) {
    // Tipped past vertical (screen facing down): pin y to the vertical on its side, so the stored
    // reading stays within the sensor's range and the smoothing keeps working from there.
    s.y = s.y < 0.0f ? -1.0f : 1.0f;
  }
  rawSmoothedAngle = s;
  return calibrationMatrix.MultiplyVector(s);
}

void AccelerometerManager::SetCalibrationAngle() {
  GetAngle(true);
  // The inverse turns the held pose back to (0, 0, -1), whose x is 0, so steering is centred
  // there.
  const Quaternion pose = Quaternion::FromToRotation(Vector3(0.0f, 0.0f, -1.0f), rawSmoothedAngle);
  calibrationMatrix = Matrix4x4::Rotate(pose).Inverse();
}

bool AccelerometerManager::WantsTiltSteering() const {
  const GameState& state = GameState::For(GetScene());
  return state.SelectedControlMethod == ControlMethods::Tilt && state.IsInVehicleMode &&
         ScreenManager::Instance && ScreenManager::Instance->IsIngame();
}

void AccelerometerManager::Update() {
  if (!WantsTiltSteering()) return;
  InputManager* input = InputManager::Instance;
  if (!input || input->IsControllerActive()) return;
  input->SetAxis(NamedAxis::Horizontal_TouchInput, GetAngle(false).x);
}

}  // namespace sv
