#pragma once
// The player's side of the fire hose: the hose button and the water bar on the HUD, shown while a
// fire engine is the active vehicle, the keys and pad buttons that switch the water on and off, and
// the aiming.
//
//   water on/off   the HUD's hose button; E or the pad's A (bottom) button, in the cab or on foot;
//                  on foot also Q or the pad's B (right) button
//   aim, in cab    while the water runs the engine is held on its brakes and the driving controls
//                  turn the monitor instead (steer: left and right, throttle and brake: up and
//                  down); a drag across the screen and the right stick aim it too
//   aim, on foot   the stream follows the player's view
//
// Runs before the vehicles read their input, so the brakes it asks for hold in the same frame.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventSubscriptions.h"
#include "platform/core/Object.h"
#include "platform/math/Vector2.h"

namespace sv {

class FireHose;
class GameObject;
class UILabel;
class UIWidget;

class HoseControls : public Behaviour {
 public:
  /// The on-screen switch; shown while a fire engine is the active vehicle (scene).
  Ref<GameObject> HoseButton;
  Ref<UILabel> HoseButtonLabel;
  /// The water left: the bar's right edge sits at the share of the tank, the label in litres (scene).
  Ref<GameObject> WaterBarContainer;
  Ref<UIWidget> WaterBarInner;
  Ref<UILabel> WaterLabel;
  /// A drag area behind the HUD, active while the water runs from the cab (scene).
  Ref<GameObject> AimPad;
  /// What aims the monitor, shown while the water runs from the cab (scene).
  Ref<GameObject> AimHint;
  /// Every fire engine's hose (scene), heard when one runs dry.
  std::vector<Ref<FireHose>> Hoses;

  static constexpr const char* WaterOnCaption = "Water";
  static constexpr const char* WaterOffCaption = "Stop";
  static constexpr const char* RanDryToast = "Out of water! Refill at the fire station.";
  static constexpr const char* StopFirstToast = "Stop the fire engine to use the hose.";
  static constexpr const char* TooFarToast = "Get closer to the fire engine to use the hose.";
  /// Degrees of aim per interface unit dragged, per second of full stick, per second of a held key.
  static constexpr float DragDegreesPerUnit = 0.12f;
  static constexpr float StickDegreesPerSecond = 70.0f;
  static constexpr float KeyDegreesPerSecond = 45.0f;

  int ExecutionOrder() const override { return -10; }

  /// The active vehicle's hose, or null when the active vehicle is not a fire engine.
  static FireHose* ActiveHose();
  /// The hose button: the active engine's water on or off (nothing when it is no fire engine); a
  /// toast says why when the water cannot come (the engine moving, the player too far from it).
  static void ToggleHose();

 protected:
  void Start() override;
  void Update() override;

 private:
  void OnAimDragged(Vector2 pixels);
  void OnRanDry();
  void AimFromCab(FireHose& hose, float dt);
  void ShowHud(const FireHose* hose, bool aiming);

  bool bottomWasDown = false;
  bool rightWasDown = false;
  EventSubscriptions subscriptions;
};

}  // namespace sv
