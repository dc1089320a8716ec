#include "input/PlayerMovementButtonHandler.h"

#include <iterator>

namespace sv {

AxisButtonHandler::Binding PlayerMovementButtonHandler::Bound() const {
  // By Type: forward and back on the vertical axis, the sides on the horizontal one.
  static constexpr Binding Table[] = {
      {NamedAxis::Vertical_TouchInput, 1.0f},
      {NamedAxis::Vertical_TouchInput, -1.0f},
      {NamedAxis::Horizontal_TouchInput, -1.0f},
      {NamedAxis::Horizontal_TouchInput, 1.0f},
  };
  const auto i = static_cast<size_t>(ButtonType);
  return i < std::size(Table) ? Table[i] : Binding{NamedAxis::Vertical_TouchInput, 0.0f};
}

}  // namespace sv
