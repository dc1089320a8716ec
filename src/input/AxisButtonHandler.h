#pragma once
// A held button of the touch HUD that drives one virtual axis of the input manager: pressed writes
// its value (+1 or −1), released writes 0 (even while another button on the same axis is still held).
// The pedal and the walking buttons are this one behaviour, each with its own table of what its types
// write.

#include "platform/core/Component.h"
#include "platform/input/NamedAxis.h"
#include "platform/ui/IPointerHandler.h"

namespace sv {

class AxisButtonHandler : public Behaviour, public IPointerHandler {
 public:
  /// What a button writes while held.
  struct Binding {
    NamedAxis Axis = NamedAxis::Vertical_TouchInput;
    float Value = 1.0f;
  };

  void OnPress(bool down) override;

 protected:
  /// The axis and value of this button's type.
  virtual Binding Bound() const = 0;
  /// Hidden while held, the button never hears the lift: its axis is released then.
  void OnDisable() override;

 private:
  bool isHeld = false;
};

}  // namespace sv
