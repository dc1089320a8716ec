#include "input/VehicleAccelButtonHandler.h"

#include <iterator>

namespace sv {

AxisButtonHandler::Binding VehicleAccelButtonHandler::Bound() const {
  // By Type: the pedals on the vertical axis, steering on the horizontal one, leaning on its own.
  static constexpr Binding Table[] = {
      {NamedAxis::Vertical_TouchInput, 1.0f},    {NamedAxis::Vertical_TouchInput, -1.0f},
      {NamedAxis::Horizontal_TouchInput, -1.0f}, {NamedAxis::Horizontal_TouchInput, 1.0f},
      {NamedAxis::Lean_TouchInput, -1.0f},       {NamedAxis::Lean_TouchInput, 1.0f},
  };
  const auto i = static_cast<size_t>(ButtonType);
  return i < std::size(Table) ? Table[i] : Binding{NamedAxis::Vertical_TouchInput, 0.0f};
}

}  // namespace sv
