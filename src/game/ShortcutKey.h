#pragma once
// A keyboard key or pad button for a button of the in-game HUD: pressing its control runs the button's
// action exactly as a click does. It works while the button is showing, the in-game HUD is in front
// with no dialog over it, and a keyboard or pad plays. A control already held when the button appears
// must be let go first.

#include <string>

#include "platform/core/Component.h"

namespace sv {

class ShortcutKey : public Behaviour {
 public:
  /// A name of the button table ("reset_vehicle", "doors").
  std::string Control;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  bool IsHeld() const;
  bool wasHeld = true;
};

}  // namespace sv
