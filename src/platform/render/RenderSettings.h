#pragma once
// Scene-wide lighting: ambient light, distance fog and the sky gradient. Held by the Renderer.

#include "platform/math/Color.h"

namespace sv {

struct RenderSettings {
  /// Added to every lit surface, before the sun.
  Color ambientLight{0.35f, 0.37f, 0.42f, 1.0f};
  /// Linear distance fog from the camera: none before `fogStart`, full `fogColor` at `fogEnd` (metres).
  bool fog = true;
  Color fogColor{0.70f, 0.78f, 0.86f, 1.0f};
  float fogStart = 60.0f;
  float fogEnd = 400.0f;
  /// Meshes wholly farther than this from the camera are not drawn (metres; 0: as far as the camera's
  /// far plane). Set it where the fog has hidden everything.
  float drawDistance = 0.0f;
  /// A world that repeats every `wrapPeriod` metres along x and z (0: it does not): near its edge the
  /// meshes of the far side are drawn again shifted by the period, so the end of the world never shows.
  float wrapPeriod = 0.0f;
  /// The sky: `skyTop` straight up, `skyHorizon` at the horizon, `skyGround` below it.
  Color skyTop{0.25f, 0.45f, 0.80f, 1.0f};
  Color skyHorizon{0.70f, 0.78f, 0.86f, 1.0f};
  Color skyGround{0.36f, 0.38f, 0.40f, 1.0f};
};

}  // namespace sv
