#pragma once
// The look/steer sensitivity slider. Its position 0..1 maps to GameManager::RotationSensitivity
// piecewise: 0..0.5 → 10..50 and 0.5..1 → 50..100, so the default 50 sits in the middle. Releasing the
// slider saves the value in the settings record.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace sv {

class UISlider;

class SensitivityBarHandler : public Behaviour {
 public:
  /// The newest handler created.
  static SensitivityBarHandler* Instance;

  /// Slider position (clamped to 0..1) → sensitivity 10..100.
  static float PositionToSensitivity(float position);
  /// Sensitivity (clamped to 10..100) → slider position 0..1.
  static float SensitivityToPosition(float sensitivity);
  /// Copies the game manager's sensitivity into the settings record (saved as the frame ends).
  static void SaveSensitivity();

  /// Moves the sensitivity by 0.25 × Delta (kept within 10..100) and the slider with it; returns the
  /// slider's new position.
  float UpdateProgressBar(float Delta);
  float ForceChangeProgressBar(float Delta) { return UpdateProgressBar(Delta); }
  /// The slider moved: the sensitivity follows it.
  void OnProgressBarChange();
  /// The slider was let go: the sensitivity is saved.
  void OnProgressBarFinished() { SaveSensitivity(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  Ref<UISlider> slider;
};

}  // namespace sv
