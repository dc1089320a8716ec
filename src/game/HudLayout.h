#pragma once
// The HUD's layout: the controls for touch or for pad play, for the right or the left hand, the
// driving or walking panels, and the four hint flashes. The game flow decides what is wanted; this
// shows it. All references are scene objects and may be empty.

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "state/ControlMethods.h"

namespace sv {

class UILabel;
class UITweener;

class HudLayout {
 public:
  /// Parents of the on-screen joystick and pedal buttons, and of the tilt-mode controls.
  Ref<GameObject> ButtonControlsContainer;
  Ref<GameObject> TiltControlsContainer;
  /// Shown only when playing by touch / only when playing with a game controller.
  std::vector<Ref<GameObject>> ControllerInputDisableObjects;
  std::vector<Ref<GameObject>> ControllerInputEnableObjects;
  /// Shown only while driving / only while walking.
  std::vector<Ref<GameObject>> VehicleModeUI;
  std::vector<Ref<GameObject>> WalkingModeUI;
  /// Caption of the handedness toggle button.
  Ref<UILabel> HandedModeLabel;
  std::vector<Ref<GameObject>> RightHandedObjects;
  std::vector<Ref<GameObject>> LeftHandedObjects;
  /// Colour flashes on four in-game buttons.
  Ref<UITweener> BikeSelectFlash;
  Ref<UITweener> RespawnButtonFlash;
  Ref<UITweener> UnlinkTrailerButtonFlash;
  Ref<UITweener> RepairTrailerButtonFlash;
  /// The debug button that swaps the current job.
  Ref<GameObject> swapMissionDebugButton;
  /// The choices of tilt steering, offered only on a machine with a tilt sensor.
  std::vector<Ref<GameObject>> TiltChoiceObjects;
  /// The caption of the leave dialog's cancel button.
  Ref<UILabel> BackscreenCancelLabel;

  /// The joystick container for Joystick, the tilt container for Tilt (the other one hidden).
  void ShowControlMethod(ControlMethods method) const;
  /// The touch-only objects shown and the controller-only ones hidden, or the reverse.
  void ShowTouchControls(bool touch) const;
  /// The objects of one hand shown, the other's hidden, and the toggle's caption ("Switch to left
  /// handed mode" while right-handed).
  void ShowHandedMode(bool rightHanded) const;
  void ShowVehicleMode(bool driving) const;
  void ShowTiltChoice(bool offered) const;
  /// "Resume" over a level, "Cancel" over the main menu, where there is nothing to resume.
  void ShowBackscreenCancel(bool inLevel) const;
  /// Flashing plays the tween forward; stopping rewinds and disables it and leaves the button opaque
  /// black. Nothing for an empty tween.
  static void SetFlashState(UITweener* tween, bool IsFlashing);
};

}  // namespace sv
