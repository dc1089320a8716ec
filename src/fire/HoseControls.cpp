#include "fire/HoseControls.h"

#include <cmath>

#include "fire/FireHose.h"
#include "input/InputManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/UIEventListener.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWidget.h"
#include "screens/IngameMessageManager.h"
#include "screens/MessagePopupManager.h"
#include "screens/ScreenManager.h"
#include "state/GameState.h"
#include "vehicles/VehicleManager.h"

namespace sv {

namespace {

void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* go = object.Get(); go && go->ActiveSelf() != active) go->SetActive(active);
}

/// True on the frame the control goes down; `wasDown` keeps its last state.
bool Pressed(InputManager& input, ControlId id, bool& wasDown) {
  const bool down = input.GetControllerInputValue(id) > 0.0f;
  const bool pressed = down && !wasDown;
  wasDown = down;
  return pressed;
}

}  // namespace

FireHose* HoseControls::ActiveHose() {
  VehicleManager* vehicles = VehicleManager::Instance;
  GameObject* container = vehicles ? vehicles->GetActiveVehicle().Container.Get() : nullptr;
  return container ? container->GetComponent<FireHose>() : nullptr;
}

void HoseControls::Start() {
  for (const Ref<FireHose>& hose : Hoses)
    if (FireHose* h = hose.Get()) subscriptions.Add(*h, h->RanDry, this, &HoseControls::OnRanDry);
  if (GameObject* pad = AimPad.Get()) {
    UIEventListener& listener = UIEventListener::Get(*pad);
    subscriptions.Add(*pad, listener.Dragged, this, &HoseControls::OnAimDragged);
  }
}

void HoseControls::ToggleHose() {
  FireHose* hose = ActiveHose();
  if (!hose) return;
  // Asked for water where there can be none: say why, rather than nothing happening.
  if (!hose->IsWaterOn && !hose->CanUseFromCab() && !hose->CanUseOnFoot()) {
    const bool driving = GameState::For(hose->GetScene()).IsInVehicleMode;
    if (IngameMessageManager::Instance)
      IngameMessageManager::Instance->ShowMessage(driving ? StopFirstToast : TooFarToast, 2.0f, 0.5f);
    return;
  }
  hose->ToggleWater();
}

void HoseControls::OnRanDry() {
  if (IngameMessageManager::Instance) IngameMessageManager::Instance->ShowMessage(RanDryToast, 3.0f, 0.5f);
}

void HoseControls::OnAimDragged(Vector2 pixels) {
  FireHose* hose = ActiveHose();
  if (!hose || !hose->IsSpraying()) return;
  const Vector2 units = ScreenManager::Instance ? ScreenManager::Instance->ConvertToConsistentDrag(pixels) : pixels;
  hose->Aim(units.x * DragDegreesPerUnit, units.y * DragDegreesPerUnit);
}

void HoseControls::Update() {
  FireHose* hose = ActiveHose();
  GameState& state = GameState::For(GetScene());
  InputManager* input = InputManager::Instance;
  // Sampled every frame, so a key still held when a dialog closes is not taken for a new press.
  const bool bottom = input && Pressed(*input, ControlId::BtnBottom, bottomWasDown);
  const bool right = input && Pressed(*input, ControlId::BtnRight, rightWasDown);
  // A dialog over the HUD takes the keys: the one that answers it must not also switch the water.
  const bool dialog = MessagePopupManager::Instance && MessagePopupManager::Instance->IsOpen();
  const bool ingame = ScreenManager::Instance && ScreenManager::Instance->IsIngame() && !dialog;
  if (hose && ingame) {
    // In the cab the right button is the siren's.
    // The open tools panel takes a pad's A to choose a tool.
    const bool panelTakesA = input->IsPadPlaying() && state.IsToolsPanelOpen();
    if ((bottom && !panelTakesA) || (right && !state.IsInVehicleMode)) ToggleHose();
    if (state.IsInVehicleMode && hose->IsWaterOn) AimFromCab(*hose, Time::DeltaTime());
  }
  ShowHud(hose, hose && state.IsInVehicleMode && hose->IsWaterOn);
}

void HoseControls::AimFromCab(FireHose& hose, float dt) {
  InputManager& input = *InputManager::Instance;
  // The engine stands on its brakes while the driving controls aim the monitor.
  GameState::For(GetScene()).ForceVehicleBrakes = true;
  const float steer = input.GetHorizontalTurn(InputManager::MovementType::Both);
  const float raise = input.GetAcceleration(InputManager::MovementType::Both);
  const float stickX = input.GetControllerInputValue(ControlId::RightAnalogHorizontal);
  // A stick pushed away reads negative.
  const float stickY = -input.GetControllerInputValue(ControlId::RightAnalogVertical);
  hose.Aim((steer * KeyDegreesPerSecond + stickX * StickDegreesPerSecond) * dt,
           (raise * KeyDegreesPerSecond + stickY * StickDegreesPerSecond) * dt);
}

void HoseControls::ShowHud(const FireHose* hose, bool aiming) {
  SetActive(HoseButton, hose != nullptr);
  SetActive(WaterBarContainer, hose != nullptr);
  SetActive(AimPad, aiming);
  SetActive(AimHint, aiming);
  if (!hose) return;
  if (UILabel* label = HoseButtonLabel.Get()) label->SetText(hose->IsWaterOn ? WaterOffCaption : WaterOnCaption);
  if (UIWidget* bar = WaterBarInner.Get()) {
    bar->SetAnchorOffsets(UIWidget::Side::Right, hose->WaterFraction(), 0.0f);
    bar->UpdateAnchors();
  }
  if (UILabel* label = WaterLabel.Get())
    label->SetText(std::to_string(static_cast<int>(std::lround(hose->Water))) + " L");
}

}  // namespace sv
