#pragma once
// A label showing the local date ("dd/MM/yyyy"), a line break and the local time in the long time
// pattern of the user's locale, refreshed every frame.

#include <ctime>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sv {

class UILabel;

class DisplayCameraTimeInfo : public Behaviour {
 public:
  /// The label written to; found on this object when created if left empty.
  Ref<UILabel> Label;
  /// Local calendar time now. The wall clock by default; display only, nothing in the game logic reads it.
  std::function<std::tm()> LocalTime;

  /// The text for `local`: date, '\n', time (the time as the C library's locale-dependent "%X").
  static std::string Format(const std::tm& local);

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace sv
