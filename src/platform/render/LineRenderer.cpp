/*
 * Edits the line's points and converts them to world space on request, leaving the stored points
 * untouched.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/Transform.h"

namespace sv {

void LineRenderer::SetPositionCount(int count) {
  // A negative count would turn into a huge size_t in the cast below.
  if (count < 0) count = 0;
  const Vector3 fill = positions.empty() ? Vector3::zero() : positions.back();
  positions.resize(static_cast<size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index >= 0 && index < PositionCount()) positions[static_cast<size_t>(index)] = position;
}

void LineRenderer::SetWidth(float start, float end) {
  startWidth = start < 0.0f ? 0.0f : start;
  endWidth = end < 0.0f ? 0.0f : end;
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
  if (useWorldSpace) return positions;
  std::vector<Vector3> out;
  out.reserve(positions.size());
  // Fetched anew on each call, so object-space points follow the object's current transform.
  const Matrix4x4 m = GetTransform().LocalToWorldMatrix();
  for (const Vector3& p : positions) out.push_back(m.MultiplyPoint3x4(p));
  return out;
}

}  // namespace sv
