#pragma once
// A label that names controls in the terms of the device in use. Its authored text is a template of
// hints separated by "|", each naming its controls in braces: "{btn_top} Get out|{btn_right} Siren" reads
// "C Get out   Q Siren" while the keyboard plays and "Y Get out   B Siren" on an Xbox pad. A hint
// whose control has no key on that device is left out, and one starting "keys:" or "pad:" shows only
// for the keyboard or only for pads; while touch or the mouse plays the label is empty. Kept current
// every frame, after the device switch of that frame.

#include <string>

#include "platform/core/Component.h"

namespace sv {

class UILabel;

class KeyHintLabel : public Behaviour {
 public:
  /// The template; taken from the label's text when the component wakes, unless set before.
  std::string Template;

  /// The text for `Template` with the input manager's device now ("" without an input manager).
  std::string Render() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  UILabel* Label() const;
};

}  // namespace sv
