/*
 * Shows one set of HUD objects and hides its opposite for each choice the caller passes in,
 * keeping no record of that choice, so the caller must call again whenever it changes.
 */
#include "game/HudLayout.h"

#include <string>

#include "platform/ui/UILabel.h"
#include "platform/ui/UITweener.h"
#include "platform/ui/UIWidget.h"

namespace sv {
namespace {

// A reference that yields no object is skipped, so one empty entry doesn't stop the rest of a
// list.
void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* go = object.Get()) go->SetActive(active);
}

void SetAllActive(const std::vector<Ref<GameObject>>& objects, bool active) {
  for (const Ref<GameObject>& o : objects) SetActive(o, active);
}

}  // namespace

// Any method other than these two hides both containers.
void HudLayout::ShowControlMethod(ControlMethods method) const {
  SetActive(ButtonControlsContainer, method == ControlMethods::Joystick);
  SetActive(TiltControlsContainer, method == ControlMethods::Tilt);
}

void HudLayout::ShowTouchControls(bool touch) const {
  SetAllActive(ControllerInputDisableObjects, touch);
  SetAllActive(ControllerInputEnableObjects, !touch);
}

// The label offers the opposite layout: with rightHanded true it reads "Switch to left handed
// mode".
void HudLayout::ShowHandedMode(bool rightHanded) const {
  SetAllActive(RightHandedObjects, rightHanded);
  SetAllActive(LeftHandedObjects, !rightHanded);
  if (UILabel* label = HandedModeLabel.Get())
    label->SetText(std::string("Switch to ") + (rightHanded ? "left" : "right") + " handed mode");
}

void HudLayout::ShowVehicleMode(bool driving) const {
  SetAllActive(VehicleModeUI, driving);
  SetAllActive(WalkingModeUI, !driving);
}

void HudLayout::ShowTiltChoice(bool offered) const { SetAllActive(TiltChoiceObjects, offered); }

void HudLayout::ShowBackscreenCancel(bool inLevel) const {
  if (UILabel* label = BackscreenCancelLabel.Get()) label->SetText(inLevel ? "Resume" : "Cancel");
}

// A null tween is ignored.
void HudLayout::SetFlashState(UITweener* tween, bool IsFlashing) {
  if (!tween) return;
  if (IsFlashing) {
    tween->PlayForward();
    return;
  }
  tween->ResetToBeginning();
  tween->SetEnabled(false);
  // Stopping mid-flash could leave an in-between colour, so the widget is put back to black once
  // the tween is off.
  if (UIWidget* widget = tween->GetGameObject().GetComponent<UIWidget>()) widget->SetColor(Color::black());
}

}  // namespace sv
