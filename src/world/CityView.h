#pragma once
// The city's say in how the world is drawn while its map is in play: nothing past the fog is drawn,
// and on a map that wraps the far side of the edge is drawn beside it. On the city's root; enabling it
// (the map coming into play) sets the renderer's draw distance and wrap period, disabling it clears
// them again.

#include "platform/core/Component.h"

namespace sv {

class CityView : public Behaviour {
 public:
  /// The map's edge length when it wraps, else 0; metres. Set before the object is enabled.
  float WrapPeriod = 0.0f;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace sv
