#pragma once
// A widget that draws a polyline on the interface (a monitor trace, a graph). The points live in the
// widget's local space, so the object's scale stretches the shape; the line width is in UI units and
// is not stretched. Colour runs from the first point to the last and is multiplied by the widget's
// own colour and final alpha.

#include <span>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/ui/UIWidget.h"

namespace sv {

class UILine : public UIWidget {
 public:
  /// Local positions; z is ignored when drawn.
  const std::vector<Vector3>& Positions() const { return positions; }
  /// Replaces every point, reusing the storage (no allocation once it is large enough).
  void SetPositions(std::span<const Vector3> value) { positions.assign(value.begin(), value.end()); }
  int PositionCount() const { return static_cast<int>(positions.size()); }
  /// Grows or shrinks the list; new points repeat the last one (or the origin).
  void SetPositionCount(int count);
  /// Ignored outside 0..PositionCount-1.
  void SetPosition(int index, Vector3 position);

  /// UI units across the line; negative widths are raised to 0. 2 by default.
  float LineWidth() const { return lineWidth; }
  void SetLineWidth(float value) { lineWidth = value < 0.0f ? 0.0f : value; }
  Color StartColor() const { return startColor; }
  Color EndColor() const { return endColor; }
  void SetColors(Color start, Color end) {
    startColor = start;
    endColor = end;
  }

  bool IsDrawable() const override { return true; }

 private:
  std::vector<Vector3> positions;
  float lineWidth = 2.0f;
  Color startColor = Color::white();
  Color endColor = Color::white();
};

}  // namespace sv
