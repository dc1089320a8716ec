#pragma once
// Writes the game's title into the label on the same object whenever the object is enabled.

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace sv {

class UILabel;

class SetTitleText : public Behaviour {
 public:
  static constexpr std::string_view TitleText = "[003380]Sirenvale -[-] [008033]Wrenfield[-]";

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  Ref<UILabel> SelfLabel;
};

}  // namespace sv
