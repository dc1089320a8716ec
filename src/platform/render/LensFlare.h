#pragma once
// A glow around a bright light (siren lamps, headlights, street lamps): an additive billboard at the
// object's position that keeps facing the camera, with a soft round core and a thin horizontal streak.
// Hidden behind walls: the glow is depth-tested against the scene.

#include "platform/core/EnabledRegistry.h"
#include "platform/math/Color.h"

namespace sv {

class LensFlare : public RegisteredBehaviour<LensFlare> {
 public:
  Color GetColor() const { return color; }
  void SetColor(Color value) { color = value; }
  /// 0 hides the glow; it scales both the size and the strength. 0..10, 1 by default.
  float Brightness() const { return brightness; }
  void SetBrightness(float value) { brightness = value < 0.0f ? 0.0f : (value > 10.0f ? 10.0f : value); }
  /// Radius of the glow in metres at brightness 1.
  float Size() const { return size; }
  void SetSize(float metres) { size = metres < 0.0f ? 0.0f : metres; }

 private:
  Color color = Color::white();
  float brightness = 1.0f;
  float size = 0.6f;
};

}  // namespace sv
