#pragma once
// The sun: a directional light shining along the object's forward (z). The first enabled one in the
// scene lights everything; without one, surfaces get the ambient light alone.

#include "platform/core/EnabledRegistry.h"
#include "platform/math/Color.h"

namespace sv {

class Light : public RegisteredBehaviour<Light> {
 public:
  Color GetColor() const { return color; }
  void SetColor(Color value) { color = value; }
  /// Multiplies the colour; 0..8, 1 by default.
  float Intensity() const { return intensity; }
  void SetIntensity(float value) { intensity = value < 0.0f ? 0.0f : (value > 8.0f ? 8.0f : value); }

 private:
  Color color{1.0f, 0.96f, 0.88f, 1.0f};
  float intensity = 1.0f;
};

}  // namespace sv
