#pragma once
// The controller button named on a mission offer's accept or decline button. The label says which
// button to press for the main controller's family, and pressing it runs the button's action. A decline
// prompt takes the back key for itself while it is shown.

#include <string_view>

#include "input/ControllerData.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace sv {

class ButtonHandler;

class ControllerPrompt : public Behaviour {
 public:
  enum class ButtonAction : int {
    AcceptMission = 0,
    DeclineMission = 1,
  };

  static constexpr std::string_view DpadToast = "Note: A DPAD controller is required to play missions!";

  ButtonAction Action = ButtonAction::AcceptMission;

  /// The label text for an action and a family.
  static std::string_view PromptText(ButtonAction action, ButtonMapType family);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Fire();

  Ref<ButtonHandler> parentButton;
  bool HasPromptedDpadRequirement = false;
};

}  // namespace sv
