#pragma once
// A line through points, drawn as a flat ribbon that turns to face the camera, so its width is real
// in metres (hose water, the tow rope, route guides). Colour and width run from start to end.

#include <vector>

#include "platform/core/EnabledRegistry.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace sv {

class LineRenderer : public RegisteredBehaviour<LineRenderer> {
 public:
  /// World positions, or positions in the object's space when UseWorldSpace is false.
  const std::vector<Vector3>& Positions() const { return positions; }
  void SetPositions(std::vector<Vector3> value) { positions = std::move(value); }
  int PositionCount() const { return static_cast<int>(positions.size()); }
  /// Grows or shrinks the list; new points repeat the last one (or the origin).
  void SetPositionCount(int count);
  /// Ignored outside 0..PositionCount-1.
  void SetPosition(int index, Vector3 position);

  bool UseWorldSpace() const { return useWorldSpace; }
  void SetUseWorldSpace(bool value) { useWorldSpace = value; }
  /// Metres, at the first and the last point; negative widths are raised to 0.
  float StartWidth() const { return startWidth; }
  float EndWidth() const { return endWidth; }
  void SetWidth(float start, float end);
  Color StartColor() const { return startColor; }
  Color EndColor() const { return endColor; }
  void SetColors(Color start, Color end) {
    startColor = start;
    endColor = end;
  }

  /// The points in world space.
  std::vector<Vector3> WorldPositions() const;

 private:
  std::vector<Vector3> positions;
  bool useWorldSpace = true;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::white();
  Color endColor = Color::white();
};

}  // namespace sv
