#pragma once
// A tutorial line naming a controller button: "[KEY]" in the label's text becomes the button of the main
// controller's family each time the object is enabled.

#include <string>
#include <string_view>

#include "input/ControllerData.h"
#include "platform/core/Component.h"

namespace sv {

class ControllerButtonPromptTutorial : public Behaviour {
 public:
  enum class PromptType : int {
    GetOut = 0,
    TurnOnHose = 1,
    GetBackInPass = 2,
    GetBackInFail = 3,
  };

  PromptType Type = PromptType::GetOut;

  /// What "[KEY]" stands for, by prompt and family.
  static std::string_view ButtonName(PromptType type, ButtonMapType family);

 protected:
  void OnEnable() override;

 private:
  // The text as authored, so a later enable with another controller names that controller's button.
  std::string authoredText;
  bool hasAuthoredText = false;
};

}  // namespace sv
