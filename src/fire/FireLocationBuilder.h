#pragma once
// Builds a fire location in the scene from its name and fire points: the location's object with
// its FireGroupHandler and, below it, one object per fire with a collider on the "Fire" layer, a
// FireHandler, flames, glow and smoke, and a burning sound. The location is built dark (inactive):
// a fire job lights it with SpawnFires.

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"

namespace sv {

class AudioClip;
class FireGroupHandler;
struct FireEffects;
class Scene;
class Transform;

/// One fire of a location.
struct FirePoint {
  /// The fire's object name, e.g. "fire/Raffles Road/2".
  std::string Name;
  /// World point in metres at the foot of the flames.
  Vector3 Position;
  /// Health the fire starts with, above 0: 1 takes 3 s of water.
  float Difficulty = 1.0f;
  /// Metres across the burning area (0.5..20): the collider's side and the flames' spread.
  float Size = 2.0f;
};

struct FireLocationSpec {
  /// The location's object name, e.g. "fire/Raffles Road".
  std::string Name;
  std::vector<FirePoint> Fires;
};

/// Builds the location under `parent` (at the root when null). `burningClip` is the looping
/// crackle each fire plays (none without it). Call while building the scene.
FireGroupHandler* BuildFireLocation(Scene& scene, const FireLocationSpec& spec, const FireEffects& effects,
                                    std::shared_ptr<const AudioClip> burningClip, Transform* parent = nullptr);

}  // namespace sv
