#pragma once

namespace sv {

/// How one crowd agent moves. Metres, metres per second, metres per second squared.
struct NavAgentParams {
  float Radius = 0.35f;
  float Height = 1.8f;
  float MaxSpeed = 1.4f;         ///< A walking pace.
  float MaxAcceleration = 8.0f;
  /// How hard agents keep apart from each other (0 lets them brush past).
  float SeparationWeight = 2.0f;
};

}  // namespace sv
