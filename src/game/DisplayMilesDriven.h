#pragma once
// A label that shows the total and this session's miles each time it is enabled.

#include <string>

#include "platform/core/Component.h"

namespace sv {

class DisplayMilesDriven : public Behaviour {
 public:
  /// "[FFEE00][b]<total>[/b][-] total miles driven\n[sup][FFBB00]<session>[-] this session[/sup]".
  static std::string Text(float totalMiles, float sessionMiles);

 protected:
  void OnEnable() override;
};

}  // namespace sv
