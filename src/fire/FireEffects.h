#pragma once
// How fires and hose water look: the seven particle systems of the fire jobs, as authored in
// content/fire/effects.json (read by FireEffectsFile, which also holds Defaults()).

#include "platform/particles/ParticleSystemSettings.h"

namespace sv {

struct FireEffects {
  /// A fire's three systems, for a fire 2 m across at full health; the builder scales the
  /// emitters' radius with a fire's size and the fire scales their rates with its health.
  ParticleSystemSettings Flames;  ///< Additive; collides with the player's party (burns).
  ParticleSystemSettings Glow;    ///< Additive, slow and large.
  ParticleSystemSettings Smoke;   ///< Blended, rising high.
  /// The hose's water stream: collides with what water can hit.
  ParticleSystemSettings Hose;
  /// Bursts emitted one particle at a time where water hits.
  ParticleSystemSettings Splash;  ///< On buildings.
  ParticleSystemSettings Puddle;  ///< On the road.
  ParticleSystemSettings Steam;   ///< On a burning fire.

  /// The effects file as it was when the game was built: the looks of a game whose copy on disk
  /// cannot be read.
  static const FireEffects& Defaults();
};

}  // namespace sv
