/*
 * Resizes and edits the point list, treating a negative count as zero.
 */
#include "platform/ui/UILine.h"

namespace sv {

void UILine::SetPositionCount(int count) {
  if (count < 0) count = 0;
  // Copied by value, since growing the list can move its storage.
  const Vector3 fill = positions.empty() ? Vector3::zero() : positions.back();
  positions.resize(static_cast<size_t>(count), fill);
}

void UILine::SetPosition(int index, Vector3 position) {
  if (index >= 0 && index < PositionCount()) positions[static_cast<size_t>(index)] = position;
}

}  // namespace sv
